// The sheets to PNG and back: the pictures the game loads, the files a person edits.
#pragma once

#include "image/image.h"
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

// The nine pictures, from `NAME.BMP` files in `from` or else from the built-in resources.
// Throws ToolError for a missing or unreadable bitmap or one of the wrong size.
std::vector<SheetPicture> LoadSheets(const std::optional<std::filesystem::path>& from);

// `NAME.png` for each: an 8-bit picture with the bitmap's own table and indices, a 24-bit one
// in true colour.
std::vector<OutputFile> SheetPngFiles(const std::vector<SheetPicture>& sheets);

// What became of one PNG on its way to a bitmap.
struct SheetImport {
    std::string name;
    bool quantised = false;
    bool trueColour = false;
    int colours = 0; // entries of the bitmap's colour table
};

// Reads `NAME.png` for every picture from `in` and makes the `NAME.BMP` files: 8-bit for the
// tile sheets (as they are, or quantised), for the auxiliary picture 8-bit from an indexed
// PNG and 24-bit from a true-colour one. Throws ToolError for a missing or unreadable PNG or
// one of the wrong size, before anything is written.
std::vector<OutputFile> SheetBmpFiles(const std::filesystem::path& in, std::vector<SheetImport>* report = nullptr);

// Writes the files into `folder` (made if missing), each under its name only when complete.
void WriteOutputFiles(const std::filesystem::path& folder, const std::vector<OutputFile>& files);

} // namespace orvotool
