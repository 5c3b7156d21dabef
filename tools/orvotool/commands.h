// The command groups of orvotool, each in its own file, and the one error they report.
#pragma once

#include "exit_status.h"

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

// The command wrote everything but files a person edited, which it kept (each named in a line
// of its own already); orvotool ends with kExitBadCommandLine, as the command lacked --force.
class FilesKept : public std::runtime_error {
  public:
    explicit FilesKept(std::size_t count)
        : std::runtime_error(std::to_string(count) + (count == 1 ? " file" : " files") +
                             (count == 1 ? " kept; --force replaces it" : " kept; --force replaces them")),
          Count(count)
    {
    }
    std::size_t Count;
};
// Runs `work`, turning the picture module's, the file system's and the JSON reader's errors
// into ToolErrors.
void Reported(const std::function<void()>& work);

// What `command` does when given: `work`, through Reported, so that every command's errors
// reach RunCommandLine as one kind.
void SetCommandWork(CLI::App* command, std::function<void()> work);

// Parses the command line and runs the command it names; every error becomes one line on
// stderr, "orvotool: <what is wrong>", and the exit status for it (exit_status.h). A command
// line that is wrong gets a pointer to the --help of the command it was for.
int RunCommandLine(CLI::App& app, int argc, const char* const* argv);

// Makes the folder `output` goes into, as a person naming a new file in a new folder expects;
// a ToolError when it cannot be made.
void MakeFolderFor(const std::string& output);

// `--force`: files a person edited since orvotool wrote them are replaced too.
void AddForceFlag(CLI::App* command, bool& force);

// `map export`, `map import`.
void AddMapCommands(CLI::App& app);
// `sheets export`, `sheets import`.
void AddSheetCommands(CLI::App& app);
// `archive export`, `archive import`.
void AddArchiveCommands(CLI::App& app);
// `play`: a Tiled map kept imported into a data folder while the game plays it.
void AddPlayCommand(CLI::App& app);

} // namespace orvotool
