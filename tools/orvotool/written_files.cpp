// The record of what orvotool wrote into a folder, and the writes that keep a person's edits.
#include "written_files.h"

#include "commands.h"

#include <atomic>
#include <cstdio>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace orvotool {

namespace {

// The record is text, one file a line: "<hash>\t<tile hashes, comma-separated, or ->\t<name>",
// the name last so that it may hold anything but a line break.
constexpr const char* kRecordHeading = "# orvotool: what it wrote here; a file that differs was edited since\n";

// Decides, file by file, whether a folder's existing contents may be overwritten. Commit loads the
// record, hashes what is on disk, compares it with the recorded hash, then either writes the new
// bytes or lists the file as kept, and saves the record last. Names are matched without regard to
// ASCII letter case, and the record is keyed by the spelling found on disk. StagingFolder collects
// files for writers that need a real directory, and ReportKept turns a non-empty kept list into an
// exception.
std::string Hex(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Takes 1 to 16 lowercase digits, the form Hex writes; "1f" gives 1, then 1 << 4 | 15 = 31. The
// length limit keeps the shifts from pushing digits out of 64 bits. On a bad digit `value` holds
// what was read so far, so it counts only when the result is true.
bool ParseHex(const std::string& text, std::uint64_t& value)
{
    if (text.empty() || text.size() > 16)
        return false;
    value = 0;
    for (char c : text) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return false;
        value = value << 4 | std::uint64_t(digit);
    }
    return true;
}

// Folds only A to Z, so bytes outside ASCII must match exactly. The sizes are compared first
// because std::equal reads as many characters from `b` as `a` has.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

// The product wraps modulo 2^64, and empty input gives the starting constant. The hashes are
// stored on disk, so a change to either constant would make every file recorded earlier look
// edited.
std::uint64_t ContentHash(const std::uint8_t* bytes, std::size_t size)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}

WrittenRecord WrittenRecord::Read(const std::filesystem::path& folder)
{
    WrittenRecord record;
    std::error_code error;
    const std::filesystem::path path = folder / kWrittenRecord;
    if (!std::filesystem::is_regular_file(path, error))
        return record;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = orvo_image::ReadFile(path);
    } catch (const orvo_image::ImageError&) {
        return record;
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    // A line that does not parse is skipped: its file then counts as edited, which keeps it.
    for (std::string line; std::getline(in, line);) {
        // Without a first tab, `first + 1` wraps to 0 and the second search finds nothing either.
        // Only two tabs are looked for, so further ones belong to the name.
        const std::size_t first = line.find('\t'), second = line.find('\t', first + 1);
        if (line.starts_with('#') || first == std::string::npos || second == std::string::npos)
            continue;
        WrittenFile file;
        if (!ParseHex(line.substr(0, first), file.Hash))
            continue;
        const std::string tiles = line.substr(first + 1, second - first - 1);
        bool good = true;
        // Bytes writes "-" for an empty tile list, so the field between the tabs is not left
        // blank.
        if (tiles != "-") {
            std::istringstream list(tiles);
            for (std::string item; good && std::getline(list, item, ',');) {
                std::uint64_t tile = 0;
                good = ParseHex(item, tile);
                file.Tiles.push_back(tile);
            }
        }
        // One bad tile hash drops the whole line. When a name appears twice, the later line wins.
        if (good)
            record.files_[line.substr(second + 1)] = std::move(file);
    }
    return record;
}

// The pointer leads into the map's own entry, so a later Set of the same name changes what it
// shows.
const WrittenFile* WrittenRecord::Find(const std::string& name) const
{
    const auto found = files_.find(name);
    return found == files_.end() ? nullptr : &found->second;
}

bool WrittenRecord::IsOurs(const std::string& name, const std::vector<std::uint8_t>& bytes) const
{
    const WrittenFile* file = Find(name);
    return file && file->Hash == ContentHash(bytes);
}

// The map iterates in name order, so equal records give equal bytes. A file with hash 31 and no
// tiles becomes "000000000000001f", a tab, "-", a tab and its name. Read skips the heading by its
// "#".
std::vector<std::uint8_t> WrittenRecord::Bytes() const
{
    std::string text = kRecordHeading;
    for (const auto& [name, file] : files_) {
        text += Hex(file.Hash) + '\t';
        if (file.Tiles.empty())
            text += '-';
        for (std::size_t i = 0; i < file.Tiles.size(); ++i) {
            if (i > 0)
                text += ',';
            text += Hex(file.Tiles[i]);
        }
        text += '\t' + name + '\n';
    }
    return {text.begin(), text.end()};
}

