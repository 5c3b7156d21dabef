// On-screen check: brings the display up in a real window, presents frames with tile sheet 1
// over the background and the frame-rate text, and writes what the back buffer held, so a
// script can compare a screenshot of the window with it.
#include "app/MainUnit.h"
#include "platform/win/forms.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace {

// The back buffer as a binary PPM (any 16- or 32-bit layout the display chose).
bool WriteBackBuffer(TGxDirectDraw& display, const char* path)
{
    DDSURFACEDESC2 desc{};
    if (display.BackBuffer->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK)
        return false;
    const DDPIXELFORMAT& pf = desc.ddpfPixelFormat;
    auto channel = [](DWORD raw, DWORD mask) {
        if (!mask)
            return 0u;
        int shift = __builtin_ctz(mask);
        DWORD max = mask >> shift;
        return unsigned(((raw & mask) >> shift) * 255 / max);
    };
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << desc.dwWidth << " " << desc.dwHeight << "\n255\n";
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        const auto* row = static_cast<const unsigned char*>(desc.lpSurface) + y * desc.lPitch;
        for (DWORD x = 0; x < desc.dwWidth; ++x) {
            DWORD raw = 0;
            for (DWORD b = 0; b < pf.dwRGBBitCount / 8; ++b)
                raw |= DWORD(row[x * (pf.dwRGBBitCount / 8) + b]) << (8 * b);
            unsigned char rgb[3] = {(unsigned char)channel(raw, pf.dwRBitMask),
                                    (unsigned char)channel(raw, pf.dwGBitMask),
                                    (unsigned char)channel(raw, pf.dwBBitMask)};
            out.write(reinterpret_cast<const char*>(rgb), 3);
        }
    }
    display.BackBuffer->Unlock(nullptr);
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
