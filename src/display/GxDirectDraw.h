// The display device: DirectDraw object, primary and back buffer in full screen or a
// window, tile-sheet and auxiliary surfaces, the work surface, and the per-frame present.
#pragma once

#include "catalogue/DataFiles.h"
#include "display/DDCanvas.h"
#include "display/DisplaySettings.h"
#include "display/PixelOps.h"
#include "platform/ddraw/ddraw.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The frame-rate readout's counters: one set for the whole run, never reset by the device.
struct TFrameRateCounters {
    std::uint32_t Frames = 0;
    DWORD FirstPresent = 0;
    DWORD LastPresentEnd = 0;
    std::string LastText; // what the last present wrote into the back buffer
};
extern TFrameRateCounters FrameRateCounters;

class TGxDirectDraw {
  public:
    static constexpr int kMaxSheets = 8;
    static constexpr int kMaxAux = 4;
    static constexpr int kPictureWidth = data_files::kPictureWidth;
    static constexpr int kPictureHeight = data_files::kPictureHeight;

    // Never fails: without a DirectDraw object ErrorText says why and Setup answers false.
    TGxDirectDraw(HWND window, bool use3D);
    virtual ~TGxDirectDraw();
    TGxDirectDraw(const TGxDirectDraw&) = delete;
    TGxDirectDraw& operator=(const TGxDirectDraw&) = delete;

    bool CreateDirectDraw();
    // Makes every surface for the settings' mode; false names the failed step in ErrorText.
    bool Setup(const TDisplaySettings& settings);
    bool ReleaseSurfaces();
    bool ReleaseDirectDraw();
    void ReleaseLock();

    // The one rule for DirectDraw results: true when the caller is done with the call,
    // false when it should make the same call again.
    bool CheckResult(HRESULT result);
    // Makes a DirectDraw call again until CheckResult accepts its result, and answers the
    // last result so that the caller can tell a refused lock from a granted one.
    template <typename Call> HRESULT Retry(Call call)
    {
        HRESULT result;
        do {
            result = call();
        } while (!CheckResult(result));
        return result;
    }
    HRESULT RestoreSurfaces();
    void ReloadSheets();
    void ReloadAux();
    // The names of the sheets and background pictures the surfaces show, and one of them
    // read again into its surface after its file changed: false, the surface as it was and
    // the reason in `problem`, when the file does not load or no surface has that name.
    std::vector<std::string> PictureNames() const;
    bool ReloadPicture(const std::string& name, std::string& problem);

    // Writes the frame-rate text and shows the back buffer (destRect, in screen
    // coordinates, is used in window mode only).
    void Present(const RECT& destRect);
    void SelectPixelOps();
    static std::string NumberedName(const std::string& base, int number);
    void SetError(const std::string& text);

    HWND WindowHandle = nullptr;
    bool BackLocked = false;
    bool Use3D = false;
    std::string ErrorText;
    std::uint8_t PixelCode = 0;
    std::uint32_t WhiteKey = 0;
    TDisplaySettings DeviceSettings;
    ComPtr<IDirectDraw7> DDObject;
    ComPtr<IDirectDrawSurface7> Primary;
    ComPtr<IDirectDrawSurface7> BackBuffer;
    ComPtr<IDirectDrawSurface7> WorkSurface;
    ComPtr<IDirectDrawClipper> Clipper;
    ComPtr<IDirectDrawPalette> Palette;
    std::unique_ptr<TDDCanvas> PrimaryCanvas;
    std::unique_ptr<TDDCanvas> BackCanvas;
    std::array<ComPtr<IDirectDrawSurface7>, kMaxSheets + 1> Sheets; // 1..8; [0] unused
    std::array<ComPtr<IDirectDrawSurface7>, kMaxAux + 1> Aux;       // 1..4; [0] unused
    DDSURFACEDESC2 BackLockDesc{};
    TSplitPixel SplitPixel = nullptr;
    TPackPixel PackPixel = nullptr;
    TScalePixel ScalePixel = nullptr;
    TScaleRun ScaleRun = nullptr;

  private:
    bool SetupFullScreen();
    bool SetupWindow();
    bool LoadPictures(const std::string& base, int count, ComPtr<IDirectDrawSurface7>* slots);
    void SetPixelCode(std::uint32_t redMask);
    int SheetCount() const;
    int AuxCount() const;
};
