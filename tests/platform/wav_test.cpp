// WAV reading on small hand-made files: chunk order, sample layout and the faults a broken or
// unsupported file can carry.
#include <gtest/gtest.h>

#include "bytes.h"
#include "platform/assets/sound.h"

namespace korvane {
namespace {

using test::Bytes;

// A negative block_align derives the field from the other two, so 16-bit stereo gives 2 * 16 / 8 =
// 4. Any other value is written as given, which lets a case store one that contradicts them.
Bytes fmt_chunk(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, int block_align = -1) {
    const uint16_t align =
        block_align < 0 ? static_cast<uint16_t>(channels * bits / 8) : static_cast<uint16_t>(block_align);
    Bytes c;
    c.text("fmt ").u32(16).u16(tag).u16(channels).u32(rate).u32(rate * align).u16(align).u16(bits);
    return c;
}

// The size field holds the body's own length, while an odd body gains a zero byte after it: three
// bytes are stored as size 3 and take up four.
Bytes chunk(const char* id, const std::vector<uint8_t>& body) {
    Bytes c;
    c.text(id).u32(static_cast<uint32_t>(body.size())).raw(body);
    if (body.size() & 1) c.u8(0);
    return c;
}

std::vector<uint8_t> riff(std::initializer_list<Bytes> chunks) {
    Bytes f;
    // Starts at 4 because the RIFF size also counts the "WAVE" tag; c.size() already includes a
    // chunk's header and padding.
    size_t total = 4;
    for (const Bytes& c : chunks) total += c.size();
    f.text("RIFF").u32(static_cast<uint32_t>(total)).text("WAVE");
    for (const Bytes& c : chunks) f.raw(c.b);
    return f.b;
}

Sound decode_ok(const std::vector<uint8_t>& file) {
    Sound s;
    const DecodeResult r = decode_wav(file.data(), file.size(), s);
    // ASSERT_TRUE would not compile in a function that returns a value, so after a failure the
    // caller goes on with whatever s holds.
    EXPECT_TRUE(r.ok) << r.reason;
    return s;
}

TEST(Wav, SixteenBitStereoSamples) {
    // Two frames: (1000, -1000), (32767, -32768).
    const Sound s = decode_ok(
        riff({fmt_chunk(1, 2, 22050, 16), chunk("data", {0xE8, 0x03, 0x18, 0xFC, 0xFF, 0x7F, 0x00, 0x80})}));
    EXPECT_EQ(s.channels, 2);
    EXPECT_EQ(s.sample_rate, 22050);
    EXPECT_EQ(s.bits_per_sample, 16);
    EXPECT_EQ(s.frame_count(), 2u);
    // Samples are little-endian and interleaved by channel: E8 03 is 0x03E8 = 1000 on the left,
    // then 18 FC is 0xFC18 = -1000 on the right.
    EXPECT_EQ(s.sample(0, 0), 1000);
    EXPECT_EQ(s.sample(0, 1), -1000);
    EXPECT_EQ(s.sample(1, 0), 32767);
    EXPECT_EQ(s.sample(1, 1), -32768);
    EXPECT_EQ(s.sample(2, 0), 0);  // past the end
    EXPECT_EQ(s.format, "PCM 16-bit stereo 22050 Hz");
}

TEST(Wav, EightBitSamplesAreUnsigned) {
    // Silence is 128 and one step is worth 256, so 255 gives 127 * 256 and 0 gives -128 * 256 =
    // -32768. The three bytes are followed by a pad byte, which must not count as a fourth frame.
    const Sound s = decode_ok(riff({fmt_chunk(1, 1, 11025, 8), chunk("data", {128, 255, 0})}));
    EXPECT_EQ(s.frame_count(), 3u);
    EXPECT_EQ(s.sample(0, 0), 0);
    EXPECT_EQ(s.sample(1, 0), 127 * 256);
    EXPECT_EQ(s.sample(2, 0), -32768);
    EXPECT_EQ(s.format, "PCM 8-bit mono 11025 Hz");
}

TEST(Wav, ChunksInAnyOrderAndPadding) {
    // An odd-sized chunk before fmt (padded to even), data before fmt, and a trailing chunk that
    // claims more than the file holds once both are found.
    Bytes trailing;
    trailing.text("id3 ").u32(100000).raw({1, 2, 3});
    const Sound s = decode_ok(riff({chunk("junk", {1, 2, 3}), chunk("data", {1, 0, 2, 0}),
                                    chunk("LIST", {0, 0}), fmt_chunk(1, 1, 8000, 16), trailing}));
    // The four data bytes come before the format that explains them; only fmt's 16-bit mono makes
    // them two frames.
    EXPECT_EQ(s.frame_count(), 2u);
    EXPECT_EQ(s.sample(1, 0), 2);
}

TEST(Wav, PartialFrameIsDropped) {
    // A frame takes four bytes here, so six bytes hold one whole frame and half of another; the
    // last two must not reach pcm.
    const Sound s = decode_ok(riff({fmt_chunk(1, 2, 8000, 16), chunk("data", {1, 0, 2, 0, 3, 0})}));
    EXPECT_EQ(s.frame_count(), 1u);
    EXPECT_EQ(s.pcm.size(), 4u);
}

TEST(Wav, ExtensibleWithPcmSubformat) {
    auto extensible = [](uint16_t sub_format) {
        Bytes c;
        // The stated 40 bytes are the 16 basic ones, the 2-byte extension size and the 22 bytes it
        // announces: 2 + 4 + 2 for the sub-format tag + 14 fixed. The tag 0xFFFE says only that
        // the real format is in the sub-format.
        c.text("fmt ").u32(40).u16(0xFFFE).u16(1).u32(44100).u32(88200).u16(2).u16(16);
        c.u16(22)
            .u16(16)
            .u32(4)
            .u16(sub_format)
            .raw({0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
        return c;
    };
    const Sound s = decode_ok(riff({extensible(1), chunk("data", {5, 0})}));
    EXPECT_TRUE(s.extensible);
    EXPECT_EQ(s.sample(0, 0), 5);
    Sound f;
    const std::vector<uint8_t> float_file = riff({extensible(3), chunk("data", {0, 0, 0, 0})});
    const DecodeResult r = decode_wav(float_file.data(), float_file.size(), f);
    EXPECT_FALSE(r.ok);
    // The reason has to name the sub-format, since the outer tag is the same as in the file that
    // loads.
    EXPECT_NE(r.reason.find("IEEE float"), std::string::npos) << r.reason;
}

TEST(Wav, RejectsWhatItCannotPlay) {
    const Bytes data = chunk("data", {0, 0, 0, 0, 0, 0});
    Bytes short_fmt;
    // This chunk holds the 14 bytes it states and ends before the bits field, so it is refused for
    // its length, not for running past the file.
    short_fmt.text("fmt ").u32(14).u16(1).u16(1).u32(8000).u32(8000).u16(1);
    Bytes huge_fmt;
    huge_fmt.text("fmt ").u32(0xFF000000).u16(1);
    Bytes huge_data;
    huge_data.text("data").u32(17640).zeros(10);
    std::vector<uint8_t> rifx = riff({fmt_chunk(1, 1, 8000, 16), data});
    // Byte 3 is the last letter of "RIFF"; byte 8, changed below, is the first letter of "WAVE".
    rifx[3] = 'X';
    std::vector<uint8_t> not_wave = riff({fmt_chunk(1, 1, 8000, 16), data});
    not_wave[8] = 'A';

    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* reason_part;
    };
    // Each refusal must give its own reason, so a file turned down for something else fails too.
    // The IMA ADPCM row has a derived block align of 1 * 4 / 8 = 0, yet its format must be what is
    // reported.
    const Case cases[] = {
        {"RIFX", rifx, "RIFX"},
        {"not WAVE", not_wave, "not a RIFF WAVE"},
        {"header only", riff({}), "no fmt"},
        {"no data", riff({fmt_chunk(1, 1, 8000, 16)}), "no data"},
        {"short fmt", riff({short_fmt, data}), "too short"},
        {"fmt past the end", riff({huge_fmt}), "runs past the end"},
        {"data past the end", riff({fmt_chunk(1, 1, 8000, 16), huge_data}), "claims 17640"},
        {"24-bit", riff({fmt_chunk(1, 1, 8000, 24), data}), "24-bit"},
        {"3 channels", riff({fmt_chunk(1, 3, 8000, 16), data}), "3 channels"},
        {"block align", riff({fmt_chunk(1, 2, 8000, 16, 3), data}), "block align 3"},
        {"rate 0", riff({fmt_chunk(1, 1, 0, 16), data}), "sample rate 0"},
        {"mu-law", riff({fmt_chunk(7, 1, 8000, 8), data}), "mu-law"},
        {"IMA ADPCM", riff({fmt_chunk(0x11, 1, 8000, 4), data}), "IMA ADPCM"},
        {"unknown tag", riff({fmt_chunk(0x1234, 1, 8000, 16), data}), "0x1234"},
    };
    for (const Case& c : cases) {
        Sound s;
        const DecodeResult r = decode_wav(c.file.data(), c.file.size(), s);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_TRUE(s.pcm.empty()) << c.name;
        EXPECT_NE(r.reason.find(c.reason_part), std::string::npos) << c.name << ": " << r.reason;
    }
}

TEST(Wav, NoSoundLastsLongerThanTheLimit) {
    // A sound's cost is its length at the device's rate, so the length is what is held: at any
    // rate a sound of MAX_SOUND_SECONDS loads and one frame more is refused. At 1 Hz a 1 KB file
    // would last a quarter of an hour.
    struct Case {
        uint32_t rate;
        uint16_t channels, bits;
    };
    for (const Case c : {Case{1, 1, 8}, Case{1, 2, 16}, Case{8000, 1, 8}, Case{44100, 2, 16}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz");
        const size_t frame = c.channels * c.bits / 8u;
        const size_t frames = static_cast<size_t>(c.rate) * MAX_SOUND_SECONDS;
        const Sound s = decode_ok(riff(
            {fmt_chunk(1, c.channels, c.rate, c.bits), chunk("data", std::vector<uint8_t>(frames * frame))}));
        EXPECT_EQ(s.frame_count(), frames);
        Sound longer;
        // One extra frame is a whole second at 1 Hz but 1/44100 s at 44100 Hz, so a limit checked
        // in rounded-down seconds would let the latter through.
        const std::vector<uint8_t> file = riff({fmt_chunk(1, c.channels, c.rate, c.bits),
                                                chunk("data", std::vector<uint8_t>((frames + 1) * frame))});
        const DecodeResult r = decode_wav(file.data(), file.size(), longer);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.reason.find("a sound may last " + std::to_string(MAX_SOUND_SECONDS) + " s"),
                  std::string::npos)
            << r.reason;
    }
}

TEST(Wav, EveryTruncationFailsCleanly) {
    const std::vector<uint8_t> file =
        riff({chunk("LIST", {1, 2}), fmt_chunk(1, 1, 8000, 16), chunk("data", {1, 0, 2, 0})});
    // The full length is left out because it decodes. Cuts fall inside headers and bodies and also
    // exactly between chunks: after 12 + 10 + 24 = 46 bytes fmt is complete and data is absent,
    // and the last cut leaves data one byte short.
    for (size_t cut = 0; cut < file.size(); ++cut) {
        Sound s;
        const DecodeResult r = decode_wav(file.data(), cut, s);
        EXPECT_FALSE(r.ok) << cut;
        EXPECT_FALSE(r.reason.empty());
    }
}

}  // namespace
}  // namespace korvane
