#include "platform/audio/mixer_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "platform/assets/sound.h"

namespace korvane {

MixerSound::~MixerSound() {
    end();
}

bool MixerSound::init() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Short effects: a small buffer keeps a shot's sound close to its frame.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(CHANNELS);
    open_ = true;
    return true;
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
    if (!read_file_bytes(path, bytes) || !decode_wav(bytes.data(), bytes.size(), wav) || wav.pcm.empty())
        return false;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) return false;
    SDL_AudioCVT cvt;
    const SDL_AudioFormat from = wav.bits_per_sample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    if (SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(wav.channels), wav.sample_rate, format,
                          static_cast<Uint8>(channels), rate) < 0)
        return false;
    cvt.len = static_cast<int>(wav.pcm.size());
    samples.assign(static_cast<size_t>(cvt.len) * static_cast<size_t>(std::max(cvt.len_mult, 1)), 0);
    std::memcpy(samples.data(), wav.pcm.data(), wav.pcm.size());
    cvt.buf = samples.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        samples.clear();
        return false;
    }
    samples.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    slot = Mix_QuickLoad_RAW(samples.data(), static_cast<Uint32>(samples.size()));
    return slot != nullptr;
}

void MixerSound::play(int id, int volume) {
    if (!open_ || id < 0 || id >= SOUND_COUNT) return;
    Mix_Chunk* chunk = chunks_[static_cast<size_t>(id)];
    if (chunk == nullptr) return;
    // The volume goes on a free channel before the sound starts there, so not one sample plays
    // at another sound's volume. Every channel busy: the sound is dropped.
    for (int channel = 0; channel < CHANNELS; ++channel) {
        if (Mix_Playing(channel) != 0) continue;
        Mix_Volume(channel, std::clamp(volume, 0, 100) * MIX_MAX_VOLUME / 100);
        if (Mix_PlayChannel(channel, chunk, 0) >= 0) ++played_;
        return;
    }
}

void MixerSound::end() {
    if (!open_) return;
    Mix_HaltChannel(-1);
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
