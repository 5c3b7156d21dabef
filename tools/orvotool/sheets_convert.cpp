// Sheet pictures between the game's bitmaps and PNG files.
#include "sheets_convert.h"

#include "commands.h"
#include "sheets_quantise.h"

#include <system_error>

namespace orvotool {

namespace {

std::string SizeText(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

// Both directions pass through here, so a sheet of another size is refused on export from a folder
// as well as on import.
void CheckSize(const std::filesystem::path& path, const char* what, int width, int height)
{
    if (width != SheetWidth() || height != SheetHeight())
        throw ToolError(path.string() + ": the " + what + " is " + SizeText(width, height) +
                        " pixels; a sheet must be " + SizeText(SheetWidth(), SheetHeight()));
}

// A true-colour picture as a 24-bit bitmap: transparent pixels show as black.
std::vector<std::uint8_t> TrueColourBitmap(orvo_image::RgbaImage picture)
{
    // The picture was passed by value, so the caller's copy keeps its alpha.
    for (orvo_image::Rgba& p : picture.pixels)
        if (p.a < kOpaqueAlpha)
            p = {0, 0, 0, 255};
    return orvo_image::EncodeBmp24(picture);
}

// Has three outcomes. A PNG without a colour table in a slot that is not a tile sheet becomes a
// 24-bit bitmap; one whose table TakenAsItIs accepts keeps it; anything else is quantised. The
// report records which one happened.
std::vector<std::uint8_t> BitmapFromPng(const std::filesystem::path& path, const SheetSlot& slot, SheetImport& report)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw ToolError(path.string() + ": missing (every sheet needs its PNG)");
    const orvo_image::RgbaImage seen = orvo_image::ReadPng(path);
    CheckSize(path, "picture", seen.width, seen.height);
    orvo_image::IndexedImage indexed;
    // The file is read a second time for its colour table, since the RGBA form above no longer
    // shows which index a pixel had.
    const bool hasTable = orvo_image::ReadIndexedPng(path, indexed);
    if (!hasTable && !slot.tileSheet) {
        report.trueColour = true;
        return TrueColourBitmap(seen);
    }
    // Without a table the indexed image has not been filled, so the order of this test matters:
    // TakenAsItIs is asked only when there is one.
    if (!hasTable || !TakenAsItIs(indexed, seen)) {
        indexed = QuantiseSheet(seen);
        report.quantised = true;
    }
    report.colours = indexed.colours;
    return orvo_image::EncodeBmp(indexed);
}

} // namespace

// Returns one picture per slot in the order of SheetSlots. With a folder given, every bitmap must
// be there; no built-in picture stands in for a missing one.
std::vector<SheetPicture> LoadSheets(const std::optional<std::filesystem::path>& from)
{
    std::error_code error;
    if (from && !std::filesystem::is_directory(*from, error))
        throw ToolError(from->string() + ": no such folder");
    std::vector<SheetPicture> sheets;
    for (const SheetSlot& slot : SheetSlots()) {
        if (!from) {
            sheets.push_back(BuiltInSheet(slot.name));
        } else {
            const std::filesystem::path path = *from / (slot.name + ".BMP");
            if (!std::filesystem::is_regular_file(path, error))
                throw ToolError(path.string() + ": missing (every sheet needs its bitmap)");
            sheets.push_back(DecodeSheetFile(orvo_image::ReadFile(path), path.string()));
            CheckSize(path, "bitmap", sheets.back().Width(), sheets.back().Height());
        }
        // Set for both sources alike, so name and role come from the slot and not from the loaded
        // picture.
        sheets.back().name = slot.name;
        sheets.back().tileSheet = slot.tileSheet;
    }
    return sheets;
}

std::vector<OutputFile> SheetPngFiles(const std::vector<SheetPicture>& sheets)
{
    std::vector<OutputFile> files;
    // Each sheet is copied on purpose, because the key is marked in the copy and the caller still
    // uses the originals afterwards.
    for (SheetPicture sheet : sheets) {
        // A tile sheet's key shows as transparent in an editor, and comes back as the key.
        if (sheet.tileSheet && sheet.trueColour) {
            // Only exact black counts as the key: 0, 0, 0 becomes transparent while 1, 0, 0 stays
            // opaque.
            for (orvo_image::Rgba& p : sheet.colour.pixels)
                if (p.r == 0 && p.g == 0 && p.b == 0)
                    p.a = 0;
        } else if (sheet.tileSheet && (sheet.indexed.palette[0] & 0xFFFFFF) == 0) {
            // Only the index is marked here, so another palette entry that is also black stays
            // opaque. If entry 0 has a different colour, nothing is made transparent.
            sheet.indexed.transparent = 0;
        }
        files.push_back({sheet.name + ".png", sheet.trueColour ? orvo_image::EncodePng(sheet.colour)
                                                               : orvo_image::EncodePng(sheet.indexed)});
    }
    return files;
}

std::vector<OutputFile> SheetBmpFiles(const std::filesystem::path& in, std::vector<SheetImport>* report)
{
    std::error_code error;
    if (!std::filesystem::is_directory(in, error))
        throw ToolError(in.string() + ": no such folder");
    std::vector<OutputFile> files;
    for (const SheetSlot& slot : SheetSlots()) {
        // Filled on every round even when the caller passed no report, since BitmapFromPng needs
        // somewhere to write its findings.
        SheetImport done{slot.name};
        files.push_back({slot.name + ".BMP", BitmapFromPng(in / (slot.name + ".png"), slot, done)});
        if (report)
            report->push_back(done);
    }
    return files;
}

void WriteOutputFiles(const std::filesystem::path& folder, const std::vector<OutputFile>& files)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // An existing folder is accepted; only a path that is still no folder after the attempt is an
    // error.
    if (!std::filesystem::is_directory(folder, error))
        throw ToolError(folder.string() + ": cannot be made as a folder");
    for (const OutputFile& file : files)
        orvo_image::WriteFileAtomically(folder / file.name, file.bytes);
}

} // namespace orvotool
