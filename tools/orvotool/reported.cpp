// One kind of error out of every command: the libraries' own exceptions become ToolErrors;
// and the options every command shares.
#include "commands.h"

#include "files/image.h"

#include <CLI/CLI.hpp>

#include <filesystem>

namespace orvotool {

void Reported(const std::function<void()>& work)
{
    try {
        work();
    } catch (const orvo_image::ImageError& error) {
        throw ToolError(error.what());
    } catch (const std::filesystem::filesystem_error& error) {
        throw ToolError(error.path1().string() + ": " + error.code().message());
    }
}

void AddForceFlag(CLI::App* command, bool& force)
{
    command->add_flag("--force", force,
                      "replace existing files that differ from what orvotool last wrote there (without it they are "
                      "kept, each named in a line, and orvotool ends with exit status 2)");
}

void MakeFolderFor(const std::string& output)
{
    std::filesystem::path folder = std::filesystem::path(output).parent_path();
    if (folder.empty())
        return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error))
        throw ToolError(output + ": the folder " + folder.string() + " cannot be made");
}

} // namespace orvotool
