// The no-display decision: a screen, a driver asked for by name, or the line to end with.
#include "platform/win/display_presence.h"

#include <gtest/gtest.h>

namespace {

using platform::NoDisplayReason;
using platform::TDisplayEnvironment;

// Runs NoDisplayReason over a table of display environments and compares the full line it returns.
// A requested driver settles the matter first, even when nothing started. Otherwise the name of
// the started driver decides, and the two display variables only shape the wording of the refusal.
const std::string kAdvice = "; run it in a desktop session, or set SDL_VIDEODRIVER";

TEST(DisplayPresence, EndsOnlyWhenNobodyAskedAndSdlFoundNoScreen)
{
    struct Case {
        const char* What;
        // The cases fill this by position, so reordering its members would still compile but give
        // the strings other meanings.
        TDisplayEnvironment Environment; // requested, DISPLAY, WAYLAND_DISPLAY, started
        std::string Reason;              // empty: the program goes on
    };
    // The same started driver can give opposite results: offscreen passes when it was asked for
    // and is refused when SDL fell back to it. Case does not matter, as OFFSCREEN shows. With both
    // variables empty the text speaks of DISPLAY alone; otherwise it names whichever are set.
    const Case cases[] = {
        {"an X session", {"", ":0", "", "x11"}, ""},
        {"a Wayland session", {"", "", "wayland-0", "wayland"}, ""},
        {"a console with a DRM device", {"", "", "", "KMSDRM"}, ""},
        {"the tests' dummy driver, asked for", {"dummy", "", "", "dummy"}, ""},
        {"the offscreen driver, asked for", {"offscreen", ":0", "", "offscreen"}, ""},
        {"a list of drivers, asked for", {"x11,offscreen", "", "", "offscreen"}, ""},
        {"a driver asked for that did not start is not ours to explain", {"x11", "", "", ""}, ""},
        {"over ssh without X forwarding", {"", "", "", "offscreen"}, "no display found (DISPLAY is not set)" + kAdvice},
        {"no driver started at all", {"", "", "", ""}, "no display found (DISPLAY is not set)" + kAdvice},
        {"the fallback is the dummy driver", {"", "", "", "dummy"}, "no display found (DISPLAY is not set)" + kAdvice},
        {"named in capitals", {"", "", "", "OFFSCREEN"}, "no display found (DISPLAY is not set)" + kAdvice},
        {"the dummy driver over evdev", {"", "", "", "evdev"}, "no display found (DISPLAY is not set)" + kAdvice},
        {"an X server that went away",
         {"", ":1", "", "offscreen"},
         "no display found (cannot open display :1)" + kAdvice},
        {"X set, and nothing started",
         {"", "host:10.0", "", ""},
         "no display found (cannot open display host:10.0)" + kAdvice},
        {"only Wayland set",
         {"", "", "wayland-1", "offscreen"},
         "no display found (cannot open Wayland display wayland-1)" + kAdvice},
        {"both set, neither opens",
         {"", ":0", "wayland-0", "offscreen"},
         "no display found (cannot open display :0 or Wayland display wayland-0)" + kAdvice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(NoDisplayReason(c.Environment), c.Reason);
    }
}

} // namespace
