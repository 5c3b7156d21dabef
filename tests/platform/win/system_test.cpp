// Text conversion, the letterbox mapping and the replaceable clock.
#include "platform/letterbox.h"
#include "platform/win/system.h"

#include <gtest/gtest.h>

#include <string>

// Checks conversion from UTF-8 to UTF-16, the rectangle that fits one size into another, and
// timeGetTime with a replaceable clock. Each conversion case first asks for the size with a null
// output and then converts, and both calls must return the same count.
TEST(MultiByteToWideChar, ConvertsUtf8AndReportsSizes)
{
    struct Case {
        const char* text;
        int length;
        std::u16string expected;
    };
    // A length of -1 includes the terminator, so Title.MID counts 10. Counts are UTF-16 units, so
    // the pair counts 2.
    const Case cases[] = {
        {"Title.MID", -1, std::u16string(u"Title.MID") + u'\0'},
        {"Title.MID", 5, u"Title"},
        {"\xED\x95\x9C", -1, std::u16string(u"\uD55C") + u'\0'}, // a Hangul syllable
        {"\xF0\x9F\x8E\xB5", 4, u"\U0001F3B5"},                  // outside the BMP: a pair
        {"a\xC3", 2, u"a\uFFFD"},                                // cut-off sequence
        {"", 0, u""},
    };
    for (const Case& c : cases) {
        int needed = MultiByteToWideChar(CP_ACP, 0, c.text, c.length, nullptr, 0);
        ASSERT_EQ(needed, int(c.expected.size())) << c.text;
        std::u16string out(std::size_t(needed) + 2, u'#');
        int written = MultiByteToWideChar(CP_ACP, 0, c.text, c.length, out.data(), needed + 2);
        ASSERT_EQ(written, needed);
        EXPECT_EQ(out.substr(0, std::size_t(written)), c.expected) << c.text;
    }
}

TEST(MultiByteToWideChar, RefusesAnOutputThatIsTooSmall)
{
    WCHAR out[3] = {u'x', u'x', u'x'};
    // With its terminator the text needs 5 units and only 3 fit, so the call returns 0.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcd", -1, out, 3), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, out, 3), 0);
}

TEST(Letterbox, FitsAndCentres)
{
    struct Case {
        int ww, wh, lw, lh;
        RECT expected;
    };
    // At 1920 x 1080 the height limits the scale to 1.8: the width becomes 1440, and the 480 left
    // over is split into 240 on each side.
    const Case cases[] = {
        {800, 600, 800, 600, {0, 0, 800, 600}},
        {1024, 768, 800, 600, {0, 0, 1024, 768}},
        {1920, 1080, 800, 600, {240, 0, 1680, 1080}},
        {800, 1000, 800, 600, {0, 200, 800, 800}},
        {0, 0, 800, 600, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::LetterboxRect(c.ww, c.wh, c.lw, c.lh), c.expected) << c.ww << "x" << c.wh;
}

TEST(Clock, CanBeScriptedAndRestored)
{
    DWORD t = 41;
    platform::SetClock([&] { return ++t; });
    EXPECT_EQ(timeGetTime(), 42u);
    EXPECT_EQ(timeGetTime(), 43u);
    platform::SetClock(nullptr);
    DWORD a = timeGetTime();
    DWORD b = timeGetTime();
    // Two calls can fall within the same millisecond, so equal values are allowed.
    EXPECT_LE(a, b);
}