std::optional<std::filesystem::path> FindIgnoringCase(const std::filesystem::path& folder, const std::string& name)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(folder / name, error))
        return folder / name;
    std::string found;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        // A separate error code, because the loop stops on `error` and one entry that cannot be
        // examined must not end the search.
        std::error_code ignored;
        // Directory order is unspecified, so the smallest name is chosen to give the same answer
        // each time: of "A.DAT" and "a.dat", asked for as "A.dat", the result is "A.DAT".
        if (SameIgnoringCase(entry, name) && std::filesystem::is_regular_file(it->path(), ignored) &&
            (found.empty() || entry < found))
            found = entry;
    }
    if (found.empty())
        return std::nullopt;
    return folder / found;
}

FolderWriter::FolderWriter(std::filesystem::path folder, bool force) : folder_(std::move(folder)), force_(force)
{
    // An empty path names no directory, so it is taken as the current one.
    if (folder_.empty())
        folder_ = ".";
}

// Only queues the file; the disk is not touched until Commit.
void FolderWriter::Add(OutputFile file, std::vector<std::uint64_t> tiles)
{
    files_.push_back({std::move(file), std::move(tiles)});
}

std::vector<KeptFile> FolderWriter::Commit()
{
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    // The result of create_directories is not consulted, since a folder that already exists is
    // fine; what counts is that a folder is there now.
    if (!std::filesystem::is_directory(folder_, error))
        throw ToolError(folder_.string() + ": cannot be made as a folder");
    WrittenRecord record = WrittenRecord::Read(folder_);
    std::vector<KeptFile> kept;
    bool recordChanged = false;
    for (Pending& pending : files_) {
        const OutputFile& file = pending.File;
        const std::optional<std::filesystem::path> existing = FindIgnoringCase(folder_, file.name.string());
        const std::filesystem::path target = existing ? *existing : folder_ / file.name;
        // With "MAP.BMP" on disk and "map.bmp" added, both the write and the record entry use
        // "MAP.BMP".
        const std::string name = target.filename().string();
        if (existing) {
            const std::vector<std::uint8_t> there = orvo_image::ReadFile(*existing);
            // A file is kept only when its bytes differ, force is off and the record does not
            // vouch for it. Its old record entry stays as it was, so the next run still sees the
            // edit.
            if (there != file.bytes && !force_ && !record.IsOurs(name, there)) {
                kept.push_back({target});
                continue;
            }
            if (there != file.bytes)
                orvo_image::WriteFileAtomically(target, file.bytes);
        } else {
            orvo_image::WriteFileAtomically(target, file.bytes);
        }
        // Reached also when the bytes on disk were already equal, so a file the record did not
        // know becomes known. The record is marked for saving only if the hash or the tiles
        // changed.
        const WrittenFile* before = record.Find(name);
        if (!before || before->Hash != ContentHash(file.bytes) || before->Tiles != pending.Tiles) {
            record.Set(name, {ContentHash(file.bytes), pending.Tiles});
            recordChanged = true;
        }
    }
    if (recordChanged)
        orvo_image::WriteFileAtomically(folder_ / kWrittenRecord, record.Bytes());
    // Empties the queue, so a second Commit does not write the same files again.
    files_.clear();
    return kept;
}

StagingFolder::StagingFolder()
{
    static std::atomic<int> made{0};
    // The process id separates running processes and the counter separates several folders within
    // one process.
    path_ = std::filesystem::temp_directory_path() /
            ("orvotool-staging-" + std::to_string(getpid()) + "-" + std::to_string(made++));
    std::error_code error;
    // Clears what an earlier process with the same id may have left. create_directories returns
    // false for a folder that already exists, so leftovers would otherwise end in the exception
    // below.
    std::filesystem::remove_all(path_, error);
    if (!std::filesystem::create_directories(path_, error))
        throw ToolError(path_.string() + ": a scratch folder cannot be made (" + error.message() + ")");
}

StagingFolder::~StagingFolder()
{
    // The error code overload reports failure without throwing, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// Looks at the top level only and returns bare file names, ready for FolderWriter::Add. They are
// sorted because directory order is unspecified.
std::vector<OutputFile> StagingFolder::Files() const
{
    std::vector<OutputFile> files;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        if (entry.is_regular_file())
            files.push_back({entry.path().filename(), orvo_image::ReadFile(entry.path())});
    std::sort(files.begin(), files.end(), [](const OutputFile& a, const OutputFile& b) { return a.name < b.name; });
    return files;
}

// Prints the whole list before throwing, so call it once the command's other work is done.
void ReportKept(const std::vector<KeptFile>& kept)
{
    for (const KeptFile& file : kept)
        std::fprintf(stderr,
                     "orvotool: kept %s: it is not what orvotool wrote there, so it may hold your edits "
                     "(--force replaces it)\n",
                     file.Path.string().c_str());
    if (!kept.empty())
        throw FilesKept(kept.size());
}

} // namespace orvotool
