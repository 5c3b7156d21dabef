// Font lookup through fontconfig: a family name to the file of its regular face.
#include "platform/gdi/font_library.h"

#include "platform/win/sysutils.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace platform::text {
namespace {

struct PatternCloser {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternCloser>;

struct ConfigCloser {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using ConfigPtr = std::unique_ptr<FcConfig, ConfigCloser>;

} // namespace

std::string FindFontFile(const std::string& name)
{
    const std::string family = name.empty() || name == "Default" ? "sans-serif" : name;
    PatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str())));
    if (!pattern)
        throw Exception("Cannot look up font '" + name + "'");
    // Our own configuration rather than fontconfig's global one, kept only for the lookup:
    // its parsed rules and font lists are a few hundred kilobytes, and a name is looked up
    // once a run (the faces keep the answer).
    ConfigPtr config(FcInitLoadConfigAndFonts());
    if (!config)
        throw Exception("Cannot look up font '" + name + "': no font configuration");
    // The regular face only: bold and italic are drawn by SDL_ttf from it.
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(config.get(), pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file)
        throw Exception("No font file found for '" + name + "'");
    return reinterpret_cast<const char*>(file);
}

} // namespace platform::text
