// The display device: set-up in both modes, the result rule, restoring lost surfaces and
// presenting each frame with its frame-rate readout.
#include "display/GxDirectDraw.h"

#include "display/DDUtils.h"
#include "platform/gdi/gdi.h"
#include "platform/win/input.h"
#include "platform/win/system.h"

#include <algorithm>
#include <cstdio>

// Drives a DirectDraw 7 display from set-up to frame output. Construction creates the DirectDraw
// object. Setup then stores the settings, builds the primary and back buffer for full screen or a
// window, loads the numbered pictures, and derives the pixel code, white key and pixel operations
// from the primary's format. Present writes the frame rate into the back buffer and flips or blits
// it through Retry, which relies on CheckResult and RestoreSurfaces to recover lost surfaces.
// DeviceSettings is shared by all these steps, and set-up failures leave their reason in
// ErrorText.
TFrameRateCounters FrameRateCounters;

TGxDirectDraw::TGxDirectDraw(HWND window, bool use3D) : WindowHandle(window), Use3D(use3D)
{
    CreateDirectDraw();
}

TGxDirectDraw::~TGxDirectDraw()
{
    ReleaseDirectDraw();
}

// Starts from empty references, so after a failure DDObject is null, which is what Setup tests
// before doing anything else.
bool TGxDirectDraw::CreateDirectDraw()
{
    BackLocked = false;
    Primary = nullptr;
    BackBuffer = nullptr;
    WorkSurface = nullptr;
    DDObject = nullptr;
    IDirectDraw7* object = nullptr;
    // A failed call forces the raw pointer back to null, so the single null test below covers
    // every failure.
    if (DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&object), IID_IDirectDraw7, nullptr) != DD_OK)
        object = nullptr;
    DDObject = ComPtr<IDirectDraw7>::Adopt(object);
    if (!DDObject) {
        SetError("DirectDraw7 객체 생성 실패");
        return false;
    }
    return true;
}

void TGxDirectDraw::SetError(const std::string& text)
{
    ErrorText = text;
}

std::string TGxDirectDraw::NumberedName(const std::string& base, int number)
{
    return data_files::NumberedName(base, number);
}

// Loops use this value instead of the raw setting: 12 gives 8, and a negative count gives 0, so
// the loops from 1 do nothing.
int TGxDirectDraw::SheetCount() const
{
    // The slots hold at most eight sheets and four pictures; larger counts would run past them.
    return std::clamp(DeviceSettings.SheetCount, 0, kMaxSheets);
}

int TGxDirectDraw::AuxCount() const
{
    return std::clamp(DeviceSettings.AuxCount, 0, kMaxAux);
}

// The order matters: exclusive control of the screen has to be granted before the mode can be set,
// and the primary is created in the new mode.
bool TGxDirectDraw::SetupFullScreen()
{
    if (DDObject->SetCooperativeLevel(WindowHandle, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWREBOOT) != DD_OK) {
        SetError("배타적 풀스크린 얻기 실패");
        return false;
    }
    // SetDisplayMode wants bits per pixel, so 2 bytes are passed as 16.
    if (DDObject->SetDisplayMode(DWORD(DeviceSettings.Width), DWORD(DeviceSettings.Height),
                                 DWORD(DeviceSettings.BytesPerPixel * 8), 0, 0) != DD_OK) {
        SetError("출력 모드 변경 실패");
        return false;
    }
    DDSURFACEDESC2 desc{};
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 1;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    if (!DeviceSettings.VideoMemory)
        desc.ddsCaps.dwCaps |= DDSCAPS_SYSTEMMEMORY;
    if (Use3D)
        desc.ddsCaps.dwCaps |= DDSCAPS_3DDEVICE;
    if (DDObject->CreateSurface(&desc, Primary.ReleaseAndGetAddressOf(), nullptr) != DD_OK) {
        SetError("복합 화상 공간 생성 실패");
        return false;
    }
    // The back buffer is not created separately. It already exists as part of the primary's flip
    // chain and is only looked up here, which is why Present can flip to it.
    DDSCAPS2 caps{};
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    if (Primary->GetAttachedSurface(&caps, BackBuffer.ReleaseAndGetAddressOf()) != DD_OK) {
        SetError("후면 버퍼 생성 실패");
        return false;
    }
    return true;
}

