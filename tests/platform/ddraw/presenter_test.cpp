// The presenter's window-surface path under the dummy driver: the picture stretched to the
// window or letterboxed in it, black bars beside it.
#include "platform/ddraw/presenter.h"
#include "platform/letterbox.h"
#include "platform/win/forms.h"
#include "platform/win/native_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using platform::PixelLayout;
using platform::PixelView;

// Gives the source index under the centre of destination pixel d. With 80 source pixels in a box
// of 160, d = 1 gives 0.75 and so 0, d = 2 gives 1.25 and so 1, and d = 159 gives 79.75 and so 79.
// The half-pixel offset keeps the last index inside the source for every d below boxLength.
int NearestOf(int d, int sourceLength, int boxLength)
{
    return int(std::floor((d + 0.5) * double(sourceLength) / double(boxLength)));
}

TEST(Presenter, ShowsThePictureInTheWindowSurface)
{
    struct Case {
        int windowWidth, windowHeight;
        bool letterbox;
    };
    // The picture is 80 by 60, so the cases cover one to one, an exact doubling, a window wider
    // than the picture's shape and one taller. The size 200 by 100 comes twice, so both fitting
    // rules meet the same window.
    const Case cases[] = {{80, 60, false}, {160, 120, true}, {200, 100, true}, {90, 140, true}, {200, 100, false}};
    constexpr int kWidth = 80, kHeight = 60;
    std::vector<std::uint16_t> pixels(kWidth * kHeight);
    // The unsigned product wraps harmlessly, and bits 7 to 22 of it become the colour. Side by
    // side, two pixels differ by 28403 or 28404 modulo 65536, so sampling one column off is
    // noticed.
    for (int i = 0; i < kWidth * kHeight; ++i)
        pixels[std::size_t(i)] = std::uint16_t(i * 2654435761u >> 7);
    const PixelView picture{
        reinterpret_cast<std::uint8_t*>(pixels.data()), kWidth, kHeight, kWidth * 2, PixelLayout::Rgb565(), nullptr};

    Application.Initialize();
    TForm form;
    form.SetBorderStyle(TBorderStyle::None);
    platform::ddraw::Presenter presenter;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowWidth) + " x " + std::to_string(c.windowHeight) +
                     (c.letterbox ? " letterboxed" : " stretched"));
        // The resize comes before the surface is fetched, because SDL's window surface is no
        // longer valid once the window changes size.
        form.SetBounds(0, 0, c.windowWidth, c.windowHeight);
        SDL_Window* window = platform::SdlWindowOf(form.Handle());
        SDL_Surface* before = SDL_GetWindowSurface(window);
        ASSERT_NE(before, nullptr) << SDL_GetError();
        // What was there before must not show through the bars.
        SDL_FillRect(before, nullptr, SDL_MapRGB(before->format, 200, 100, 50));
        presenter.Show(form.Handle(), picture, c.letterbox);

        // Fetched afresh instead of reusing the earlier pointer, so the check reads whatever
        // surface the window has after Show.
        SDL_Surface* screen = SDL_GetWindowSurface(window);
        ASSERT_EQ(screen->w, c.windowWidth);
        ASSERT_EQ(screen->format->BytesPerPixel, 4);
        const PixelView shown{static_cast<std::uint8_t*>(screen->pixels),
                              screen->w,
                              screen->h,
                              screen->pitch,
                              PixelLayout::Xrgb8888(),
                              nullptr};
        const RECT box = c.letterbox ? platform::LetterboxRect(c.windowWidth, c.windowHeight, kWidth, kHeight)
                                     : RECT{0, 0, c.windowWidth, c.windowHeight};
        // Every mismatch is counted, but only the first three are printed, so a wholly wrong
        // picture does not flood the log.
        int wrong = 0;
        for (int y = 0; y < c.windowHeight; ++y) {
            for (int x = 0; x < c.windowWidth; ++x) {
                std::uint32_t want = 0;
                if (x >= box.left && x < box.right && y >= box.top && y < box.bottom)
                    want = platform::ReadRgb(picture, NearestOf(x - box.left, kWidth, box.Width()),
                                             NearestOf(y - box.top, kHeight, box.Height()));
                // The top byte of an Xrgb8888 pixel carries no colour, so it is masked off before
                // the comparison.
                const std::uint32_t got = platform::ReadRaw(shown, x, y) & 0xFFFFFF;
                if (got != want && ++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << got << " instead of " << want;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    Application.DestroyForms();
}

} // namespace
