// Whole files in and out: a read of every byte, and a write that lands under its name only
// when complete, through a temporary file of its own beside it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orvo_files {

// Reading or writing failed; the message names the file and what is wrong.
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    // `reason` is the system's own word for the failure ("No space left on device"), kept
    // apart too so that a caller can put the line in its own words.
    FileError(const std::string& message, std::string reason)
        : std::runtime_error(message + " (" + reason + ")"), reason_(std::move(reason))
    {
    }
    const std::string& Reason() const { return reason_; }

  private:
    std::string reason_;
};

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path);

// Writes `bytes` to a temporary file in `path`'s folder, flushes it to the disk and renames it
// to `path`, so that a failed or interrupted write leaves whatever was there before. The
// temporary file is made afresh under a name no other file has: an existing file or link of
// that name is neither truncated nor followed. On every failure it is removed again, and the
// FileError names `path` and the system's reason.
void WriteFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// Whether WriteFileAtomically could write `path` now: makes the temporary file it would and
// removes it again, and refuses a `path` that is a folder. Throws FileError as the write would.
// For a program that writes its file at the end and should say so at the start.
void CheckWritable(const std::filesystem::path& path);

// The temporary file's name for `path` on the given try: beside it, marked with the process,
// so that two programs writing one file at once never share one. A try finding the name taken
// goes on to the next.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path, unsigned attempt);

} // namespace orvo_files