// Builds two independent surfaces, because a window cannot flip: the primary is the whole desktop,
// and Present copies the back buffer into the window's rectangle on it.
bool TGxDirectDraw::SetupWindow()
{
    if (DDObject->SetCooperativeLevel(WindowHandle, DDSCL_NORMAL) != DD_OK) {
        SetError("일반 윈도우 모드 설정 실패");
        return false;
    }
    DDSURFACEDESC2 desc{};
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (DDObject->CreateSurface(&desc, Primary.ReleaseAndGetAddressOf(), nullptr) != DD_OK) {
        SetError("단일 화상 공간 생성 실패");
        return false;
    }
    DDSURFACEDESC2 back{};
    back.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    back.dwWidth = DWORD(DeviceSettings.Width);
    back.dwHeight = DWORD(DeviceSettings.Height);
    back.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    if (!DeviceSettings.VideoMemory)
        back.ddsCaps.dwCaps |= DDSCAPS_SYSTEMMEMORY;
    if (Use3D)
        back.ddsCaps.dwCaps |= DDSCAPS_3DDEVICE;
    if (DDObject->CreateSurface(&back, BackBuffer.ReleaseAndGetAddressOf(), nullptr) != DD_OK) {
        SetError("가상 버퍼 생성 실패");
        return false;
    }
    if (DDObject->CreateClipper(0, Clipper.ReleaseAndGetAddressOf(), nullptr) != DD_OK) {
        SetError("클리퍼 객체 생성 실패");
        return false;
    }
    // Tying the clipper to the window keeps the blit to the primary inside the window's visible
    // area, so it does not paint over other windows on top.
    if (Clipper->SetHWnd(0, WindowHandle) != DD_OK) {
        SetError("클리퍼 객체 결합 실패");
        return false;
    }
    if (Primary->SetClipper(Clipper.Get()) != DD_OK) {
        SetError("클리퍼 표면 추가 실패");
        return false;
    }
    // The desktop decides the depth in a window, so the caller's value is replaced: 32 bits per
    // pixel become 4 bytes. SetPixelCode later depends on this. If no device context is granted,
    // the caller's value stays.
    HDC dc = nullptr;
    if (BackBuffer->GetDC(&dc) == DD_OK && dc) {
        DeviceSettings.BytesPerPixel = GetDeviceCaps(dc, BITSPIXEL) / 8;
        BackBuffer->ReleaseDC(dc);
    }
    return true;
}

// Fills slots[1] to slots[count] and leaves slots[0] alone, so the array needs count + 1 entries;
// callers pass a clamped count. Base "Parola" with count 2 loads Parola1 and Parola2. It stops at
// the first failure, with earlier slots still filled.
bool TGxDirectDraw::LoadPictures(const std::string& base, int count, ComPtr<IDirectDrawSurface7>* slots)
{
    for (int i = 1; i <= count; ++i) {
        std::string name = NumberedName(base, i);
        LoadBitmapSurface(DDObject.Get(), name, kPictureWidth, kPictureHeight, !DeviceSettings.VideoMemory, slots[i]);
        if (!slots[i]) {
            SetError("그림 불러오기 실패: " + name);
            return false;
        }
        // Both ends of the key range are 0, so source-keyed blits skip pixels of value 0.
        DDCOLORKEY key{0, 0};
        if (slots[i]->SetColorKey(DDCKEY_SRCBLT, &key) != DD_OK) {
            SetError("투명색 지정 실패");
            return false;
        }
    }
    return true;
}

