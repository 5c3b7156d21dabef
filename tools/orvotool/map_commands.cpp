// The `map` commands: the maps to and from everyday formats.
#include "commands.h"
#include "tiled_map.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>

namespace orvotool {

void AddMapCommands(CLI::App& app)
{
    CLI::App* group = app.add_subcommand("map", "the maps");
    group->require_subcommand(1);

    struct Paths {
        std::string Input, Output;
        std::string Format = "csv";
    };
    auto exportPaths = std::make_shared<Paths>();
    CLI::App* exporter = group->add_subcommand(
        "export", "a map file as a Tiled map (TMX), with the tilesets it is painted from beside it");
    exporter->add_option("MAP", exportPaths->Input, "the map file (.HMp)")->required();
    exporter->add_option("OUT", exportPaths->Output, "the Tiled map to write (.tmx)")->required();
    exporter->add_option("--data", exportPaths->Format, "how layer data is written: csv, base64, zlib, gzip or zstd")
        ->check(CLI::IsMember({"csv", "base64", "zlib", "gzip", "zstd"}))
        ->capture_default_str();
    exporter->callback([exportPaths] {
        LayerFormat format = LayerFormat::Csv;
        ParseLayerFormat(exportPaths->Format, format);
        ExportMap(exportPaths->Input, exportPaths->Output, format);
    });

    auto importPaths = std::make_shared<Paths>();
    CLI::App* importer = group->add_subcommand("import", "a Tiled map (TMX or JSON) as a map file");
    importer->add_option("IN", importPaths->Input, "the Tiled map (.tmx or .tmj)")->required();
    importer->add_option("OUT", importPaths->Output, "the map file to write (.HMp)")->required();
    importer->callback([importPaths] {
        std::vector<std::string> warnings;
        const auto warn = [&] {
            for (const std::string& warning : warnings)
                std::fprintf(stderr, "orvotool: warning: %s\n", warning.c_str());
        };
        // The warnings often explain a refusal, so they come before its line.
        try {
            ImportMap(importPaths->Input, importPaths->Output, warnings);
        } catch (const ToolError&) {
            warn();
            throw;
        }
        warn();
    });
}

} // namespace orvotool
