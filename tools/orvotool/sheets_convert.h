// The sheets to PNG and back: the pictures the game loads, the files a person edits.
#pragma once

#include "files/image.h"
#include "sheets_pictures.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvotool {

// A file to write into an output folder; nothing is written until every one is ready.
struct OutputFile {
    std::filesystem::path name;
    std::vector<std::uint8_t> bytes;
};

// The nine pictures, from `NAME.BMP` (or `NAME.DAT`) files in `from`, in any letter case as
// the game finds them, or else from the built-in resources. Throws ToolError for a missing or
// unreadable bitmap or one of the wrong size.
std::vector<SheetPicture> LoadSheets(const std::optional<std::filesystem::path>& from);

// A sheet's pixels in true colour, every one opaque.
orvo_image::RgbaImage SheetColours(const SheetPicture& sheet);

// `NAME.png` for each: an 8-bit picture with the bitmap's own table and indices, a 24-bit one
// in true colour.
std::vector<OutputFile> SheetPngFiles(const std::vector<SheetPicture>& sheets);
// The hashes of the catalogue tiles on each tile sheet, as the record keeps them beside the
// PNGs (empty for the auxiliary picture).
std::vector<std::uint64_t> SheetPngTiles(const SheetPicture& sheet);

// What became of one picture on its way to a bitmap.
struct SheetImport {
    std::string name;
    bool quantised = false;
    bool trueColour = false;
    int colours = 0;                // entries of the bitmap's colour table
    int pastedTiles = 0;            // tiles taken from tileset pictures
    bool written = false;           // false: no picture changes this sheet, whose bitmap is left as it is
    std::vector<std::string> lines; // what went where, and warnings on the pictures
    // For a tile sheet, the hash of what each of its tiles was made from (SheetTileHashes):
    // the record keeps it beside the bitmap for the next import.
    std::vector<std::uint64_t> madeFrom;
};

struct SheetImportOptions {
    // Visible colours at most this far from black (their largest component) become the key.
    int keyDistance = 0;
    // Where a sheet comes from when the input folder holds tileset pictures but no sheets:
    // the bitmap in this folder (the one being replaced; its record says what an earlier
    // import made it from), else the built-in one.
    std::optional<std::filesystem::path> replaced;
};

// Makes the `NAME.BMP` files from `in`: 8-bit for the tile sheets (as they are, or quantised),
// for the auxiliary picture 8-bit from an indexed PNG and 24-bit from a true-colour one.
// `in` holds the sheets' pictures `NAME.png` (any letter case), the tileset pictures map
// export writes (`tiles-0-49.png` ...), or both: every tile edited in a tileset picture goes
// into its sheet. With tileset pictures only, just the sheets they change are made. Throws
// ToolError for a missing or unreadable picture or one of the wrong size, before anything is
// written.
std::vector<OutputFile> SheetBmpFiles(const std::filesystem::path& in, std::vector<SheetImport>* report = nullptr,
                                      const SheetImportOptions& options = {});

// Writes the files into `folder` (made if missing), each under its name only when complete.
void WriteOutputFiles(const std::filesystem::path& folder, const std::vector<OutputFile>& files);

} // namespace orvotool
