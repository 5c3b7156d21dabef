// Test helper: map file bytes and scratch map files.
#include "map_bytes.h"

#include "platform/rtl/binary_file.h"
#include "platform/win/forms.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace mapfixture {

// Builds map files in memory, loads them into a TMap directly or writes them beside the test
// executable, and counts open file descriptors. EncodeMap does not compare the number of cells
// with width and height, so tests can make files whose sizes and contents disagree.
std::vector<std::uint8_t> EncodeMap(std::int32_t width, std::int32_t height, const std::vector<TMapCell>& cells)
{
    std::vector<std::uint8_t> bytes(kMapHeaderSize + cells.size() * sizeof(TMapCell));
    for (std::size_t i = 0; i < kMapHeaderSize; ++i)
        bytes[i] = HeaderPattern(i);
    // The sizes replace pattern bytes, so they must be written after the loop.
    std::memcpy(bytes.data() + kMapWidthOffset, &width, 4);
    std::memcpy(bytes.data() + kMapHeightOffset, &height, 4);
    if (!cells.empty())
        std::memcpy(bytes.data() + kMapHeaderSize, cells.data(), cells.size() * sizeof(TMapCell));
    return bytes;
}

void LoadBytes(TMap& map, const std::vector<std::uint8_t>& bytes, const std::string& name)
{
    TBinaryFile file;
    file.OpenMemory(bytes.data(), bytes.size());
    map.LoadFromFile(file, name);
}

std::string UniqueBaseName()
{
    static int counter = 0;
    std::string name = "m";
    // At most 1 + 7 + 1 + 2 = 11 characters, which leaves room for ".HMp" within 16. The counter
    // part repeats after 100 names.
    name += std::to_string(getpid() % 10000000);
    name += 'x';
    name += std::to_string(counter++ % 100);
    return name;
}

ScratchFile::ScratchFile(const std::vector<std::uint8_t>& bytes, std::string fileName)
    : fileName_(fileName.empty() ? UniqueBaseName() + ".HMp" : std::move(fileName))
{
    std::ofstream out(Application.ExeDir() + fileName_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + fileName_);
}

ScratchFile::~ScratchFile()
{
    // With an error_code a failed removal is not thrown out of the destructor.
    std::error_code ignored;
    std::filesystem::remove(Application.ExeDir() + fileName_, ignored);
}

std::string ScratchFile::BaseName() const
{
    const auto dot = fileName_.rfind(".HMp");
    return dot == std::string::npos ? fileName_ : fileName_.substr(0, dot);
}

int OpenFileCount()
{
    int count = 0;
    // The iterator's own descriptor is counted too, so compare two counts rather than reading one
    // as exact.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

} // namespace mapfixture
