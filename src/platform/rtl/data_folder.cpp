// The data folder, the program's folder, and finding a data file in them.
#include "platform/rtl/data_folder.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// The program's own name as its loader gives it: under node the script's path (the tests run
// so, with the machine's files), in a page "./this.program", whose folder is the working one.
// /proc/self/exe would name node itself.
// clang-format off
EM_JS(int, OrvoProgramName, (char* buffer, int size), {
    return stringToUTF8(thisProgram, buffer, size);
});
// clang-format on
#endif

namespace platform {
namespace {

std::string& Folder()
{
    static std::string folder;
    return folder;
}

std::string& ProgramFolderOverride()
{
    static std::string folder;
    return folder;
}

std::string WithClosingSlash(const std::string& folder)
{
    return folder.empty() || folder.back() == '/' ? folder : folder + '/';
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool IsFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// `name` in `folder` (which ends in "/"): the exact name, else any spelling of it. Of
// several spellings (possible only where case matters), the first in byte order, so the
// same folder always gives the same file.
std::string FindIn(const std::string& folder, const std::string& name)
{
    if (IsFile(folder + name))
        return folder + name;
    std::string found;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (SameIgnoringCase(entry, name) && IsFile(it->path()) && (found.empty() || entry < found))
            found = entry;
    }
    return found.empty() ? std::string() : folder + found;
}

} // namespace

std::string DataFolderProblem(const std::string& folder)
{
    const std::string named = folder + ": ";
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return named + "no such folder";
    if (error)
        return named + "the folder cannot be reached (" + error.message() + ")";
    if (status.type() != std::filesystem::file_type::directory)
        return named + "not a folder";
    // Listing needs read permission, opening the files in it search permission.
    if (::access(folder.c_str(), R_OK | X_OK) != 0)
        return named + "the folder cannot be read (" + std::strerror(errno) + ")";
    std::filesystem::directory_iterator listing(folder, error);
    if (error)
        return named + "the folder cannot be read (" + error.message() + ")";
    return {};
}

void SetDataFolder(const std::string& folder)
{
    Folder() = WithClosingSlash(folder);
}

const std::string& DataFolder()
{
    return Folder();
}

std::string ProgramFolder()
{
    const std::string& chosen = ProgramFolderOverride();
    return chosen.empty() ? ExecutableFolder() : chosen;
}

std::string ExecutableName()
{
    char path[PATH_MAX];
#if defined(__EMSCRIPTEN__)
    const int n = OrvoProgramName(path, int(sizeof(path)));
#else
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
#endif
    if (n <= 0)
        return {};
    return std::string(path, std::size_t(n));
}

std::string ExecutableFolder()
{
    const std::string name = ExecutableName();
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? std::string("./") : name.substr(0, slash + 1);
}

std::string FindDataFile(std::initializer_list<std::string> names)
{
    for (const std::string& folder : {Folder(), ProgramFolder()}) {
        if (folder.empty())
            continue;
        for (const std::string& name : names) {
            if (name.empty() || name.find('/') != std::string::npos)
                continue;
            std::string found = FindIn(folder, name);
            if (!found.empty())
                return found;
        }
    }
    return {};
}

std::string FindFileInFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty() || name.empty() || name.find('/') != std::string::npos)
        return {};
    return FindIn(WithClosingSlash(folder), name);
}

std::string FindDataFile(const std::string& name)
{
    return FindDataFile({name});
}

} // namespace platform

void platform::testing::SetProgramFolder(const std::string& folder)
{
    ProgramFolderOverride() = WithClosingSlash(folder);
}