// Sorts the display format by byte depth and then by where red sits. For example, 2 bytes with red
// mask 0x7C00 is 5-5-5, giving code 3 and a 15-bit white of 0x7FFF. Code 0 marks a layout that is
// not recognised. An unlisted depth leaves WhiteKey unchanged.
void TGxDirectDraw::SetPixelCode(std::uint32_t redMask)
{
    switch (DeviceSettings.BytesPerPixel) {
    case 1:
        PixelCode = 1;
        break;
    case 2:
        if (redMask == 0xF800) {
            PixelCode = 2;
            WhiteKey = 0xFFFF;
        } else if (redMask == 0x7C00) {
            PixelCode = 3;
            WhiteKey = 0x7FFF;
        } else if (redMask == 0x001F) {
            PixelCode = 4;
            WhiteKey = 0xFFFF;
        } else {
            PixelCode = 0;
            WhiteKey = 0;
        }
        break;
    case 3:
        if (redMask == 0xFF0000) {
            PixelCode = 5;
            WhiteKey = 0xFFFFFF;
        } else if (redMask == 0x0000FF) {
            PixelCode = 6;
            WhiteKey = 0xFFFFFF;
        } else {
            PixelCode = 0;
            WhiteKey = 0;
        }
        break;
    case 4:
        PixelCode = 7;
        WhiteKey = 0xFFFFFF;
        break;
    default:
        PixelCode = 0;
        break;
    }
}

// Failure returns at once and does not undo earlier steps; surfaces made so far stay held until
// ReleaseSurfaces or a later replacement.
bool TGxDirectDraw::Setup(const TDisplaySettings& settings)
{
    if (!DDObject)
        return false;
    // Stored before either mode is set up, because both read it and SetupWindow overwrites its
    // BytesPerPixel.
    DeviceSettings = settings;
    if (DeviceSettings.FullScreen ? !SetupFullScreen() : !SetupWindow())
        return false;

    PrimaryCanvas = std::make_unique<TDDCanvas>(Primary.Get());
    BackCanvas = std::make_unique<TDDCanvas>(BackBuffer.Get());
    BackCanvas->Font.Name = "Default";
    BackCanvas->Font.Size = 12;
    BackCanvas->Font.Color = RGB(255, 50, 100);
    BackCanvas->Font.Style = 0;
    BackCanvas->Pen.Color = RGB(0, 255, 100);
    BackCanvas->ReleaseHandle();

    // Only an 8-bit full-screen mode gets a palette of its own. Its colours come from the first
    // sheet, so without sheets there is nothing to take them from.
    if (DeviceSettings.BytesPerPixel == 1 && DeviceSettings.FullScreen && DeviceSettings.SheetCount != 0) {
        LoadPalette(DDObject.Get(), NumberedName(DeviceSettings.SheetName, 1), Palette);
        if (!Palette || Primary->SetPalette(Palette.Get()) != DD_OK) {
            SetError("팔레트 로드 실패");
            return false;
        }
    }
    if (!LoadPictures(DeviceSettings.SheetName, SheetCount(), Sheets.data()))
        return false;
    if (!LoadPictures(DeviceSettings.AuxName, AuxCount(), Aux.data()))
        return false;

    DDPIXELFORMAT format{};
    if (Primary->GetPixelFormat(&format) != DD_OK) {
        SetError("픽셀 포맷 읽기 실패");
        return false;
    }
    // Must follow the mode set-up, which settles BytesPerPixel, and precede both the white key and
    // SelectPixelOps below, which use its results.
    SetPixelCode(format.dwRBitMask);

    // This buffer has the back buffer's size but stays in system memory whatever VideoMemory says.
    // Being there it cannot be lost, so RestoreSurfaces has no need to handle it.
    DDSURFACEDESC2 work{};
    work.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    work.dwWidth = DWORD(DeviceSettings.Width);
    work.dwHeight = DWORD(DeviceSettings.Height);
    work.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    if (DDObject->CreateSurface(&work, WorkSurface.ReleaseAndGetAddressOf(), nullptr) != DD_OK) {
        SetError("시스템 메모리 버퍼 생성 실패");
        return false;
    }
    DDCOLORKEY whiteKey{WhiteKey, WhiteKey};
    WorkSurface->SetColorKey(DDCKEY_SRCBLT, &whiteKey);
    SelectPixelOps();
    if (DeviceSettings.FullScreen)
        ShowCursor(FALSE);
    return true;
}

