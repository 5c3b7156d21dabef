// Sheet pictures through the platform's bitmap loader: what it takes is what the game shows.
#include "sheets_pictures.h"

#include "catalogue/DataFiles.h"
#include "commands.h"
#include "platform/gdi/bitmap_loader.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/resources.h"

#include <cctype>
#include <memory>

namespace orvotool {

namespace {

std::string Upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

struct BitmapDeleter {
    void operator()(void* bitmap) const { DeleteObject(static_cast<HGDIOBJ>(bitmap)); }
};
using BitmapHandle = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

// The bitmap's pixels top row first, with its whole colour table when it has one.
SheetPicture Decoded(BitmapHandle bitmap, const std::string& origin)
{
    if (!bitmap)
        throw ToolError(origin + ": " + platform::LastBitmapRefusal());
    const GdiObject* dib = platform::gdi::LiveBitmap(bitmap.get());
    BITMAP facts{};
    if (!dib || GetObjectA(bitmap.get(), sizeof(facts), &facts) == 0)
        throw ToolError(origin + ": the bitmap could not be read");
    if (facts.bmBitsPixel != 8 && facts.bmBitsPixel != 24)
        throw ToolError(origin + ": a " + std::to_string(facts.bmBitsPixel) +
                        "-bit bitmap; the pictures are 8-bit with a colour table, or 24-bit");
    SheetPicture picture;
    picture.trueColour = facts.bmBitsPixel == 24;
    if (picture.trueColour)
        picture.colour = orvo_image::RgbaImage(dib->width, dib->height);
    else
        picture.indexed = orvo_image::IndexedImage(dib->width, dib->height);
    picture.indexed.palette = dib->palette;
    // DIB rows are stored bottom-up; 24-bit pixels blue first.
    for (int y = 0; y < dib->height; ++y) {
        const std::uint8_t* row = dib->pixels.data() + std::size_t(dib->height - 1 - y) * std::size_t(dib->stride);
        if (!picture.trueColour) {
            std::copy(row, row + dib->width, &picture.indexed.At(0, y));
            continue;
        }
        for (int x = 0; x < dib->width; ++x, row += 3)
            picture.colour.At(x, y) = {row[2], row[1], row[0], 255};
    }
    return picture;
}

} // namespace

std::vector<SheetSlot> SheetSlots()
{
    std::vector<SheetSlot> slots;
    for (const data_files::TPicture& picture : data_files::Pictures())
        slots.push_back({Upper(picture.Name), picture.TileSheet});
    return slots;
}

int SheetWidth()
{
    return data_files::kPictureWidth;
}

int SheetHeight()
{
    return data_files::kPictureHeight;
}

SheetPicture DecodeSheetFile(const std::vector<std::uint8_t>& bytes, const std::string& origin)
{
    return Decoded(BitmapHandle(platform::LoadBitmapFromMemory(bytes.data(), bytes.size(), 0, 0)), origin);
}

SheetPicture BuiltInSheet(const std::string& name)
{
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, name.c_str(), RT_BITMAP);
    const void* data = resource ? LockResource(LoadResource(module, resource)) : nullptr;
    const DWORD size = resource ? SizeofResource(module, resource) : 0;
    if (!data || size == 0)
        throw ToolError(name + ": no such bitmap is built into the program");
    return Decoded(BitmapHandle(platform::LoadBitmapFromResourceBytes(data, size, 0, 0)),
                   name + " (built-in resource)");
}

} // namespace orvotool
