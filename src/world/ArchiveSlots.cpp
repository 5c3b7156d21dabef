// The world's archive image slots: loading, lookup, freeing and the layout for the display.
#include "app/MainUnit.h"
#include "platform/rtl/binary_file.h"
#include "world/OvMain.h"

namespace {

// A 5-6-5 display takes the stored pixels as they are; every other format gets 5-5-5.
bool DisplayKeepsStoredPixels()
{
    return Display && Display->PixelCode == 2;
}

} // namespace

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
    ReadArchiveEntries(file, first, base, count, DisplayKeepsStoredPixels(), Images);
    return true;
}

void TMainSystem::FreeImages(std::uint8_t first, std::uint8_t last)
{
    for (int slot = first; slot <= last && slot < kImageSlotCount; ++slot)
        Images[slot].reset();
}

void TMainSystem::DisplayChanged()
{
    BindDrawImage();
    const bool keepAsStored = DisplayKeepsStoredPixels();
    for (std::unique_ptr<TTileData>& image : Images) {
        if (image)
            image->SetLayout(keepAsStored);
    }
}
