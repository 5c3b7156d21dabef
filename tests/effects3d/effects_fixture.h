// A display over a hidden window, the 3D effects device over it, and the message boxes it shows.
#pragma once

#include "display/GxDirectDraw.h"
#include "effects3d/UGxDx3D.h"
#include "platform/d3d/d3d_testing.h"
#include "platform/ddraw/ddraw_testing.h"
#include "platform/gdi/bitmap_loader.h"
#include "platform/gdi/gdi.h"
#include "platform/win/forms.h"
#include "platform/win/system.h"
#include "support/bmp_bytes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Gives each test a window, a display over it and, once Start() is called, the effects device over
// that display. Message boxes are caught and stored in `boxes` instead of shown, so tests can
// count and read them. LoadPicture writes a generated bitmap to a temporary file and loads it
// through the device, so it needs Start() first. TearDown takes everything down in the reverse
// order and deletes the files.
struct ShownBox {
    std::string text;
    std::string caption;
    UINT type = 0;
};

// Owns a bitmap handle made for a test.
class TestBitmap {
  public:
    explicit TestBitmap(const fixture::BmpPicture& picture)
    {
        const auto bytes = fixture::EncodeBmp(picture);
        handle_ = platform::LoadBitmapFromMemory(bytes.data(), bytes.size(), 0, 0);
    }
    ~TestBitmap()
    {
        // The handle is still null if loading gave none.
        if (handle_)
            DeleteObject(handle_);
    }
    // Two owners would delete the same handle twice.
    TestBitmap(const TestBitmap&) = delete;
    TestBitmap& operator=(const TestBitmap&) = delete;
    HBITMAP Get() const { return handle_; }

  private:
    HBITMAP handle_ = nullptr;
};

class EffectsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ResetHooks();
        // The handler captures this fixture, so TearDown has to remove it. It answers IDOK at
        // once, so no test waits for a click.
        platform::testing::SetMessageBoxHandler([this](const std::string& text, const std::string& caption, UINT type) {
            boxes.push_back({text, caption, type});
            return IDOK;
        });
        form = std::make_unique<TForm>();
        display = std::make_unique<TGxDirectDraw>(form->Handle(), true);
    }
    void TearDown() override
    {
        // The effects device goes first because it holds the display's DirectDraw object and back
        // buffer.
        effects.reset();
        if (display)
            display->ReleaseSurfaces();
        display.reset();
        form.reset();
        // Removed only after the objects are gone, so a box shown during their destruction is
        // still caught.
        platform::testing::SetMessageBoxHandler(nullptr);
        ResetHooks();
        for (const auto& path : files)
            std::filesystem::remove(path);
    }

    static void ResetHooks()
    {
        // The hooks outlive a fixture, so they are reset before and after each test; a failure
        // armed in one cannot reach the next.
        platform::ddraw_testing::ResetTestHooks();
        platform::d3d_testing::ResetTestHooks();
    }

    // 800 x 600 at 16 bits (5-6-5), without pictures unless asked for.
    static TDisplaySettings Settings(bool fullScreen, int sheetCount = 0)
    {
        TDisplaySettings s;
        s.FullScreen = fullScreen;
        s.Width = 800;
        s.Height = 600;
        s.BytesPerPixel = 2;
        s.VideoMemory = true;
        s.SheetName = "Parola";
        s.SheetCount = sheetCount;
        s.AuxName = "Aux";
        s.AuxCount = 0;
        return s;
    }

    // Sets the display up and the effects device over it, as the shell does at start.
    TGxDirect3D& Start(bool fullScreen = false, int sheetCount = 0)
    {
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function must
        // return a reference. Callers check Ready themselves.
        EXPECT_TRUE(display->Setup(Settings(fullScreen, sheetCount))) << display->ErrorText;
        effects = std::make_unique<TGxDirect3D>(form->Handle(), display->DDObject.Get(), display->BackBuffer.Get());
        return *effects;
    }

    // The picture written to a file of its own and loaded through LoadEffect.
    std::unique_ptr<TEffectTexture> LoadPicture(const fixture::BmpPicture& picture)
    {
        const auto bytes = fixture::EncodeBmp(picture);
        // The process id and the number of files so far make each name unique, so pictures loaded
        // in one test do not overwrite each other.
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() /
            ("orvo_effect_" + std::to_string(::getpid()) + "_" + std::to_string(files.size()) + ".bmp");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Noted before loading, so the file is removed even when the load fails.
        files.push_back(path);
        return effects->LoadEffect(path.string());
    }

    std::vector<ShownBox> boxes;
    std::unique_ptr<TForm> form;
    std::unique_ptr<TGxDirectDraw> display;
    // Empty until Start; tests that build a device of their own leave it so.
    std::unique_ptr<TGxDirect3D> effects;
    std::vector<std::filesystem::path> files;
};

// A picture of one colour (0x00RRGGBB) at 24 bits.
inline fixture::BmpPicture SolidPicture(int width, int height, std::uint32_t rgb)
{
    fixture::BmpPicture picture = fixture::MakePicture(width, height, 24);
    picture.pixels.assign(std::size_t(width) * std::size_t(height), rgb);
    return picture;
}
