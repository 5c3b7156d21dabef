// One kind of error out of every command: the libraries' own exceptions become ToolErrors.
#include "commands.h"

#include "image/image.h"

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

} // namespace orvotool
