// Timer, message boxes, the beep and text conversion.
#include "platform/win/system.h"

#include "platform/win/native_window.h"
#include "platform/win/sdl_session.h"

#include <SDL.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include <time.h>

namespace {

// Offers small system services, two of which can be redirected while the program runs: timeGetTime
// asks Clock and the message boxes ask BoxHandler first, and an empty slot means the real service.
// Both public box functions meet in ShowMessageBox and differ only in whether a box that could not
// be shown is written to standard error. The beep starts audio on demand, whereas a message box
// uses video only if it is already running.
std::function<DWORD()>& Clock()
{
    static std::function<DWORD()> clock;
    return clock;
}

struct MonotonicClock {
    std::function<std::int64_t()> now;
    std::function<void(std::int64_t)> sleepUntil;
};

MonotonicClock& Monotonic()
{
    static MonotonicClock clock;
    return clock;
}

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

std::function<int(const std::string&, const std::string&, UINT)>& BoxHandler()
{
    static std::function<int(const std::string&, const std::string&, UINT)> handler;
    return handler;
}

} // namespace

DWORD timeGetTime()
{
    if (Clock())
        return Clock()();
    using namespace std::chrono;
    // Set by the first call that gets here, so real time counts from about 0 then. The steady
    // clock ignores changes to the system time.
    static const auto start = steady_clock::now();
    return DWORD(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

namespace {

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type, bool echoUnshown)
{
    std::string body = text ? text : "";
    // Only a null caption becomes "Error"; an empty one stays empty.
    std::string title = caption ? caption : "Error";
    if (BoxHandler())
        return BoxHandler()(body, title, type);
    // The icon is a number in bits 4 to 7, not a set of flags: MB_ICONWARNING (0x30) contains the
    // bit of MB_ICONERROR (0x10), so the whole field is compared.
    Uint32 flags = (type & 0xF0) == MB_ICONERROR     ? SDL_MESSAGEBOX_ERROR
                   : (type & 0xF0) == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                                                     : SDL_MESSAGEBOX_INFORMATION;
    // A box that cannot be shown (no display) still reaches whoever started the program.
    bool shown = SDL_WasInit(SDL_INIT_VIDEO) &&
                 SDL_ShowSimpleMessageBox(flags, title.c_str(), body.c_str(), platform::SdlWindowOf(owner)) == 0;
    if (!shown && echoUnshown)
        std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
    return IDOK;
}

} // namespace

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type)
{
    return ShowMessageBox(owner, text, caption, type, true);
}

int platform::MessageBoxOnScreen(HWND owner, const char* text, const char* caption, UINT type)
{
    return ShowMessageBox(owner, text, caption, type, false);
}

BOOL MessageBeep(UINT)
{
#if defined(__EMSCRIPTEN__)
    // The page's audio is fed from its one thread, so a wait for the tone would never see it
    // played; the page says what went wrong in words instead.
    return FALSE;
#endif
    if (!platform::EnsureAudio())
        return FALSE;
    SDL_AudioSpec want{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0)
        return FALSE;
    // 120 ms of an 880 Hz tone with a short fade at both ends, so it does not click.
    constexpr int kRate = 22050;
    constexpr int kSamples = kRate * 120 / 1000;
    std::vector<Sint16> tone(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        double fade = std::min(1.0, std::min(i, kSamples - i) / 200.0);
        tone[std::size_t(i)] = Sint16(9000.0 * fade * std::sin(2.0 * M_PI * 880.0 * i / kRate));
    }
    SDL_QueueAudio(device, tone.data(), Uint32(tone.size() * sizeof(Sint16)));
    SDL_PauseAudioDevice(device, 0);
    // The beep comes before an error box; waiting for it (at most a moment) lets the device
    // go again, so the sound output stays free for the music on drivers with one device.
    for (int waited = 0; SDL_GetQueuedAudioSize(device) > 0 && waited < 400; waited += 10)
        SDL_Delay(10);
    SDL_Delay(20);
    SDL_CloseAudioDevice(device);
    return TRUE;
}

