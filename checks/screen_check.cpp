// On-screen check: brings the display up in a real window, presents frames with tile sheet 1
// over the background and the frame-rate text, and writes what the back buffer held, so a
// script can compare a screenshot of the window with it.
#include "app/MainUnit.h"
#include "platform/ddraw/shown_picture.h"
#include "platform/win/forms.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace {

// The back buffer as a binary PPM (any 16- or 32-bit layout the display chose).
bool WriteBackBuffer(TGxDirectDraw& display, const char* path)
{
    const platform::PictureCopy picture = platform::CopyPicture(display.BackBuffer.Get());
    if (picture.width == 0)
        return false;
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    for (const std::uint32_t rgb : picture.Rgb()) {
        const char bytes[3] = {char(rgb >> 16), char(rgb >> 8), char(rgb)};
        out.write(bytes, 3);
    }
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    const char* expected = argc > 1 ? argv[1] : "expected.ppm";
    int seconds = argc > 2 ? std::atoi(argv[2]) : 20;
    SetDefaultDisplaySettings();
    DisplaySettings.FullScreen = false;
    Application.Initialize();
    TForm form;
    form.SetCaption("OrvoNew screen check");
    form.SetBorderStyle(TBorderStyle::Single);
    form.SetBounds(40, 30, 808, 628);
    form.Show();
    TGxDirectDraw display(form.Handle(), true);
    if (!display.Setup(DisplaySettings)) {
        std::fprintf(stderr, "screen check: %s\n", display.ErrorText.c_str());
        return 1;
    }
    RECT sheet{0, 0, 640, 480};
    auto start = std::chrono::steady_clock::now();
    bool reported = false;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(seconds)) {
        Application.ProcessMessages();
        display.Retry([&] { return display.BackBuffer->Blt(nullptr, display.Aux[1].Get(), nullptr, 0, nullptr); });
        display.Retry([&] {
            return display.BackBuffer->BltFast(80, 60, display.Sheets[1].Get(), &sheet, DDBLTFAST_SRCCOLORKEY);
        });
        POINT origin = form.ClientOrigin();
        display.Present({origin.x, origin.y, origin.x + 800, origin.y + 600});
        if (!reported && std::chrono::steady_clock::now() - start > std::chrono::milliseconds(1500)) {
            if (!WriteBackBuffer(display, expected))
                return 1;
            std::printf("ready %d %d %d\n", int(origin.x), int(origin.y), display.DeviceSettings.BytesPerPixel);
            std::fflush(stdout);
            reported = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    display.ReleaseSurfaces();
    return 0;
}
