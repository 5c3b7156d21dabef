// Looks up the General MIDI soundfont: the distribution's alternative first, the package's
// own file after it.
#include "platform/dmusic/soundfont_location.h"

#include "platform/dmusic/test_state.h"

#include <filesystem>
#include <system_error>

namespace platform::dmusic {

SoundFontSearch FindGeneralMidiSoundFont()
{
    SoundFontSearch search;
    if (const std::optional<std::string>& chosen = TestState().soundFont) {
        if (chosen->empty())
            return search;
        search.lookedAt = {*chosen};
    } else {
        // default-GM.sf2 is the distribution's alternatives link for "the" General MIDI set;
        // the FluidR3 file is where the usual package puts it when the link is missing.
        search.lookedAt = {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2"};
    }
    for (const std::string& path : search.lookedAt) {
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) {
            search.found = path;
            break;
        }
    }
    return search;
}

} // namespace platform::dmusic