// Decodes as UTF-8 whatever code page is passed. The result counts UTF-16 units, so a character
// outside the basic plane counts twice.
int MultiByteToWideChar(UINT, DWORD, const char* text, int length, WCHAR* wide, int wideLength)
{
    if (!text)
        return 0;
    std::size_t n = length < 0 ? std::strlen(text) + 1 : std::size_t(length);
    std::u16string out;
    out.reserve(n);
    for (std::size_t i = 0; i < n;) {
        auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        unsigned char lead = byte(i);
        // The lead byte's high bits give the number of bytes that follow: 0xE2 >> 4 is 14, so two.
        // The value 4 marks a byte that cannot start a sequence.
        std::size_t extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : 4;
        char32_t cp = extra == 0 ? lead : char32_t(lead & (0x3F >> extra));
        // A sequence cut off by the end of the input is invalid, which also keeps the loop below
        // from reading past n.
        bool valid = extra < 4 && i + extra < n;
        for (std::size_t k = 1; valid && k <= extra; ++k) {
            valid = (byte(i + k) & 0xC0) == 0x80;
            cp = (cp << 6) | (byte(i + k) & 0x3F);
        }
        if (!valid) {
            // A broken sequence stands for one replacement character per bad byte.
            cp = 0xFFFD;
            // Moves on by one byte only, so a good character right after a broken lead byte is
            // still decoded.
            extra = 0;
        }
        i += extra + 1;
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, which gives 0xD83D and 0xDE00.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
    }
    if (wideLength == 0)
        return int(out.size());
    if (!wide || std::size_t(wideLength) < out.size())
        return 0;
    for (std::size_t i = 0; i < out.size(); ++i)
        wide[i] = out[i];
    return int(out.size());
}

void platform::SetClock(std::function<DWORD()> clock)
{
    Clock() = std::move(clock);
}

std::int64_t platform::MonotonicNanoseconds()
{
    if (Monotonic().now)
        return Monotonic().now();
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * kNanosecondsPerSecond + ts.tv_nsec;
}

void platform::SleepUntil(std::int64_t nanoseconds)
{
    if (Monotonic().sleepUntil) {
        Monotonic().sleepUntil(nanoseconds);
        return;
    }
#if defined(__EMSCRIPTEN__) && defined(ORVO_WEB_ASYNCIFY)
    // The loop kept whole: the sleep hands the page back to the browser until the deadline.
    const std::int64_t left = nanoseconds - MonotonicNanoseconds();
    if (left > 0)
        emscripten_sleep(unsigned((left + 999'999) / 1'000'000));
    return;
#elif defined(__EMSCRIPTEN__) && !defined(ORVO_WEB_NODE)
    // The page's one thread is the browser's: a wait here would only spin it. The browser
    // calls each frame at its own display's blank, which is the wait the caller wanted.
    (void)nanoseconds;
    return;
#endif
    timespec ts{time_t(nanoseconds / kNanosecondsPerSecond), long(nanoseconds % kNanosecondsPerSecond)};
    // An absolute deadline: a signal that wakes us early just sleeps again to the same time.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
    }
}

namespace {

bool& WaitedForBlank()
{
    static bool waited = false;
    return waited;
}

} // namespace

void platform::NoteWaitForBlank()
{
    WaitedForBlank() = true;
}

bool platform::TakeWaitForBlank()
{
    return std::exchange(WaitedForBlank(), false);
}

namespace platform::testing {

void SetMonotonicClock(std::function<std::int64_t()> now, std::function<void(std::int64_t)> sleepUntil)
{
    Monotonic() = {std::move(now), std::move(sleepUntil)};
}

void SetMessageBoxHandler(std::function<int(const std::string&, const std::string&, UINT)> handler)
{
    BoxHandler() = std::move(handler);
}

} // namespace platform::testing
