// The world system's frame cycle and its archive image slots.
#include "world/OvMain.h"

#include "app/MainUnit.h"
#include "platform/rtl/binary_file.h"

std::int32_t ViewX = 1600;
std::int32_t ViewY = 1400;
POINT CursorPos{};
std::int32_t FrameCount = 0;
std::int32_t PlayerSlot = 0;

TMainSystem::TMainSystem()
{
    InitWorld();
}

TMainSystem::~TMainSystem()
{
    ReleaseWorld();
}

void TMainSystem::InitWorld()
{
    SetViewRect({0, 0, 800, 600});
    // A missing archive leaves every image slot empty; the world runs without images.
    LoadArchive("Byul", 1, 0, kImageSlotCount);
}

void TMainSystem::ReleaseWorld()
{
    FreeImages(0, kImageSlotCount - 1);
}

void TMainSystem::RunFrame()
{
    DrawScene(true, false);
    ShowFrame();
}

void TMainSystem::DrawScene(bool, bool show)
{
    DrawBackground();
    if (show)
        ShowFrame();
}

void TMainSystem::DrawBackground()
{
    if (!Display || !Display->BackBuffer || !Display->Aux[1])
        return;
    Display->Retry([] { return Display->BackBuffer->Blt(nullptr, Display->Aux[1].Get(), nullptr, 0, nullptr); });
}

void TMainSystem::ShowFrame()
{
    if (!Display)
        return;
    if (DisplaySettings.FullScreen) {
        Display->Present(ViewRect);
    } else {
        POINT origin{Basic->Left() + 4, Basic->Top() + 24};
        Display->Present({origin.x, origin.y, origin.x + 800, origin.y + 600});
    }
}

TTileData* TMainSystem::GetImage(std::uint8_t group, std::uint8_t index) const
{
    const std::uint8_t slot = ImageObjectSlot(group, index);
    return slot < kImageSlotCount ? Images[slot].get() : nullptr;
}

bool TMainSystem::LoadArchive(const std::string& name, std::int32_t first, std::uint8_t base, std::int32_t count)
{
    TBinaryFile file;
    if (!file.Open(Application.ExeDir() + WithDefaultExtension(name, ".Dat")))
        return false;
    // A 5-6-5 display takes the stored pixels as they are; every other format gets 5-5-5.
    const bool keepAsStored = Display && Display->PixelCode == 2;
    ReadArchiveEntries(file, first, base, count, keepAsStored, Images);
    return true;
}

void TMainSystem::FreeImages(std::uint8_t first, std::uint8_t last)
{
    for (int slot = first; slot <= last && slot < kImageSlotCount; ++slot)
        Images[slot].reset();
}
