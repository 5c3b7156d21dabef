// The `sheets` commands: the tile sheets to and from everyday formats.
#include "commands.h"
#include "sheets_convert.h"
#include "tiled_tilesets.h"

#include <CLI/CLI.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace orvotool {

namespace {

// Gives every sheet the same RGBA form for the tileset writer, whichever way it is stored. For
// indexed sheets each pixel is looked up in the palette and made opaque, entry 0 included.
orvo_image::RgbaImage AsColour(const SheetPicture& sheet)
{
    if (sheet.trueColour)
        return sheet.colour;
    orvo_image::RgbaImage out(sheet.indexed.width, sheet.indexed.height);
    for (std::size_t i = 0; i < sheet.indexed.indices.size(); ++i) {
        const std::uint32_t c = sheet.indexed.palette[sheet.indexed.indices[i]];
        // Palette values hold red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so
        // 0xFF8000 becomes 255, 128, 0. The top byte is ignored.
        out.pixels[i] = {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 255};
    }
    return out;
}

void Export(const std::string& out, const std::string& from)
{
    // An empty string means --from was not given, and LoadSheets then takes the built-in pictures.
    const std::vector<SheetPicture> sheets =
        LoadSheets(from.empty() ? std::nullopt : std::optional<std::filesystem::path>(from));
    std::vector<OutputFile> files = SheetPngFiles(sheets);
    // Comes before the tilesets because it makes the output folder or reports that it cannot.
    WriteOutputFiles(out, files);
    // Beside the sheets, the Tiled tilesets cut from them, which exported maps refer to.
    std::array<orvo_image::RgbaImage, 8> tileSheets;
    std::size_t next = 0;
    // Takes the tile sheets in slot order, so a sheet's place in the array depends on the order
    // LoadSheets returns. The bound guards the fixed array, and places left over keep a default
    // image.
    for (const SheetPicture& sheet : sheets)
        if (sheet.tileSheet && next < tileSheets.size())
            tileSheets[next++] = AsColour(sheet);
    WriteTiledTilesets(out, tileSheets);
    std::printf("%zu sheets and their Tiled tilesets written to %s\n", sheets.size(), out.c_str());
}

// All sheets are converted before any is written, so a missing or wrongly sized PNG stops the
// import with no bitmap written.
void Import(const std::string& in, const std::string& out)
{
    std::vector<SheetImport> report;
    const std::vector<OutputFile> files = SheetBmpFiles(in, &report);
    WriteOutputFiles(out, files);
    // A sheet with neither flag kept its own colour table and gets no line. The count leaves out
    // reserved entry 0, so a table of 256 is reported as 255 colours.
    for (const SheetImport& sheet : report)
        if (sheet.trueColour)
            std::printf("%s.png: true colour, written as a 24-bit bitmap\n", sheet.name.c_str());
        else if (sheet.quantised)
            std::printf("%s.png: quantised to %d colours (entry 0 kept for the colour key)\n", sheet.name.c_str(),
                        sheet.colours - 1);
    std::printf("%zu sheets written to %s\n", files.size(), out.c_str());
}

} // namespace

void AddSheetCommands(CLI::App& app)
{
    CLI::App* group = app.add_subcommand("sheets", "the tile sheets");
    group->require_subcommand(1);

    // For export, first is OUTDIR and second the optional source folder, which stays empty when
    // left out. The callback shares ownership since parsing fills the strings later.
    auto exportArgs = std::make_shared<std::pair<std::string, std::string>>();
    CLI::App* exportCommand = group->add_subcommand(
        "export", "writes the eight tile sheets PAROLA1 ... PAROLA8 and AUX1 as PNG pictures into OUTDIR");
    exportCommand->add_option("OUTDIR", exportArgs->first, "folder for the PNG pictures")->required();
    exportCommand->add_option("--from", exportArgs->second,
                              "folder holding PAROLA1.BMP ... AUX1.BMP (default: the pictures built into the game)");
    exportCommand->callback([exportArgs] { Reported([&] { Export(exportArgs->first, exportArgs->second); }); });

    auto importArgs = std::make_shared<std::pair<std::string, std::string>>();
    CLI::App* importCommand = group->add_subcommand(
        "import", "makes the game's 8-bit bitmaps PAROLA1.BMP ... AUX1.BMP in OUTDIR from the PNG pictures in INDIR");
    importCommand->add_option("INDIR", importArgs->first, "folder holding PAROLA1.png ... AUX1.png")->required();
    importCommand->add_option("OUTDIR", importArgs->second, "folder for the bitmaps")->required();
    importCommand->callback([importArgs] { Reported([&] { Import(importArgs->first, importArgs->second); }); });
}

} // namespace orvotool
