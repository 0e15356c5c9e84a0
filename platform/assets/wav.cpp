// WAV sounds, read chunk by chunk; any chunk but fmt and data is skipped, wherever it stands.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/assets/byte_reader.h"
#include "platform/assets/sound.h"

namespace korvane {
namespace {

constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
constexpr int MAX_SAMPLE_RATE = 384000;

DecodeResult fail(const std::string& why) {
    return DecodeResult::failure("WAV: " + why);
}

// Bytes outside printable ASCII become '?', so a damaged id cannot put control characters into the
// message.
std::string chunk_name(const uint8_t* id) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += (id[i] >= 32 && id[i] < 127) ? static_cast<char>(id[i]) : '?';
    return "\"" + s + "\"";
}

// Gives the tag in hexadecimal with a name where one is known, as in "0x0003 (IEEE float)". The
// buffer holds the six characters and their terminator.
std::string format_tag_name(uint16_t tag) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%04X", tag);
    const char* name = nullptr;
    switch (tag) {
        case 0x0002:
            name = "MS ADPCM";
            break;
        case 0x0003:
            name = "IEEE float";
            break;
        case 0x0006:
            name = "A-law";
            break;
        case 0x0007:
            name = "mu-law";
            break;
        case 0x0011:
            name = "IMA ADPCM";
            break;
        case 0x0055:
            name = "MP3";
            break;
        default:
            break;
    }
    return name ? std::string(hex) + " (" + name + ")" : std::string(hex);
}

}  // namespace

int16_t Sound::sample(size_t frame, int channel) const {
    // A default Sound has no channels and no frames, so every request on it ends here with
    // silence.
    if (channel < 0 || channel >= channels || frame >= frame_count()) return 0;
    // For 16-bit stereo, frame 10 of channel 1 starts at byte 10 x 4 + 1 x 2 = 42.
    const size_t at =
        frame * static_cast<size_t>(block_align) + static_cast<size_t>(channel) * (bits_per_sample / 8);
    // Stored 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    if (bits_per_sample == 8) return static_cast<int16_t>((pcm[at] - 128) * 256);
    return static_cast<int16_t>(load_u16(&pcm[at]));
}

// Walks the chunks to find the format and the samples, and checks the format only after the walk,
// since data may stand before fmt. The caller's Sound is reset first and filled in only after the
// last check, so a failure leaves it empty.
DecodeResult decode_wav(const uint8_t* data, size_t size, Sound& out) {
    out = Sound{};
    ByteReader in(data, size);
    uint8_t riff[4] = {}, wave[4] = {};
    uint32_t riff_size = 0;
    if (!in.bytes(riff, 4) || !in.u32(riff_size) || !in.bytes(wave, 4))
        return fail("file shorter than the RIFF header");
    if (std::memcmp(riff, "RIFX", 4) == 0) return fail("big-endian RIFX files are not supported");
    if (std::memcmp(riff, "RF64", 4) == 0) return fail("RF64 files are not supported");
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(wave, "WAVE", 4) != 0)
        return fail("not a RIFF WAVE file");
    // The RIFF size is not trusted (writers often leave it wrong); the chunks are walked instead.

    bool have_fmt = false, have_data = false;
    uint16_t tag = 0, channels = 0, block_align = 0, bits = 0;
    uint32_t rate = 0;
    bool extensible = false;
    size_t data_at = 0, data_size = 0;
    // A chunk header takes 8 bytes, so fewer left over at the end are ignored. That condition also
    // covers the two reads below, whose results are not looked at. The walk stops as soon as both
    // chunks are found.
    while (in.remaining() >= 8 && !(have_fmt && have_data)) {
        uint8_t id[4];
        uint32_t chunk_size = 0;
        in.bytes(id, 4);
        in.u32(chunk_size);
        const bool is_fmt = std::memcmp(id, "fmt ", 4) == 0;
        const bool is_data = std::memcmp(id, "data", 4) == 0;
        // This must come before the body is used: the fmt fields are read straight from memory and
        // the data range is copied later without another check.
        if (chunk_size > in.remaining()) {
            if (is_data) {
                return fail("data chunk claims " + std::to_string(chunk_size) + " bytes, the file holds " +
                            std::to_string(in.remaining()));
            }
            return fail(chunk_name(id) + " chunk of " + std::to_string(chunk_size) +
                        " bytes runs past the end of the file");
        }
        const uint8_t* body = in.here();
        // Only the first fmt chunk counts, and likewise the first data chunk; a repeat is skipped
        // like an unknown one.
        if (is_fmt && !have_fmt) {
            if (chunk_size < 16)
                return fail("fmt chunk of " + std::to_string(chunk_size) + " bytes is too short");
            tag = load_u16(body);
            channels = load_u16(body + 2);
            rate = load_u32(body + 4);
            block_align = load_u16(body + 12);
            bits = load_u16(body + 14);
            if (tag == WAVE_FORMAT_EXTENSIBLE) {
                // The extensible header is the 16 basic bytes, a 2-byte size and 22 bytes of
                // extension, 40 in all; the sub-format starts at byte 24.
                if (chunk_size < 40)
                    return fail("extensible fmt chunk of " + std::to_string(chunk_size) +
                                " bytes is too short");
                extensible = true;
                tag = load_u16(body + 24);  // the first two bytes of the sub-format GUID
            }
            have_fmt = true;
        } else if (is_data && !have_data) {
            data_at = in.pos();
            data_size = chunk_size;
            have_data = true;
        }
        in.skip(chunk_size);
        if (chunk_size & 1) in.skip(1);  // chunks are padded to an even size
    }
    if (!have_fmt) return fail("no fmt chunk");
    if (!have_data) return fail("no data chunk");
    if (tag != WAVE_FORMAT_PCM) return fail("format " + format_tag_name(tag) + " is not supported, only PCM");
    if (channels != 1 && channels != 2)
        return fail(std::to_string(channels) + " channels are not supported, only 1 or 2");
    if (bits != 8 && bits != 16)
        return fail(std::to_string(bits) + "-bit samples are not supported, only 8 or 16");
    // With channels and bits already limited, this leaves a block align of 1, 2 or 4, so the
    // divisions below never divide by zero.
    if (block_align != channels * bits / 8) {
        return fail("block align " + std::to_string(block_align) + " does not match " +
                    std::to_string(channels) + " channels of " + std::to_string(bits) + " bits");
    }
    if (rate == 0 || rate > MAX_SAMPLE_RATE) return fail("sample rate " + std::to_string(rate) + " Hz");
    // Drops a partial frame at the end: 10 bytes of 4-byte frames keep 8.
    const size_t whole = data_size - data_size % block_align;
    // The product is taken in 64 bits. Exactly the limit is accepted: at 44,100 Hz that is
    // 1,323,000 frames, and one more is refused.
    if (whole / block_align > static_cast<uint64_t>(rate) * MAX_SOUND_SECONDS) {
        return fail(std::to_string(whole / block_align) + " frames at " + std::to_string(rate) + " Hz last " +
                    std::to_string(whole / block_align / rate) + " s: a sound may last " +
                    std::to_string(MAX_SOUND_SECONDS) + " s");
    }

    out.channels = channels;
    out.sample_rate = static_cast<int>(rate);
    out.bits_per_sample = bits;
    out.block_align = block_align;
    out.extensible = extensible;
    out.pcm.assign(data + data_at, data + data_at + whole);
    out.format = "PCM " + std::to_string(bits) + "-bit " + (channels == 1 ? "mono " : "stereo ") +
                 std::to_string(rate) + " Hz";
    return DecodeResult::success();
}

}  // namespace korvane
