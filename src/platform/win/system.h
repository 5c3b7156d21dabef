// Small system services: the multimedia timer, the beep, message boxes, text conversion.
#pragma once

#include "platform/types.h"

#include <functional>
#include <string>

#include <cstdint>

// Milliseconds since an arbitrary start, wrapping at 2^32.
DWORD timeGetTime();

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;

// A modal message box with one OK button; answers IDOK. Without a display the message goes
// to standard error.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

namespace platform {

// The same box for a text its caller has already put on standard error: without a display
// nothing more is written.
int MessageBoxOnScreen(HWND owner, const char* text, const char* caption, UINT type);

} // namespace platform

// A short tone through the audio output, or nothing when there is none.
BOOL MessageBeep(UINT type);

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;
using WCHAR = char16_t;
// Multi-byte (UTF-8) text to UTF-16. A length of -1 includes the terminating zero. With a
// zero-sized output, answers the length needed; 0 on failure (output too small).
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* text, int length, WCHAR* wide, int wideLength);

namespace platform {

// Replaces the clock that timeGetTime reads (null restores the real one): a replay's clock
// advances by the frame, so the picture does not depend on how fast the machine is.
void SetClock(std::function<DWORD()> clock);

// The monotonic clock in nanoseconds, and a sleep until a time on it: what frame pacing and
// the stand-in vertical blank keep time with.
std::int64_t MonotonicNanoseconds();
void SleepUntil(std::int64_t nanoseconds);

// A frame waited for the display's blank (WaitForVerticalBlank). Where the loop cannot sleep
// itself (the browser's), it resumes at the next blank after such a frame and at once after
// one that did not; Take answers whether one did since the last Take and forgets it.
void NoteWaitForBlank();
bool TakeWaitForBlank();

} // namespace platform

namespace platform::testing {
// Replaces the monotonic clock and the sleep on it (empty functions restore the real ones),
// so that pacing runs on a fake time line.
void SetMonotonicClock(std::function<std::int64_t()> now, std::function<void(std::int64_t untilNs)> sleepUntil);

// Receives message boxes instead of the screen (null restores the real ones).
void SetMessageBoxHandler(std::function<int(const std::string& text, const std::string& caption, UINT type)> handler);

} // namespace platform::testing
