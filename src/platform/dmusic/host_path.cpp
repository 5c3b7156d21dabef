// UTF-16 to UTF-8 for file names, with Windows separators turned into ours.
#include "platform/dmusic/host_path.h"

namespace platform::dmusic {
namespace {

// Writes a lead byte that marks the length, then six bits in each byte after it: U+00E9 becomes C3
// A9. HostPath has replaced lone surrogates by then, so the three-byte branch does not look for
// them.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string HostPath(std::u16string_view wide)
{
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t cp = wide[i];
        bool high = cp >= 0xD800 && cp < 0xDC00;
        bool low = cp >= 0xDC00 && cp < 0xE000;
        // A pair joins into one code point and uses up both units: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = U+1F600.
        if (high && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        } else if (high || low) {
            cp = 0xFFFD;
        } else if (cp == u'\\') {
            cp = u'/';
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::optional<std::u16string_view> TerminatedText(const char16_t* text, std::size_t capacity)
{
    // Nothing past the first zero is read. The result is a view into the caller's text, so it must
    // not outlive it.
    for (std::size_t n = 0; n < capacity; ++n)
        if (text[n] == 0)
            return std::u16string_view(text, n);
    return std::nullopt;
}

} // namespace platform::dmusic
