// The music player's share of the program's start: Init, the start until the sound is ready,
// and LoadMidi of a tune of title-music size.
#include "music/DirectMusic.h"
#include "platform/dmusic/dmusic_testing.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace hooks = platform::dmusic_testing;
using Bytes = std::vector<std::uint8_t>;

// Appends a number as MIDI writes it, seven bits to a byte with the high part first. For example,
// 480 becomes 0x83 0x60, while 120 fits in the single byte 0x78. Zero still gives one byte.
void PutVarLen(Bytes& out, std::uint32_t value)
{
    // The lowest seven bits form the last byte, whose clear top bit ends the number. The loop puts
    // higher digits in front with the top bit set, meaning that more follow.
    Bytes digits{std::uint8_t(value & 0x7F)};
    while (value >>= 7)
        digits.insert(digits.begin(), std::uint8_t(0x80 | (value & 0x7F)));
    out.insert(out.end(), digits.begin(), digits.end());
}

// Writes the four characters of the id, the body's length with the high byte first, then the body.
// A body of 6 bytes gets the length 00 00 00 06. The id must have at least four characters.
void PutChunk(Bytes& out, const char* id, const Bytes& body)
{
    out.insert(out.end(), id, id + 4);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(body.size() >> shift));
    out.insert(out.end(), body.begin(), body.end());
}

// Format 1, four tracks of 600 notes each: about two and a half minutes at 120 bpm.
Bytes TitleSizedTune()
{
    Bytes file;
    // The body holds three 16-bit numbers: format 1, 4 tracks and 0x01E0 = 480 ticks to a quarter
    // note. The track count must agree with the loop below.
    PutChunk(file, "MThd", {0, 1, 0, 4, 0x01, 0xE0});
    for (int channel = 0; channel < 4; ++channel) {
        // A track opens with a program change at time zero, giving channels 0 to 3 the programs 0,
        // 8, 16 and 24.
        Bytes track{0x00, std::uint8_t(0xC0 | channel), std::uint8_t(channel * 8)};
        for (int note = 0; note < 600; ++note) {
            // Keys stay within 48 to 83. Note 1 on channel 2 gives 7 + 10 = 17, so key 65.
            std::uint8_t key = std::uint8_t(48 + (note * 7 + channel * 5) % 36);
            PutVarLen(track, 0);
            track.insert(track.end(), {std::uint8_t(0x90 | channel), key, 96});
            // The note ends 120 ticks after it began and the next starts at once, so notes in a
            // track do not overlap.
            PutVarLen(track, 120);
            track.insert(track.end(), {std::uint8_t(0x80 | channel), key, 64});
        }
        // The end-of-track event has to be the last in the chunk.
        track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
        PutChunk(file, "MTrk", track);
    }
    return file;
}

// Keeps the tune on disk for as long as the object lives. The folder name carries the process id,
// so removing it with all its contents does not touch another running benchmark's folder.
class TuneFile {
  public:
    TuneFile() : folder_(std::filesystem::temp_directory_path() / ("orvo-music-bench-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(folder_);
        Bytes bytes = TitleSizedTune();
        std::ofstream(folder_ / "Title.MID", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    ~TuneFile() { std::filesystem::remove_all(folder_); }
    // Joins the file name with a backslash, whatever separator the folder's own path uses, so
    // LoadMidi has to cope with such a path.
    std::string EngineName() const { return folder_.string() + "\\Title.MID"; }

  private:
    std::filesystem::path folder_;
};

// Init as the program calls it: it answers at once, the synthesiser starts on its own thread.
void BM_MusicInit(benchmark::State& state)
{
    for (auto _ : state) {
        TDirectMusic music;
        if (!music.Init(nullptr)) {
            state.SkipWithError("Init failed: no General MIDI soundfont");
            break;
        }
        state.PauseTiming();
        // Shutdown is kept out of the measured time, but the destructor runs after timing resumes
        // and is counted.
        music.Shutdown();
        state.ResumeTiming();
    }
}
// Wall-clock time is used because work on another thread would not show in this thread's processor
// time.
BENCHMARK(BM_MusicInit)->Unit(benchmark::kMillisecond)->UseRealTime();

// Init until the sound is ready: the soundfont's headers read, the output open.
void BM_MusicStartUntilReady(benchmark::State& state)
{
    for (auto _ : state) {
        TDirectMusic music;
        // The wait is reached just when Init succeeded, since || stops at the first true
        // condition.
        if (!music.Init(nullptr) || hooks::WaitForStart(music.Performance.Get(), 30) != hooks::StartState::Ready) {
            state.SkipWithError("the music did not start: no audio device or no General MIDI soundfont");
            break;
        }
        state.PauseTiming();
        music.Shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MusicStartUntilReady)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MusicLoadMidi(benchmark::State& state)
{
    // Declared before the player, so it is destroyed after it and the file outlasts its user.
    TuneFile tune;
    TDirectMusic music;
    if (!music.Init(nullptr)) {
        state.SkipWithError("Init failed: no audio device or no General MIDI soundfont");
        return;
    }
    // One player loads the same tune again on each pass, so the cost of Init stays outside the
    // loop.
    for (auto _ : state)
        if (!music.LoadMidi(tune.EngineName()))
            state.SkipWithError("LoadMidi failed");
    music.Shutdown();
}
BENCHMARK(BM_MusicLoadMidi)->Unit(benchmark::kMicrosecond);

} // namespace
