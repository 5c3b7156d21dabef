// Text conversion, the letterbox mapping and the replaceable clock.
#include "platform/ddraw/blit_geometry.h"
#include "platform/letterbox.h"
#include "platform/win/system.h"

#include <gtest/gtest.h>

#include <string>

// Checks text conversion from UTF-8 to UTF-16, the mapping between window pixels and a logical 800
// x 600 picture, and the clock behind timeGetTime. Conversion is called twice per case, first for
// the size and then for the text. The letterbox tests first fix the picture's rectangle, then
// compare the pointer mapping with the rule used for drawing, and last go from logical pixel to
// window and back. The clock is shared state, so the test that replaces it also restores it.
TEST(MultiByteToWideChar, ConvertsUtf8AndReportsSizes)
{
    struct Case {
        const char* text;
        int length;
        std::u16string expected;
    };
    // A length of -1 takes the text up to and including its terminator, so "Title.MID" gives 9 + 1
    // units, while a length of 5 gives five and no terminator. Sizes count UTF-16 units: three
    // bytes of Hangul become one, four bytes outside the BMP become two.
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
        // Two units more than needed, so the second call must return what it wrote and not the
        // room it was offered.
        std::u16string out(std::size_t(needed) + 2, u'#');
        int written = MultiByteToWideChar(CP_ACP, 0, c.text, c.length, out.data(), needed + 2);
        ASSERT_EQ(written, needed);
        EXPECT_EQ(out.substr(0, std::size_t(written)), c.expected) << c.text;
    }
}

TEST(MultiByteToWideChar, RefusesAnOutputThatIsTooSmall)
{
    WCHAR out[3] = {u'x', u'x', u'x'};
    // Four letters and the terminator need 5 units and only 3 are offered, so the result is 0, as
    // it is for null text.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abcd", -1, out, 3), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, out, 3), 0);
}

TEST(Letterbox, FitsAndCentres)
{
    struct Case {
        int ww, wh, lw, lh;
        RECT expected;
    };
    // For 1920 x 1080 the height limits the scale: 1080 / 600 = 1.8, so the picture is 1440 wide
    // and (1920 - 1440) / 2 = 240 is left on each side.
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

// The pointer over a letterboxed picture reads the logical pixel drawn under it (the
// presenter's nearest-pixel rule), and outside the picture goes on linearly.
TEST(Letterbox, ThePointerReadsThePixelDrawnUnderIt)
{
    struct Case {
        const char* what;
        int ww, wh;
        std::vector<std::pair<POINT, POINT>> samples; // window pixel, logical pixel
    };
    // The samples fit taking the window pixel's centre and rounding down. On 1920 x 1080, x = 1919
    // gives (1919 - 240 + 0.5) / 1.8 = 933.06, so 933, and x = 0 gives -133.06, so -134: to the
    // left of the picture, rounding goes away from zero.
    const Case cases[] = {
        {"the window at the picture's size",
         800,
         600,
         {{{0, 0}, {0, 0}}, {{799, 599}, {799, 599}}, {{-5, 612}, {-5, 612}}}},
        {"full screen on 1920 x 1080: bars left and right",
         1920,
         1080,
         {{{240, 0}, {0, 0}},
          {{1679, 1079}, {799, 599}},
          {{0, 540}, {-134, 300}},
          {{1919, 0}, {933, 0}},
          {{239, 5}, {-1, 3}}}},
        {"three times",
         2400,
         1800,
         {{{2, 2}, {0, 0}}, {{3, 5}, {1, 1}}, {{-1, -3}, {-1, -1}}, {{2400, 1800}, {800, 600}}}},
        {"resized wide", 1000, 500, {{{167, 0}, {0, 0}}, {{832, 499}, {799, 599}}, {{166, 250}, {-1, 300}}}},
        {"shrunk onto an 800 x 600 screen",
         766,
         575,
         {{{0, 0}, {0, 0}}, {{765, 573}, {799, 599}}, {{383, 287}, {400, 300}}, {{0, 574}, {0, 600}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [window, logical] : c.samples)
            EXPECT_EQ(platform::LogicalPointAt(window, c.ww, c.wh, 800, 600), logical) << window.x << ", " << window.y;
        // Inside the picture: exactly the pixel the stretch draws there.
        const RECT box = platform::LetterboxRect(c.ww, c.wh, 800, 600);
        for (LONG x = box.left; x < box.right; x += 7) {
            // Follows the picture's diagonal, so one pass tests both axes, and y stays inside the
            // box as long as x does.
            const LONG y = box.top + (x - box.left) * box.Height() / box.Width();
            const POINT drawn{platform::ddraw::NearestSource(x - box.left, 800, box.Width()),
                              platform::ddraw::NearestSource(y - box.top, 600, box.Height())};
            ASSERT_EQ(platform::LogicalPointAt({x, y}, c.ww, c.wh, 800, 600), drawn) << x << ", " << y;
        }
    }
}

// Putting the pointer on a logical pixel, then reading it, gives that pixel back wherever the
// picture is shown at least at its own size, also outside the picture.
TEST(Letterbox, ThePointerPutOnAPixelReadsIt)
{
    // No window is smaller than the picture. In a shrunk one, several logical pixels share a
    // window pixel and could not all be read back.
    const SIZE windows[] = {{800, 600}, {1024, 768}, {1920, 1080}, {2400, 1800}, {1700, 600}, {3840, 2160}};
    for (const SIZE& w : windows) {
        // Runs from 50 pixels left of the picture to almost 50 right of it, with y following at
        // three quarters of x.
        for (LONG l = -50; l < 850; l += 3) {
            const POINT logical{l, (l * 3) / 4};
            const POINT window = platform::WindowPointShowing(logical, w.cx, w.cy, 800, 600);
            EXPECT_EQ(platform::LogicalPointAt(window, w.cx, w.cy, 800, 600), logical)
                << w.cx << " x " << w.cy << ": " << logical.x << ", " << logical.y;
        }
    }
}

TEST(Clock, CanBeScriptedAndRestored)
{
    DWORD t = 41;
    // Counts up before returning, so the first reading is 42. The clock refers to the local `t`
    // and must be replaced before the test ends.
    platform::SetClock([&] { return ++t; });
    EXPECT_EQ(timeGetTime(), 42u);
    EXPECT_EQ(timeGetTime(), 43u);
    platform::SetClock(nullptr);
    DWORD a = timeGetTime();
    DWORD b = timeGetTime();
    // Equal readings are allowed, since both calls may fall within the same millisecond.
    EXPECT_LE(a, b);
}
