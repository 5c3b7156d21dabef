// The `sheets` commands: the tile sheets to and from everyday formats.
#include "commands.h"
#include "sheets_convert.h"
#include "sheets_tilesets.h"
#include "tiled_tilesets.h"
#include "written_files.h"

#include <CLI/CLI.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace orvotool {

namespace {

// Filled by the command line before Export runs. An empty `from` means that --from was not given,
// and the built-in pictures are used.
struct ExportArgs {
    std::string out, from;
    bool force = false;
};

// A keyDistance of 0 takes no near-black pixels as the key. `out` is both where the bitmaps go and
// where the ones being replaced are looked for.
struct ImportArgs {
    std::string in, out;
    int keyDistance = 0;
    bool force = false;
};

void Export(const ExportArgs& args)
{
    // LoadSheets tells the two sources apart by whether there is a value, so an empty string must
    // become nullopt: as a path it would be refused as no folder.
    const std::vector<SheetPicture> sheets =
        LoadSheets(args.from.empty() ? std::nullopt : std::optional<std::filesystem::path>(args.from));
    FolderWriter writer(args.out, args.force);
    std::vector<OutputFile> files = SheetPngFiles(sheets);
    // SheetPngFiles returns one file for each sheet in the same order, so index i names the same
    // sheet in both.
    for (std::size_t i = 0; i < files.size(); ++i)
        writer.Add(std::move(files[i]), SheetPngTiles(sheets[i]));
    // Beside the sheets, the Tiled tilesets cut from them, which exported maps refer to.
    std::array<orvo_image::RgbaImage, 8> tileSheets;
    // `next` counts tile sheets only, so a sheet of another kind leaves no gap in the array; the
    // size test keeps a ninth from running past its end.
    std::size_t next = 0;
    for (const SheetPicture& sheet : sheets)
        if (sheet.tileSheet && next < tileSheets.size())
            tileSheets[next++] = SheetColours(sheet);
    AddTiledTilesets(writer, tileSheets);
    const std::vector<KeptFile> kept = writer.Commit();
    std::printf("%zu sheets and their Tiled tilesets written to %s\n", sheets.size(), args.out.c_str());
    ReportKept(kept);
}

void Import(const ImportArgs& args)
{
    std::vector<SheetImport> report;
    SheetImportOptions options;
    options.keyDistance = args.keyDistance;
    // When INDIR holds tileset pictures only, they are pasted over the bitmaps already in OUTDIR,
    // or over the built-in ones where it has none.
    options.replaced = args.out;
    // Every picture is read and converted before the writer is made, so a bad one throws with no
    // bitmap written.
    const std::vector<OutputFile> files = SheetBmpFiles(args.in, &report, options);
    FolderWriter writer(args.out, args.force);
    for (const OutputFile& file : files) {
        // Files and report entries are matched by name, not index, as the report also holds sheets
        // for which no file was made. The hashes are stored with the file for a later import to
        // compare.
        std::vector<std::uint64_t> madeFrom;
        for (const SheetImport& sheet : report)
            if (file.name == sheet.name + ".BMP")
                madeFrom = sheet.madeFrom;
        writer.Add(file, std::move(madeFrom));
    }
    const std::vector<KeptFile> kept = writer.Commit();
    // A sheet's own lines are printed even when no bitmap came of it; the lines on its format only
    // when one did.
    for (const SheetImport& sheet : report) {
        for (const std::string& line : sheet.lines)
            std::printf("%s\n", line.c_str());
        if (!sheet.written)
            continue;
        // The count leaves out entry 0, so a table of 256 entries is reported as 255 colours.
        if (sheet.trueColour)
            std::printf("%s: true colour, written as a 24-bit bitmap\n", sheet.name.c_str());
        else if (sheet.quantised)
            std::printf("%s: quantised to %d colours (entry 0 kept for the colour key)\n", sheet.name.c_str(),
                        sheet.colours - 1);
    }
    // Kept files were not replaced: nine files with two kept are reported as seven written.
    std::printf("%zu sheets written to %s\n", files.size() - kept.size(), args.out.c_str());
    ReportKept(kept);
}

} // namespace

void AddSheetCommands(CLI::App& app)
{
    CLI::App* group = app.add_subcommand("sheets", "the tile sheets");
    // CommandLineProblem reads this minimum to tell that a command word is missing or wrong, and
    // then lists the choices.
    group->require_subcommand(1);

    // Shared with the callback, which reads the fields after this function has returned.
    auto exportArgs = std::make_shared<ExportArgs>();
    CLI::App* exportCommand = group->add_subcommand(
        "export", "writes the eight tile sheets PAROLA1 ... PAROLA8 and AUX1 as PNG pictures into OUTDIR, with the "
                  "Tiled tilesets cut from them");
    exportCommand->add_option("OUTDIR", exportArgs->out, "folder for the PNG pictures")->required();
    exportCommand->add_option("--from", exportArgs->from,
                              "data folder holding PAROLA1.BMP ... AUX1.BMP, in any letter case (default: the "
                              "pictures built into the game)");
    AddForceFlag(exportCommand, exportArgs->force);
    SetCommandWork(exportCommand, [exportArgs] { Export(*exportArgs); });

    auto importArgs = std::make_shared<ImportArgs>();
    CLI::App* importCommand = group->add_subcommand(
        "import", "makes the game's 8-bit bitmaps PAROLA1.BMP ... AUX1.BMP in OUTDIR from the sheets' PNG pictures "
                  "in INDIR, the tileset pictures map export writes, or both (an edited tile of a tileset picture "
                  "goes into its sheet, and wins over the same tile edited in the sheet's picture)");
    importCommand
        ->add_option("INDIR", importArgs->in,
                     "folder holding PAROLA1.png ... AUX1.png (any letter case), tileset pictures "
                     "(tiles-0-49.png ...), or both")
        ->required();
    importCommand->add_option("OUTDIR", importArgs->out, "folder for the bitmaps")->required();
    // A value outside 0 to 255 is a parse error, so Import never sees one. The bounds are those of
    // a colour component.
    importCommand
        ->add_option("--key-distance", importArgs->keyDistance,
                     "visible colours whose largest component is at most this become the colour key, as black is "
                     "(for the near-black a lossy save such as JPEG leaves around the key)")
        ->check(CLI::Range(0, 255))
        ->capture_default_str();
    AddForceFlag(importCommand, importArgs->force);
    SetCommandWork(importCommand, [importArgs] { Import(*importArgs); });
}

} // namespace orvotool
