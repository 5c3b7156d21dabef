// The world's archive image slots: loading, lookup, freeing and the layout for the display.
#include "app/ShellGlobals.h"
#include "catalogue/DataFiles.h"
#include "display/GxDirectDraw.h"
#include "platform/diagnostics.h"
#include "platform/rtl/binary_file.h"
#include "platform/rtl/data_folder.h"
#include "platform/win/sysutils.h"
#include "world/OvMain.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// A 5-6-5 display takes the stored pixels as they are; every other format gets 5-5-5.
bool DisplayKeepsStoredPixels()
{
    // Without a display this is false, so images loaded then are converted to 5-5-5 until
    // DisplayChanged lays them out again.
    return Display && Display->PixelCode == 2;
}

std::string Counted(int n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

void ReportUnopened(const std::string& path, int openError)
{
    // With an error_code the check does not throw; a path it cannot examine counts as not found.
    std::error_code error;
    const std::string why = std::filesystem::exists(path, error)
                                ? std::string(": the archive cannot be opened (") + std::strerror(openError) + ")"
                                : std::string(": archive file not found");
    platform::ReportProblem(path + why + "; the character and its shadow are not drawn");
}

// One line for the lot: an archive damaged throughout would otherwise flood the terminal.
void ReportDropped(const std::string& path, const TDroppedEntries& dropped)
{
    // Indexed by TEntryFault like ByFault, so the texts must keep the enum's order; None has no
    // text, and the loop starts at 1 to pass over it.
    static constexpr const char* kWhy[kEntryFaultCount] = {
        nullptr,
        "too short to hold its size",
        "sized unlike its entry header",
        "too short for its pixels",
    };
    std::string reasons;
    for (int fault = 1; fault < kEntryFaultCount; ++fault) {
        const int n = dropped.ByFault[std::size_t(fault)];
        if (n == 0)
            continue;
        reasons += (reasons.empty() ? "" : ", ") + std::to_string(n) + " with a block " + kWhy[fault];
    }
    platform::ReportProblem(path + ": " + Counted(dropped.Count, "entry", "entries") + " dropped as malformed (" +
                            reasons + "), the first being entry " + std::to_string(dropped.First) +
                            "; their images are not drawn");
}

} // namespace

TTileData* TMainSystem::GetImage(std::uint8_t group, std::uint8_t index) const
{
    // GetImage(9, 0) names slot 181, the first actor's, and gives null; (12, 15) makes 256, which
    // wraps to slot 0.
    const std::uint8_t slot = ImageObjectSlot(group, index);
    return slot < kImageSlotCount ? Images[slot].get() : nullptr;
}

bool TMainSystem::LoadArchive(const std::string& name, std::int32_t first, std::uint8_t base, std::int32_t count)
{
    const std::string fileName = WithDefaultExtension(name, data_files::kArchiveExtension);
    const std::string found = platform::FindDataFile(fileName);
    // Not found anywhere: the open below fails on the name beside the program, and the line
    // about it names that file.
    const std::string path = found.empty() ? platform::ProgramFolder() + fileName : found;
    TBinaryFile file;
    if (!file.Open(path)) {
        ReportUnopened(path, errno);
        return false;
    }
    const TDroppedEntries dropped = ReadArchiveEntries(file, first, base, count, DisplayKeepsStoredPixels(), Images);
    if (dropped.Count > 0)
        ReportDropped(path, dropped);
    return true;
}

bool TMainSystem::ReloadArchive()
{
    const std::string fileName = data_files::ArchiveFile();
    const std::string path = platform::FindDataFile(fileName);
    const char* kKept = "; the game keeps the images it had";
    if (path.empty()) {
        platform::ReportProblem(fileName + ": the archive file is gone" + kKept);
        return false;
    }
    TBinaryFile file;
    if (!file.Open(path)) {
        platform::ReportProblem(path + ": the archive cannot be opened (" + std::strerror(errno) + ")" + kKept);
        return false;
    }
    // Into slots of their own first: an archive cut short raises before any image the world
    // draws has gone.
    TImageSlots fresh;
    TDroppedEntries dropped;
    try {
        dropped = ReadArchiveEntries(file, 1, 0, kImageSlotCount, DisplayKeepsStoredPixels(), fresh);
    } catch (const EInOutError& error) {
        platform::ReportProblem(path + ": " + error.Message() + kKept);
        return false;
    }
    if (dropped.Count > 0)
        ReportDropped(path, dropped);
    Images.swap(fresh);
    return true;
}

void TMainSystem::FreeImages(std::uint8_t first, std::uint8_t last)
{
    // The second bound keeps a large `last` inside the table: FreeImages(170, 255) frees 170 to
    // 180 and leaves the actors alone.
    for (int slot = first; slot <= last && slot < kImageSlotCount; ++slot)
        Images[slot].reset();
}

void TMainSystem::DisplayChanged()
{
    BindDrawImage();
    const bool keepAsStored = DisplayKeepsStoredPixels();
    for (std::unique_ptr<TTileData>& image : Images) {
        // SetLayout works from the stored 5-6-5 pixels, so repeated display changes lose no
        // colour. It can free the converted copy, so a span from Pixels() must not be kept across
        // this call.
        if (image)
            image->SetLayout(keepAsStored);
    }
}
