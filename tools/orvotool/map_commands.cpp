// The `map` commands: the maps to and from everyday formats.
#include "commands.h"
#include "sheets_convert.h"
#include "sheets_tilesets.h"
#include "tiled_map.h"
#include "tiled_tilesets.h"
#include "written_files.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>

namespace orvotool {

namespace {

// Defines the map export and import commands and does their work. AddMapCommands binds each
// command's options to a Paths object that the command's callback shares, so the values are filled
// in by parsing and read when the work runs. Export and Import follow the same path: convert into
// a staging folder, make the output folder, then commit the staged files through a FolderWriter,
// which honours the force flag. A conversion that throws therefore leaves the output folder
// untouched.
struct Paths {
    std::string Input, Output;
    std::string Format = kLayerFormats.front().Name;
    // Used by export alone; empty means the tilesets are not replaced.
    std::string From;
    bool Force = false;
};

// A bare name such as town.tmx has an empty parent path, which stands for the current folder.
std::filesystem::path FolderOf(const std::filesystem::path& file)
{
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

// The map and its tilesets are made in a scratch folder first, then go through the writer
// that keeps the files a person edited.
void Export(const Paths& paths)
{
    LayerFormat format = LayerFormat::Csv;
    // The option's IsMember check admits only names from kLayerFormats, and the default is one of
    // them, so the name is a listed one by now.
    ParseLayerFormat(paths.Format, format);
    const std::filesystem::path output = paths.Output;
    // Declared before the writer and so destroyed after it: the staged files are still there
    // during Commit.
    const StagingFolder staging;
    ExportMap(paths.Input, staging.Path() / output.filename(), format);
    if (!paths.From.empty()) {
        // The maker's own sheets in place of the built-in ones.
        std::array<orvo_image::RgbaImage, 8> tileSheets;
        // Counts only tile sheets, so other pictures in the list leave no gap. Anything past the
        // eighth is skipped, and places not reached keep an empty image.
        std::size_t next = 0;
        for (const SheetPicture& sheet : LoadSheets(std::filesystem::path(paths.From)))
            if (sheet.tileSheet && next < tileSheets.size())
                tileSheets[next++] = SheetColours(sheet);
        WriteTiledTilesets(staging.Path(), tileSheets);
    }
    MakeFolderFor(paths.Output);
    FolderWriter writer(FolderOf(output), paths.Force);
    AddStagedFiles(writer, staging);
    ReportKept(writer.Commit());
}

void Import(const Paths& paths)
{
    const std::filesystem::path output = paths.Output;
    const StagingFolder staging;
    std::vector<std::string> warnings;
    // The warnings explain a refusal too, so they come out either way.
    const auto printWarnings = [&] {
        for (const std::string& warning : warnings)
            std::fprintf(stderr, "orvotool: warning: %s\n", warning.c_str());
    };
    try {
        ImportMap(paths.Input, staging.Path() / output.filename(), warnings);
    } catch (...) {
        // The warnings are printed before the error travels on, and the bare throw keeps its type,
        // which Reported needs to turn it into a ToolError.
        printWarnings();
        throw;
    }
    printWarnings();
    MakeFolderFor(paths.Output);
    FolderWriter writer(FolderOf(output), paths.Force);
    AddStagedFiles(writer, staging);
    ReportKept(writer.Commit());
}

} // namespace

void AddMapCommands(CLI::App& app)
{
    CLI::App* group = app.add_subcommand("map", "the maps");
    group->require_subcommand(1);

    // Shared ownership is needed because the options keep references to these fields and are
    // filled in after this function has returned; the callback's copy of the pointer keeps them
    // alive.
    auto exportPaths = std::make_shared<Paths>();
    CLI::App* exporter = group->add_subcommand(
        "export", "a map file as a Tiled map (TMX), with the tilesets it is painted from beside it");
    exporter->add_option("MAP", exportPaths->Input, "the map file (.HMp)")->required();
    exporter->add_option("OUT", exportPaths->Output, "the Tiled map to write (.tmx)")->required();
    std::vector<std::string> formats;
    formats.reserve(kLayerFormats.size());
    for (const LayerFormatNames& names : kLayerFormats)
        formats.emplace_back(names.Name);
    std::string formatList;
    // Joins the names for the help text: three names a, b and c give "a, b or c", and a single one
    // stands alone.
    for (std::size_t i = 0; i < formats.size(); ++i)
        formatList += (i == 0 ? "" : i + 1 == formats.size() ? " or " : ", ") + formats[i];
    // The default shown in the help is captured from Format at this moment, so its initial value
    // must already be set.
    exporter->add_option("--data", exportPaths->Format, "how layer data is written: " + formatList)
        ->check(CLI::IsMember(formats))
        ->capture_default_str();
    exporter->add_option("--from", exportPaths->From,
                         "cut the tilesets from the sheets PAROLA1.BMP ... PAROLA8.BMP of this data folder, in any "
                         "letter case (default: the sheets built into the game)");
    AddForceFlag(exporter, exportPaths->Force);
    SetCommandWork(exporter, [exportPaths] { Export(*exportPaths); });

    auto importPaths = std::make_shared<Paths>();
    CLI::App* importer = group->add_subcommand("import", "a Tiled map (TMX or JSON) as a map file");
    importer->add_option("IN", importPaths->Input, "the Tiled map (.tmx or .tmj)")->required();
    importer->add_option("OUT", importPaths->Output, "the map file to write (.HMp)")->required();
    AddForceFlag(importer, importPaths->Force);
    SetCommandWork(importer, [importPaths] { Import(*importPaths); });
}

} // namespace orvotool
