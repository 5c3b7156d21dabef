// Sheet pictures through the game's own bitmap reader: what it takes is what the game shows.
#include "sheets_pictures.h"

#include "catalogue/DataFiles.h"
#include "commands.h"
#include "files/bmp_reader.h"
#include "platform/win/resources.h"

#include <cctype>
#include <span>

namespace orvotool {

namespace {

// Takes each byte through unsigned char, because toupper is undefined for the negative values a
// plain char may hold.
std::string Upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The bitmap's pixels top row first, with its whole colour table when it has one.
SheetPicture Decoded(const orvo_image::DecodedBmp& bitmap, const std::string& origin)
{
    // A refused bitmap ends here with the reader's own reason after `origin`, so the code below
    // can rely on the size, table and rows.
    if (!bitmap)
        throw ToolError(origin + ": " + bitmap.refusal);
    if (bitmap.bitCount != 8 && bitmap.bitCount != 24)
        throw ToolError(origin + ": a " + std::to_string(bitmap.bitCount) +
                        "-bit bitmap; the pictures are 8-bit with a colour table, or 24-bit");
    SheetPicture picture;
    picture.trueColour = bitmap.bitCount == 24;
    // Just one of the two images gets its size; the other stays empty, which is why Width() and
    // Height() choose by trueColour.
    if (picture.trueColour)
        picture.colour = orvo_image::RgbaImage(bitmap.width, bitmap.height);
    else
        picture.indexed = orvo_image::IndexedImage(bitmap.width, bitmap.height);
    picture.indexed.palette = bitmap.palette;
    // 24-bit pixels are stored blue first.
    for (int y = 0; y < bitmap.height; ++y) {
        const std::uint8_t* row = bitmap.Row(y);
        if (!picture.trueColour) {
            // Copies a whole row of indices at once, which relies on the pixels of a row lying
            // side by side in the image.
            std::copy(row, row + bitmap.width, &picture.indexed.At(0, y));
            continue;
        }
        for (int x = 0; x < bitmap.width; ++x, row += 3)
            picture.colour.At(x, y) = {row[2], row[1], row[0], 255};
    }
    // The name and tileSheet still hold their defaults: neither DecodeSheetFile nor BuiltInSheet
    // sets them, so a caller that needs them must.
    return picture;
}

} // namespace

std::vector<SheetSlot> SheetSlots()
{
    // The order matters: PasteTilesetPictures takes the name of sheet n from slot n - 1.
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
    return Decoded(orvo_image::DecodeBmp(bytes), origin);
}

SheetPicture BuiltInSheet(const std::string& name)
{
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, name.c_str(), RT_BITMAP);
    // A resource that is not found gives null data and size 0, and both end in the error below.
    // The locked bytes belong to the module and are not freed here.
    const void* data = resource ? LockResource(LoadResource(module, resource)) : nullptr;
    const DWORD size = resource ? SizeofResource(module, resource) : 0;
    if (!data || size == 0)
        throw ToolError(name + ": no such bitmap is built into the program");
    // A bitmap resource starts at the info header, without the file header of a .BMP file, so it
    // needs its own decoding call.
    return Decoded(orvo_image::DecodeBmpResource(std::span(static_cast<const std::uint8_t*>(data), size)),
                   name + " (built-in resource)");
}

} // namespace orvotool