// Codes 2 and 4 share the 5-6-5 operations because they differ only in colour order. Every other
// code except 3 leaves all four pointers null, so callers must test them before use.
void TGxDirectDraw::SelectPixelOps()
{
    const TPixelOps* ops = PixelCode == 2 || PixelCode == 4 ? &PixelOps565 : PixelCode == 3 ? &PixelOps555 : nullptr;
    SplitPixel = ops ? ops->Split : nullptr;
    PackPixel = ops ? ops->Pack : nullptr;
    ScalePixel = ops ? ops->Scale : nullptr;
    ScaleRun = ops ? ops->ScaleRun : nullptr;
}

// Can be called repeatedly: BackLocked ensures that one lock gets one Unlock. The flag is cleared
// even if the back buffer is already gone.
void TGxDirectDraw::ReleaseLock()
{
    if (!BackLocked)
        return;
    if (BackBuffer)
        BackBuffer->Unlock(nullptr);
    BackLocked = false;
}

// Unlocks first, while the back buffer is still referenced, then drops the canvases before the
// surfaces they were built on. It also works after a partial Setup, since empty references are
// simply cleared again.
bool TGxDirectDraw::ReleaseSurfaces()
{
    ReleaseLock();
    PrimaryCanvas.reset();
    BackCanvas.reset();
    WorkSurface = nullptr;
    // The full-screen back buffer belongs to the primary's flip chain; our reference to it
    // goes first so the chain is freed whole with the primary.
    BackBuffer = nullptr;
    Primary = nullptr;
    Clipper = nullptr;
    Palette = nullptr;
    for (auto& sheet : Sheets)
        sheet = nullptr;
    for (auto& aux : Aux)
        aux = nullptr;
    return true;
}

bool TGxDirectDraw::ReleaseDirectDraw()
{
    DDObject = nullptr;
    ShowCursor(TRUE);
    return true;
}

// A lost surface asks for another call only if everything was restored; if restoring fails, the
// answer is true, so Retry ends instead of looping while the screen is unavailable. A busy surface
// is tried again. Other errors also count as done, and Retry hands them to its caller.
bool TGxDirectDraw::CheckResult(HRESULT result)
{
    if (result == DD_OK)
        return true;
    if (result == DDERR_SURFACELOST)
        return RestoreSurfaces() != DD_OK;
    if (result == DDERR_WASSTILLDRAWING)
        return false;
    return true;
}

// Restores the primary first and stops at the first refusal, returning that code. Restore brings
// back only the memory, not the pixels, so the pictures are read again once every surface is back.
HRESULT TGxDirectDraw::RestoreSurfaces()
{
    auto restore = [](const ComPtr<IDirectDrawSurface7>& surface) { return surface ? surface->Restore() : DD_OK; };
    HRESULT result = restore(Primary);
    if (result != DD_OK)
        return result;
    // In full screen the back buffer is part of the primary's chain and returns with it; only the
    // window's separate one needs its own call.
    if (!DeviceSettings.FullScreen && (result = restore(BackBuffer)) != DD_OK)
        return result;
    for (int i = 1; i <= SheetCount(); ++i)
        if ((result = restore(Sheets[std::size_t(i)])) != DD_OK)
            return result;
    for (int i = 1; i <= AuxCount(); ++i)
        if ((result = restore(Aux[std::size_t(i)])) != DD_OK)
            return result;
    ReloadSheets();
    ReloadAux();
    return DD_OK;
}

void TGxDirectDraw::ReloadSheets()
{
    for (int i = 1; i <= SheetCount(); ++i)
        ReloadBitmapSurface(Sheets[std::size_t(i)].Get(), NumberedName(DeviceSettings.SheetName, i));
}

