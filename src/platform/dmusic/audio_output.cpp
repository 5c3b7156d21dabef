// SDL audio for the music: one float stereo device, converted by SDL to what the hardware takes.
#include "platform/dmusic/audio_output.h"

#include "platform/win/sdl_session.h"

#include <SDL.h>

namespace platform::dmusic {

std::unique_ptr<AudioOutput> AudioOutput::Open(int sampleRate, Source source, std::string& error)
{
    if (!platform::EnsureAudio()) {
        error = std::string("SDL audio did not start: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<AudioOutput> output(new AudioOutput(std::move(source)));
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024; // about 23 ms at 44.1 kHz: short enough that Stop is heard at once
    want.callback = &AudioOutput::Callback;
    want.userdata = output.get();
    // No changes allowed: SDL converts, so the synthesiser's rate is the rate of the tune.
    output->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (output->device_ == 0) {
        error = std::string("SDL could not open one: ") + SDL_GetError();
        return nullptr;
    }
    return output;
}

AudioOutput::~AudioOutput()
{
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
}

void AudioOutput::Start()
{
    SDL_PauseAudioDevice(device_, 0);
}

void AudioOutput::EndOfThread()
{
    SDL_TLSCleanup();
}

void AudioOutput::Callback(void* self, std::uint8_t* stream, int bytes)
{
    auto* output = static_cast<AudioOutput*>(self);
    output->source_(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

} // namespace platform::dmusic
