// The surface canvas' device-context rules.
#include "display/DDCanvas.h"
#include "platform/ddraw/ddraw_testing.h"
#include "platform/win/sysutils.h"

#include <gtest/gtest.h>

namespace {

// Forwards to a real surface and counts the device contexts it hands out and takes back.
class CountingSurface : public RefCounted<IDirectDrawSurface7> {
  public:
    explicit CountingSurface(IDirectDrawSurface7* inner) : inner_(inner) {}
    // Requests are counted before they are passed on, so a GetDC that fails counts too.
    int gets = 0, releases = 0;

    // What the inner surface hands out here is its own pointer, not this wrapper; contexts taken
    // through it go uncounted.
    HRESULT QueryInterface(REFIID riid, void** object) override { return inner_->QueryInterface(riid, object); }
    HRESULT GetAttachedSurface(DDSCAPS2* c, IDirectDrawSurface7** s) override
    {
        return inner_->GetAttachedSurface(c, s);
    }
    HRESULT SetClipper(IDirectDrawClipper* c) override { return inner_->SetClipper(c); }
    HRESULT GetClipper(IDirectDrawClipper** c) override { return inner_->GetClipper(c); }
    HRESULT SetPalette(IDirectDrawPalette* p) override { return inner_->SetPalette(p); }
    HRESULT GetPalette(IDirectDrawPalette** p) override { return inner_->GetPalette(p); }
    HRESULT SetColorKey(DWORD f, DDCOLORKEY* k) override { return inner_->SetColorKey(f, k); }
    HRESULT GetColorKey(DWORD f, DDCOLORKEY* k) override { return inner_->GetColorKey(f, k); }
    HRESULT GetPixelFormat(DDPIXELFORMAT* f) override { return inner_->GetPixelFormat(f); }
    HRESULT GetSurfaceDesc(DDSURFACEDESC2* d) override { return inner_->GetSurfaceDesc(d); }
    HRESULT GetDC(HDC* dc) override
    {
        ++gets;
        return inner_->GetDC(dc);
    }
    HRESULT ReleaseDC(HDC dc) override
    {
        ++releases;
        return inner_->ReleaseDC(dc);
    }
    HRESULT Lock(RECT* r, DDSURFACEDESC2* d, DWORD f, HANDLE e) override { return inner_->Lock(r, d, f, e); }
    HRESULT Unlock(RECT* r) override { return inner_->Unlock(r); }
    HRESULT Restore() override { return inner_->Restore(); }
    HRESULT IsLost() override { return inner_->IsLost(); }
    HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface7* s, RECT* r, DWORD f) override
    {
        return inner_->BltFast(x, y, s, r, f);
    }
    HRESULT Blt(RECT* d, IDirectDrawSurface7* s, RECT* r, DWORD f, DDBLTFX* fx) override
    {
        return inner_->Blt(d, s, r, f, fx);
    }
    HRESULT Flip(IDirectDrawSurface7* t, DWORD f) override { return inner_->Flip(t, f); }
    HRESULT GetDDInterface(void** dd) override { return inner_->GetDDInterface(dd); }

  private:
    ComPtr<IDirectDrawSurface7> inner_;
};

// The tests draw through counting and check the surface through real, so their own checks do not
// disturb the counts. Both stand for one 64 x 32 off-screen surface.
class CanvasTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        IDirectDraw7* dd = nullptr;
        ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr), DD_OK);
        directDraw = ComPtr<IDirectDraw7>::Adopt(dd);
        DDSURFACEDESC2 desc{};
        // dwFlags names the fields that are filled in; without DDSD_PIXELFORMAT the pixel format
        // is left to DirectDraw.
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = 64;
        desc.dwHeight = 32;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        IDirectDrawSurface7* s = nullptr;
        ASSERT_EQ(directDraw->CreateSurface(&desc, &s, nullptr), DD_OK);
        real = ComPtr<IDirectDrawSurface7>::Adopt(s);
        counting = ComPtr<CountingSurface>::Adopt(new CountingSurface(real.Get()));
    }

    ComPtr<IDirectDraw7> directDraw;
    ComPtr<IDirectDrawSurface7> real;
    ComPtr<CountingSurface> counting;
};

} // namespace

TEST(DDCanvas, RefusesAMissingSurface)
{
    try {
        TDDCanvas canvas(nullptr);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Cannot create canvas for NIL surface");
    }
}

TEST_F(CanvasTest, AttributesAloneTakeNoContext)
{
    {
        // The inner scope ends the canvas before the counts are read, so a release made by its
        // destructor would be seen too.
        TDDCanvas canvas(counting.Get());
        canvas.Font.Name = "Default";
        canvas.Font.Size = 12;
        canvas.Pen.Color = RGB(0, 255, 100);
        // Handle() only reports the context and takes none. ReleaseHandle() with none taken must
        // not reach the surface.
        EXPECT_EQ(canvas.Handle(), nullptr);
        canvas.ReleaseHandle();
    }
    EXPECT_EQ(counting->gets, 0);
    EXPECT_EQ(counting->releases, 0);
}

TEST_F(CanvasTest, DrawingTakesOneContextAndReleasingGivesItBackOnce)
{
    TDDCanvas canvas(counting.Get());
    canvas.TextOut(0, 0, "12.34");
    // The first TextOut took the context and this one reuses it, hence one get for two drawings.
    canvas.TextOut(0, 10, "56.78");
    EXPECT_EQ(counting->gets, 1);
    EXPECT_NE(canvas.Handle(), nullptr);
    canvas.ReleaseHandle();
    // The second release finds no context and must leave the surface alone; passed on, it would
    // make the count 2.
    canvas.ReleaseHandle();
    EXPECT_EQ(counting->releases, 1);
    EXPECT_EQ(canvas.Handle(), nullptr);

    canvas.TextOut(0, 0, "again");
    EXPECT_EQ(counting->gets, 2) << "a fresh context after ReleaseHandle";
}

TEST_F(CanvasTest, TheDestructorGivesTheContextBack)
{
    {
        TDDCanvas canvas(counting.Get());
        canvas.TextOut(0, 0, "x");
    }
    EXPECT_EQ(counting->releases, 1);
    DDSURFACEDESC2 desc{};
    // Locked through real: DirectDraw does not lock a surface while a device context is out on it,
    // so success shows that the release reached the surface itself.
    EXPECT_EQ(real->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK) << "no context is left on the surface";
    real->Unlock(nullptr);
}

TEST_F(CanvasTest, ALostSurfaceDoesNotAllowDrawing)
{
    // The surface is lost before the canvas asks for its first context. Making a canvas on a lost
    // surface must not throw, so that step stands outside the try block; the failure is expected
    // from TextOut, the first call to need a context.
    platform::ddraw_testing::LoseSurfaces(directDraw.Get());
    TDDCanvas canvas(counting.Get());
    try {
        canvas.TextOut(0, 0, "12.34");
        FAIL() << "no exception";
    } catch (const EInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "Canvas does not allow drawing");
    }
    // The failed attempt must leave no handle, so the destructor has nothing to give back.
    EXPECT_EQ(canvas.Handle(), nullptr);
}
