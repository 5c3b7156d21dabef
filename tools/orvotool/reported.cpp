// One path from every error of orvotool to its line and exit status: the libraries' own
// exceptions become ToolErrors, the command line's become a line with a pointer to --help;
// and the options every command shares.
#include "commands.h"

#include "files/image.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <utility>

namespace orvotool {

namespace {

void SayLine(std::string line)
{
    // One line whatever the message holds: a library's text may run over several.
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    line = "orvotool: " + line + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// The command the parse reached, the deepest one named on the command line.
const CLI::App& CommandReached(const CLI::App& app)
{
    const CLI::App* command = &app;
    while (!command->get_subcommands().empty())
        command = command->get_subcommands().front();
    return *command;
}

// "orvotool map export": how a person types the command.
std::string CommandWords(const CLI::App& command)
{
    std::string words = command.get_name();
    for (const CLI::App* up = command.get_parent(); up; up = up->get_parent())
        words = up->get_name() + " " + words;
    return words;
}

std::string CommandNames(const CLI::App& command)
{
    std::string names;
    for (const CLI::App* sub : command.get_subcommands([](const CLI::App*) { return true; }))
        names += (names.empty() ? "" : ", ") + sub->get_name();
    return names;
}

// What is wrong with the command line, in a line that says which command's --help to read.
std::string CommandLineProblem(const CLI::App& app, const CLI::ParseError& error)
{
    const CLI::App& command = CommandReached(app);
    const std::string words = CommandWords(command);
    std::string problem = error.what();
    // A command that wants one of its own commands says only that one is needed; the word
    // it was given instead is what is wrong.
    if (command.get_require_subcommand_min() > 0 && command.get_subcommands().empty()) {
        const std::vector<std::string> left = app.remaining(true);
        if (left.empty())
            problem = words + " needs a command: " + CommandNames(command);
        else if (left.front().rfind('-', 0) == 0)
            problem = "unknown option " + left.front();
        else
            problem = "'" + left.front() + "' is not a command of " + words + " (" + CommandNames(command) + ")";
    } else if (problem.size() > 1 && std::isupper(static_cast<unsigned char>(problem[0])) &&
               std::islower(static_cast<unsigned char>(problem[1]))) {
        // The library's sentences start with a capital; ours go on after "orvotool: ".
        problem[0] = char(std::tolower(static_cast<unsigned char>(problem[0])));
    }
    return problem + "; see " + words + " --help";
}

} // namespace

void Reported(const std::function<void()>& work)
{
    try {
        work();
    } catch (const orvo_image::ImageError& error) {
        throw ToolError(error.what());
    } catch (const std::filesystem::filesystem_error& error) {
        throw ToolError(error.path1().string() + ": " + error.code().message());
    } catch (const nlohmann::json::exception& error) {
        // The readers check each field they take; this is a JSON value of a kind none expected.
        throw ToolError(std::string("a JSON value of the wrong kind (") + error.what() + ")");
    }
}

void SetCommandWork(CLI::App* command, std::function<void()> work)
{
    command->callback([work = std::move(work)] { Reported(work); });
}

int RunCommandLine(CLI::App& app, int argc, const char* const* argv)
{
    try {
        app.parse(argc, argv);
        return kExitDone;
    } catch (const CLI::Success& help) {
        // --help: the help of the command it follows, on stdout.
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        SayLine(CommandLineProblem(app, error));
        return kExitBadCommandLine;
    } catch (const FilesKept& kept) {
        // Everything else is written; the kept files were each named already.
        SayLine(kept.what());
        return kExitBadCommandLine;
    } catch (const ToolError& error) {
        // One line naming the file and what is wrong; the command left no output behind.
        SayLine(error.what());
        return kExitBadInput;
    } catch (const std::exception& error) {
        // None of the readers' own, such as memory a damaged file's sizes asked for.
        SayLine(error.what());
        return kExitBadInput;
    }
}

void AddForceFlag(CLI::App* command, bool& force)
{
    command->add_flag("--force", force,
                      "replace existing files that differ from what orvotool last wrote there (without it they are "
                      "kept, each named in a line, and orvotool ends with exit status " +
                          std::to_string(kExitBadCommandLine) + ")");
}

void MakeFolderFor(const std::string& output)
{
    std::filesystem::path folder = std::filesystem::path(output).parent_path();
    // A bare file name such as "Byul.Dat" has no parent part and goes into the current folder, so
    // there is nothing to make.
    if (folder.empty())
        return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Judges the result, not the error code, so a folder that already exists is fine.
    if (!std::filesystem::is_directory(folder, error))
        throw ToolError(output + ": the folder " + folder.string() + " cannot be made");
}

} // namespace orvotool
