#include "platform/audio/mixer_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/assets/sound.h"
#include "platform/audio/soft_limiter.h"

namespace korvane {

// What converting one sound to the device's format may take while it works: the converter needs
// the sound's bytes times len_mult, about four times the converted sound. A sound of the longest
// length (MAX_SOUND_SECONDS) at any rate from 1 Hz to 96 kHz needs at most 46 MB, each of the
// game's own sounds under 1 MB; a sound of a higher rate is held to a shorter length.
constexpr size_t MAX_SOUND_CONVERSION_BYTES = size_t{64} << 20;

namespace {

// The sound drivers' own libraries complain on standard error when there is no device (ALSA
// writes five lines and more); the game says once, in its own words, that sound is off and why.
// Standard error goes to /dev/null while the device is looked for.
class QuietStderr {
   public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

   private:
    int saved_ = -1;
};

}  // namespace

MixerSound::~MixerSound() {
    end();
}

bool MixerSound::init(const MixerOptions& options) {
    if (open_) return true;
    off_reason_.clear();
    {
        const QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            off_reason_ = SDL_GetError();
            return false;
        }
        // Short effects: a small buffer keeps a shot's sound close to its frame.
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            off_reason_ = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
    }
    Mix_AllocateChannels(CHANNELS);
    options_ = options;
    options_.master = std::clamp(options_.master, 0, 100);
    // Headroom in the sounds themselves (loaded at that share of their level) keeps the volume's
    // full 0..128 range; the output gain gives it back before the limiter.
    output_gain_ = static_cast<float>(options_.master) / 100.0f / (options_.limiter ? MIX_HEADROOM : 1.0f);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Without a change of loudness the mix leaves the mixer untouched, exactly as it always did.
    if ((options_.limiter || options_.master != 100) && Mix_QuerySpec(&rate, &format, &channels) != 0 &&
        format == AUDIO_S16SYS)
        Mix_SetPostMix(&MixerSound::post_mix, this);
    else
        output_gain_ = 1.0f;
    open_ = true;
    return true;
}

void SDLCALL MixerSound::post_mix(void* self, uint8_t* stream, int len) {
    const auto* m = static_cast<const MixerSound*>(self);
    // The device's samples are signed 16-bit in the machine's order (checked at init); the
    // stream is their bytes.
    int16_t samples[2048];
    for (int at = 0; at + 1 < len;) {
        const int n = std::min((len - at) / 2, 2048);
        std::memcpy(samples, stream + at, static_cast<size_t>(n) * 2);
        apply_output_gain(samples, static_cast<size_t>(n), m->output_gain_, m->options_.limiter);
        std::memcpy(stream + at, samples, static_cast<size_t>(n) * 2);
        at += n * 2;
    }
}

bool MixerSound::load(int id, const char* path) {
    if (!open_ || id < 0 || id >= SOUND_COUNT) return false;
    Mix_Chunk*& slot = chunks_[static_cast<size_t>(id)];
    if (slot != nullptr) {
        Mix_FreeChunk(slot);
        slot = nullptr;
    }
    std::vector<uint8_t>& samples = samples_[static_cast<size_t>(id)];
    samples.clear();
    std::vector<uint8_t> bytes;
    Sound wav;
    // A missing file: the sound is silent; one refused for what it is is said.
    if (const DecodeResult read = read_file_bytes(path, SOUND_FILE, bytes); !read) {
        if (!nothing_there(read))
            std::fprintf(stderr, "korvane: %s: not loaded: %s\n", path, read.reason.c_str());
        return false;
    }
    if (const DecodeResult r = decode_wav(bytes.data(), bytes.size(), wav); !r) {
        std::fprintf(stderr, "korvane: %s: not loaded: %s\n", path, r.reason.c_str());
        return false;
    }
    if (wav.pcm.empty()) return false;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) return false;
    SDL_AudioCVT cvt;
    const SDL_AudioFormat from = wav.bits_per_sample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    if (SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(wav.channels), wav.sample_rate, format,
                          static_cast<Uint8>(channels), rate) < 0)
        return false;
    // The conversion works in place in a buffer len_mult times the sound's bytes: checked before
    // it is allocated.
    const uint64_t work =
        static_cast<uint64_t>(wav.pcm.size()) * static_cast<uint64_t>(std::max(cvt.len_mult, 1));
    if (work > MAX_SOUND_CONVERSION_BYTES) {
        std::fprintf(
            stderr,
            "korvane: %s: not loaded: converting it to the device's %d Hz takes %llu MB, more than %zu MB\n",
            path, rate, static_cast<unsigned long long>(work >> 20), MAX_SOUND_CONVERSION_BYTES >> 20);
        return false;
    }
    cvt.len = static_cast<int>(wav.pcm.size());
    samples.assign(static_cast<size_t>(cvt.len) * static_cast<size_t>(std::max(cvt.len_mult, 1)), 0);
    std::memcpy(samples.data(), wav.pcm.data(), wav.pcm.size());
    cvt.buf = samples.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        samples.clear();
        return false;
    }
    samples.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    samples.shrink_to_fit();  // the converter's room is not kept with the sound
    if (options_.limiter && format == AUDIO_S16SYS) {
        for (size_t i = 0; i + 1 < samples.size(); i += 2) {
            int16_t v;
            std::memcpy(&v, &samples[i], 2);
            v = static_cast<int16_t>(std::lround(static_cast<float>(v) * MIX_HEADROOM));
            std::memcpy(&samples[i], &v, 2);
        }
    }
    slot = Mix_QuickLoad_RAW(samples.data(), static_cast<Uint32>(samples.size()));
    return slot != nullptr;
}

void MixerSound::play(int id, int volume, int pan) {
    if (!open_ || id < 0 || id >= SOUND_COUNT) return;
    Mix_Chunk* chunk = chunks_[static_cast<size_t>(id)];
    if (chunk == nullptr) return;
    // The volume goes on a free channel before the sound starts there, so not one sample plays
    // at another sound's volume. Every channel busy: the sound is dropped.
    for (int channel = 0; channel < CHANNELS; ++channel) {
        if (Mix_Playing(channel) != 0) continue;
        Mix_Volume(channel, std::clamp(volume, 0, 100) * MIX_MAX_VOLUME / 100);
        // The far side falls to a fifth at the very side, never to silence: a sound beside the
        // player is still heard with both ears, as in a room. 255 both sides removes the effect.
        const int p = options_.pan ? std::clamp(pan, -100, 100) : 0;
        const int far = 255 - 255 * 4 * std::abs(p) / 500;
        Mix_SetPanning(channel, static_cast<Uint8>(p > 0 ? far : 255), static_cast<Uint8>(p < 0 ? far : 255));
        if (Mix_PlayChannel(channel, chunk, 0) >= 0) ++played_;
        return;
    }
}

void MixerSound::end() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    for (Mix_Chunk*& c : chunks_) {
        if (c != nullptr) Mix_FreeChunk(c);
        c = nullptr;
    }
    for (std::vector<uint8_t>& s : samples_) s.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

}  // namespace korvane
