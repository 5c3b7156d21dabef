// Font lookup in the browser: the page has no font configuration, and the build bundles the
// one font the game's text is drawn in (the one fontconfig gives for sans-serif on Debian)
// into the page's file system, so every family is that file.
#include "platform/gdi/font_library.h"

namespace platform::text {

std::string FindFontFile(const std::string&)
{
    // Placed there by the build (cmake/web/WebProgram.cmake).
    return ORVO_BUNDLED_FONT;
}

} // namespace platform::text
