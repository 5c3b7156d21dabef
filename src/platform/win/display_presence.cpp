// The no-display decision: SDL's choice of driver against the session's display variables.
#include "platform/win/display_presence.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The parenthesis says which of the session's display variables were tried.
std::string WhatWasTried(const TDisplayEnvironment& e)
{
    if (e.XDisplay.empty() && e.WaylandDisplay.empty())
        return "DISPLAY is not set";
    std::string tried;
    if (!e.XDisplay.empty())
        tried = "cannot open display " + e.XDisplay;
    if (!e.WaylandDisplay.empty())
        tried += (tried.empty() ? "cannot open Wayland display " : " or Wayland display ") + e.WaylandDisplay;
    return tried;
}

// SDL's drivers that show nothing on any screen, which SDL falls back on by itself. "evdev"
// is the dummy driver reading input devices: still no picture.
bool IsHeadlessVideoDriver(const std::string& driver)
{
    const std::string name = Lower(driver);
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

} // namespace

std::string NoDisplayReason(const TDisplayEnvironment& e)
{
    if (!e.RequestedDriver.empty())
        return {};
    if (!e.StartedDriver.empty() && !IsHeadlessVideoDriver(e.StartedDriver))
        return {};
    return "no display found (" + WhatWasTried(e) + "); run it in a desktop session, or set SDL_VIDEODRIVER";
}

} // namespace platform
