// What orvotool wrote into a folder, kept in a small record there, so that a file it wrote
// and nobody touched since can be replaced while a file a person edited is kept.
#pragma once

#include "sheets_convert.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvotool {

// The record's file name inside each folder orvotool writes into.
inline constexpr const char* kWrittenRecord = ".orvotool-written";

// A 64-bit FNV-1a hash: stable across builds and machines, which std::hash is not.
std::uint64_t ContentHash(const std::uint8_t* bytes, std::size_t size);
inline std::uint64_t ContentHash(const std::vector<std::uint8_t>& bytes)
{
    return ContentHash(bytes.data(), bytes.size());
}

// One file as orvotool last wrote it: the hash of its bytes, and for the pictures tiles are
// cut from or pasted back from, the hash of each tile, so that an edit is found tile by tile.
struct WrittenFile {
    std::uint64_t Hash = 0;
    std::vector<std::uint64_t> Tiles;
};

// A folder's record, by file name. A missing or unreadable record is an empty one.
class WrittenRecord {
  public:
    static WrittenRecord Read(const std::filesystem::path& folder);

    const WrittenFile* Find(const std::string& name) const;
    // Whether `bytes` are what orvotool wrote as `name` (false when it wrote no such file).
    bool IsOurs(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    void Set(const std::string& name, WrittenFile file) { files_[name] = std::move(file); }
    std::vector<std::uint8_t> Bytes() const;

  private:
    std::map<std::string, WrittenFile> files_;
};

// `name` in `folder`: the exact name when it is there, else any spelling of it in other
// letter case (of several, the first in byte order), as the game finds its data files;
// nothing when there is none.
std::optional<std::filesystem::path> FindIgnoringCase(const std::filesystem::path& folder, const std::string& name);

// A file orvotool kept because a person's edit would have been lost.
struct KeptFile {
    std::filesystem::path Path;
};

// Writes a command's files into one folder. A file is written when it is new, when what is
// there is what orvotool last wrote (so nobody edited it since), or when `force` is set; a
// file already holding the same bytes is left alone; any other is kept and listed. Each file
// goes through a temporary file and a rename, and the record is brought up to date.
class FolderWriter {
  public:
    FolderWriter(std::filesystem::path folder, bool force);

    void Add(OutputFile file, std::vector<std::uint64_t> tiles = {});
    // Writes everything added; returns the files kept. An existing file in other letter case
    // is the one replaced, so the game never finds two spellings of one file.
    std::vector<KeptFile> Commit();

  private:
    struct Pending {
        OutputFile File;
        std::vector<std::uint64_t> Tiles;
    };
    std::filesystem::path folder_;
    bool force_;
    std::vector<Pending> files_;
};

// A scratch folder for writers that write files themselves, so that what they wrote can go
// through a FolderWriter; removed with everything in it when this goes.
class StagingFolder {
  public:
    StagingFolder();
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    // Every file written into it, by name.
    std::vector<OutputFile> Files() const;

  private:
    std::filesystem::path path_;
};

// Prints one line per kept file to stderr and throws FilesKept when there is any.
void ReportKept(const std::vector<KeptFile>& kept);

} // namespace orvotool
