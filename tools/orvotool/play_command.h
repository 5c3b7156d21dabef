// `orvotool play`: a Tiled map kept imported into a game data folder while the game plays it,
// for Tiled and the game side by side.
#pragma once

#include "platform/rtl/file_watch.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orvotool {

// Imports a Tiled map into a data folder's map file, and again whenever the map or a
// tileset file it names is saved. Each import writes through a temporary file and a rename,
// so the game never reads a map half-written; a failed one leaves the last good map.
class MapImportWatch {
  public:
    // `folder` must be a folder; the map file in it is the game's map by its name, in the
    // spelling already there when there is one. A ToolError otherwise.
    MapImportWatch(std::filesystem::path tiledMap, const std::filesystem::path& folder);

    // Imports now: the lines to print, warnings first, then one line saying what came of it.
    std::vector<std::string> ImportNow();
    // One look at the files (TFileWatch's rule: a change is taken once it holds still) and
    // the lines of the import it led to; none when nothing changed.
    std::vector<std::string> Look();

    const std::filesystem::path& Output() const { return output_; }
    // The Tiled map and the tileset files it named at the last import that could read it.
    const std::vector<std::string>& Watched() const { return watched_; }

  private:
    void WatchFilesOfTheMap();

    std::filesystem::path tiledMap_;
    std::filesystem::path output_;
    std::vector<std::string> watched_;
    std::unique_ptr<platform::TFileWatch> watch_;
};

} // namespace orvotool
