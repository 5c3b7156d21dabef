// The command groups of orvotool, each in its own file, and the one error they report.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace CLI {
class App;
}

namespace orvotool {

// A failure a person can act on: the message names the file and what is wrong with it.
class ToolError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Runs `work`, turning the picture module's and the file system's errors into ToolErrors.
void Reported(const std::function<void()>& work);

// Makes the folder `output` goes into, as a person naming a new file in a new folder expects;
// a ToolError when it cannot be made.
void MakeFolderFor(const std::string& output);

// `map export`, `map import`.
void AddMapCommands(CLI::App& app);
// `sheets export`, `sheets import`.
void AddSheetCommands(CLI::App& app);
// `archive export`, `archive import`.
void AddArchiveCommands(CLI::App& app);
// `play`: a Tiled map kept imported into a data folder while the game plays it.
void AddPlayCommand(CLI::App& app);

} // namespace orvotool
