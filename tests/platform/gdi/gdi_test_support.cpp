// Test helper: the scratch directory behind file-loading tests.
#include "gdi_test_support.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace gdi_test {

// Moves the whole process into a randomly named temporary directory and back: the constructor
// saves the old current directory before changing it, Write creates files inside by name, and the
// destructor undoes both steps.
ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path())
{
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("orvo-gdi-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory()
{
    // Leave the directory before deleting it, and use error codes because a destructor must not
    // throw.
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
{
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + name);
}

} // namespace gdi_test