void TGxDirectDraw::ReloadAux()
{
    for (int i = 1; i <= AuxCount(); ++i)
        ReloadBitmapSurface(Aux[std::size_t(i)].Get(), NumberedName(DeviceSettings.AuxName, i));
}

std::vector<std::string> TGxDirectDraw::PictureNames() const
{
    std::vector<std::string> names;
    for (int i = 1; i <= SheetCount(); ++i)
        names.push_back(NumberedName(DeviceSettings.SheetName, i));
    for (int i = 1; i <= AuxCount(); ++i)
        names.push_back(NumberedName(DeviceSettings.AuxName, i));
    return names;
}

// The name must match exactly, number included, as PictureNames lists it. Sheets are searched
// before auxiliary pictures, so a sheet wins if both share a name.
bool TGxDirectDraw::ReloadPicture(const std::string& name, std::string& problem)
{
    for (int i = 1; i <= SheetCount(); ++i)
        if (NumberedName(DeviceSettings.SheetName, i) == name)
            return RefreshBitmapSurface(Sheets[std::size_t(i)].Get(), name, problem);
    for (int i = 1; i <= AuxCount(); ++i)
        if (NumberedName(DeviceSettings.AuxName, i) == name)
            return RefreshBitmapSurface(Aux[std::size_t(i)].Get(), name, problem);
    problem = name + ": no sheet or picture of the display has that name";
    return false;
}

void TGxDirectDraw::Present(const RECT& destRect)
{
    TFrameRateCounters& counters = FrameRateCounters;
    // The first call fixes the start time, so the readout is an average over the whole run, not a
    // momentary rate. Frames that are later skipped still count.
    if (counters.Frames == 0)
        counters.FirstPresent = timeGetTime();
    ++counters.Frames;
    DWORD now = timeGetTime();
    // Guards the division: until the clock has moved past the start there is no rate to show. For
    // example, 120 frames in 2000 ms give 60.00.
    if (now > counters.FirstPresent) {
        char text[32];
        std::snprintf(text, sizeof(text), "%6.2f",
                      double(counters.Frames) * 1000.0 / double(now - counters.FirstPresent));
        counters.LastText = text;
    } else {
        counters.LastText = "??.??";
    }
    if (!Primary || !BackBuffer || !BackCanvas)
        return;

    // A back buffer that is lost and cannot come back (full screen switched away from)
    // gives no device context: skip this frame's text and flip instead of failing.
    if (BackBuffer->IsLost() != DD_OK && RestoreSurfaces() != DD_OK) {
        counters.LastPresentEnd = timeGetTime();
        return;
    }
    try {
        BackCanvas->TextOut(0, 0, counters.LastText);
    } catch (...) {
        BackCanvas->ReleaseHandle();
        throw;
    }
    // The device context must be released before the flip or blit, since DirectDraw refuses those
    // on a surface whose context is still held. The catch above does the same before passing the
    // exception on.
    BackCanvas->ReleaseHandle();

    if (DeviceSettings.WaitVSync) {
        // What is left of the 10 ms is slept out on the monotonic clock in one go, which
        // ticks with timeGetTime (a replay's frame clock is always 16 ms or more along).
        const DWORD waited = timeGetTime() - counters.LastPresentEnd;
        // If 4 ms have passed since the last present ended, the remaining 6 ms are slept as
        // 6,000,000 ns; from 10 ms on there is no sleep.
        if (waited < 10)
            platform::SleepUntil(platform::MonotonicNanoseconds() + std::int64_t(10 - waited) * 1'000'000);
        DDObject->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
    }
    if (DeviceSettings.FullScreen) {
        Retry([&] { return Primary->Flip(nullptr, DDFLIP_WAIT); });
    } else {
        // Blt takes a non-const rectangle, so it gets a copy.
        RECT dest = destRect;
        Retry([&] { return Primary->Blt(&dest, BackBuffer.Get(), nullptr, DDBLT_WAIT, nullptr); });
    }
    // Taken after the flip or blit, so the next frame's 10 ms are counted from the end of this
    // one.
    counters.LastPresentEnd = timeGetTime();
}
