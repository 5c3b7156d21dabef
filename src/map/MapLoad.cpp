// Reading a map file: the header, its size checks, the cell block and the fresh marks.
#include "map/OvMap.h"

#include "catalogue/DataFiles.h"

#include "platform/diagnostics.h"
#include "platform/rtl/binary_file.h"
#include "platform/rtl/data_folder.h"
#include "platform/win/sysutils.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

std::string SizeText(std::int32_t width, std::int32_t height)
{
    return "map size " + std::to_string(width) + " x " + std::to_string(height);
}

// What a player sees without a map: no ground, and a character that cannot take a step.
constexpr const char* kNoWorld = "; the world is empty and the character cannot move";

void ReportMissing(const std::string& path)
{
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    platform::ReportProblem(path + (exists ? ": the map is not a file" : ": map file not found") + kNoWorld);
}

} // namespace

bool TMap::Load(const std::string& name)
{
    const std::string fileName = WithDefaultExtension(name, data_files::kMapExtension);
    // The data folder's map, when it has one, is the map: the program's own is not a
    // stand-in for a map there that will not load.
    const std::string found = platform::FindDataFile(fileName);
    if (found.empty()) {
        ReportMissing(platform::ProgramFolder() + fileName);
        return false;
    }
    name_ = fileName.substr(0, kMaxNameLength);
    // The stored name is what opens, in the folder the file was found in: a name cut short
    // opens the shorter file beside it.
    const std::size_t folderEnd = found.rfind('/') + 1;
    const std::string path = found.substr(0, folderEnd) + found.substr(folderEnd, kMaxNameLength);
    TBinaryFile file;
    const bool opened = file.Open(path);
    const int openError = errno;
    Release();
    if (!opened) {
        platform::ReportProblem(path + ": the map cannot be opened (" + std::strerror(openError) + ")" + kNoWorld);
        return false;
    }
    LoadFromFile(file, name_);
    if (width_ == 0 || height_ == 0)
        platform::ReportProblem(path + ": " + SizeText(width_, height_) + " has no cells" + kNoWorld);
    return true;
}

void TMap::LoadFromFile(TBinaryFile& file, const std::string& name)
{
    Release();
    TMapHeader header;
    file.Read(header.data(), header.size());
    const std::int32_t width = orvo_files::MapHeaderInt(header, kMapWidthOffset);
    const std::int32_t height = orvo_files::MapHeaderInt(header, kMapHeightOffset);

    // Every size is checked against the bytes that are really there before anything is
    // allocated, so a damaged header cannot ask for more memory than the file holds.
    const std::string& source = file.Path().empty() ? name : file.Path();
    if (width < 0 || height < 0)
        throw EInOutError(SizeText(width, height) + " is negative", 0, source);
    const std::uint64_t count = std::uint64_t(width) * std::uint64_t(height);
    if (count > kMaxCells)
        throw EInOutError(SizeText(width, height) + " is too large", 0, source);
    // A cell block cut short is what the reads below would meet: the same error, raised
    // before the allocation.
    if (count > file.Remaining() / sizeof(TMapCell))
        throw EInOutError(kReadBeyondEndOfFile, kReadBeyondEndOfFileCode, source);

    const auto cellCount = std::size_t(count);
    // Left uninitialised (new T[n], not make_unique): the read below fills every cell.
    std::unique_ptr<TMapCell[]> cells(new TMapCell[cellCount]);
    // Every door starts closed, whatever the file says. The block is read in slices that
    // stay in the cache until their doors are cleared, rather than walked again afterwards.
    constexpr std::size_t kSliceCells = 4096;
    for (std::size_t first = 0; first < cellCount; first += kSliceCells) {
        const std::size_t slice = std::min(kSliceCells, cellCount - first);
        TMapCell* const begin = cells.get() + first;
        file.Read(begin, slice * sizeof(TMapCell));
        for (TMapCell* cell = begin; cell != begin + slice; ++cell)
            cell->DoorState = 0;
    }
    std::unique_ptr<std::uint8_t[]> marks(new std::uint8_t[cellCount]);
    std::fill_n(marks.get(), cellCount, std::uint8_t(1));

    header_ = header;
    start_ = ReadMapStart(header);
    width_ = width;
    height_ = height;
    cells_ = std::move(cells);
    marks_ = std::move(marks);
}

void TMap::Release()
{
    marks_.reset();
    cells_.reset();
    header_.fill(0);
    start_.reset();
    width_ = 0;
    height_ = 0;
}
