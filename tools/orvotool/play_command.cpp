// `orvotool play TOWN.tmx DIR`: imports the map into DIR and again at every save, until stopped.
#include "play_command.h"

#include "commands.h"
#include "tiled_map.h"

#include "catalogue/DataFiles.h"
#include "platform/rtl/data_folder.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

namespace orvotool {
namespace {

// Reads in binary so that the bytes reach the parser unchanged. It serves the map and its tilesets
// alike, so a missing tileset ends in the same ToolError as a missing map.
std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw ToolError(path.string() + ": cannot be opened");
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

MapImportWatch::MapImportWatch(std::filesystem::path tiledMap, const std::filesystem::path& folder)
    : tiledMap_(std::move(tiledMap))
{
    // The error_code form returns false where the other would throw, so a folder that cannot be
    // examined also ends in the ToolError below.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        throw ToolError(folder.string() + ": no such folder (the game's --data folder)");
    const std::string name = data_files::MapFile();
    // The game finds its map whatever the letter case; a second spelling beside the first
    // would be one it never reads.
    const std::string found = platform::FindFileInFolder(folder.string(), name);
    output_ = found.empty() ? folder / name : std::filesystem::path(found);
    watched_ = {tiledMap_.string()};
    WatchFilesOfTheMap();
}

void MapImportWatch::WatchFilesOfTheMap()
{
    // The tileset files the map names, read as the import reads them; a map that cannot be
    // read now keeps the files of the last one that could, and itself.
    std::set<std::string> files = {tiledMap_.string()};
    try {
        const std::filesystem::path folder = tiledMap_.parent_path();
        // The name goes into the set before the file is read. A tileset that is missing or
        // unreadable is therefore still watched, and its arrival can start the next import.
        const TilesetSource tilesets = [&](const std::string& source) {
            files.insert((folder / source).string());
            return ReadWhole(folder / source);
        };
        // Warnings of this parse are dropped, since ImportNow prints those of the import itself.
        std::vector<std::string> ignored;
        // The parsed map is thrown away; what counts is which files the callback was asked for.
        Reported([&] { ParseTiledMap(ReadWhole(tiledMap_), tiledMap_.string(), tilesets, MapLayerNames(), ignored); });
        // A full read replaces the list, so a tileset the map no longer names stops being watched.
        watched_.assign(files.begin(), files.end());
    } catch (const std::exception&) {
        // A failed read only adds. With a.tmx and t1.tsx watched, a parse that fails after naming
        // t2.tsx leaves all three watched.
        for (const std::string& file : files)
            if (std::find(watched_.begin(), watched_.end(), file) == watched_.end())
                watched_.push_back(file);
    }
    std::vector<platform::TFileWatch::TLocate> locators;
    // Each locator captures its own copy of the name, because it outlives the loop's reference.
    for (const std::string& file : watched_)
        locators.push_back([file] { return file; });
    watch_ = std::make_unique<platform::TFileWatch>(std::move(locators));
}

std::vector<std::string> MapImportWatch::ImportNow()
{
    // Both vectors stand outside the try, so warnings gathered before a failure are still printed
    // with it.
    std::vector<std::string> lines;
    std::vector<std::string> warnings;
    try {
        Reported([&] { ImportMap(tiledMap_, output_, warnings); });
        for (const std::string& warning : warnings)
            lines.push_back("warning: " + warning);
        lines.push_back(tiledMap_.string() + ": imported into " + output_.string());
    } catch (const ToolError& failure) {
        for (const std::string& warning : warnings)
            lines.push_back("warning: " + warning);
        lines.push_back(std::string(failure.what()) + "; " + output_.string() + " is kept as it was");
    }
    // This runs after a failed import too, so that saving a repaired map or tileset is noticed.
    WatchFilesOfTheMap();
    return lines;
}

std::vector<std::string> MapImportWatch::Look()
{
    // Which file changed does not matter: however many Poll names, one import follows.
    if (watch_->Poll().empty())
        return {};
    return ImportNow();
}

void AddPlayCommand(CLI::App& app)
{
    struct Paths {
        std::string Map, Folder;
    };
    // The options are bound to these fields now but the work runs during parsing, after this
    // function has returned, so the callback shares ownership.
    auto paths = std::make_shared<Paths>();
    CLI::App* play = app.add_subcommand(
        "play", "keeps DIR's map imported from a Tiled map while the game plays it (OrvoNew --data DIR --watch): "
                "imports at once and at every save of the map or its tilesets, until stopped with Ctrl+C");
    play->add_option("MAP", paths->Map, "the Tiled map (.tmx or .tmj)")->required();
    play->add_option("DIR", paths->Folder, "the game's data folder; its Parola.HMp is written")->required();
    SetCommandWork(play, [paths] {
        // A DIR that is no folder throws here, before anything is imported or watched.
        MapImportWatch watch(paths->Map, paths->Folder);
        auto print = [](const std::vector<std::string>& lines) {
            for (const std::string& line : lines)
                std::fprintf(stderr, "orvotool: %s\n", line.c_str());
        };
        print(watch.ImportNow());
        std::fprintf(stderr, "orvotool: watching %s for saves (Ctrl+C stops)\n", paths->Map.c_str());
        const auto step = std::chrono::duration<double, std::milli>(platform::TFileWatch::kPollMilliseconds);
        // The loop has no way out of its own. A ToolError from an import becomes a printed line
        // and watching goes on; another kind of exception would end the command.
        for (;;) {
            std::this_thread::sleep_for(step);
            print(watch.Look());
        }
    });
}

} // namespace orvotool
