// Whole files in and out; writes land under their name only when complete.
#include "files/whole_file.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace orvo_files {

namespace {

// Enough tries for every other writer of the same file in this process at once.
constexpr unsigned kTemporaryAttempts = 64;

std::string ReasonOf(int error)
{
    return std::generic_category().message(error);
}

[[noreturn]] void CannotWrite(const std::filesystem::path& path, int error)
{
    throw FileError(path.string() + ": cannot be written", ReasonOf(error));
}

// The temporary file, made exclusively: it is removed again unless it was renamed into place.
class TemporaryFile {
  public:
    explicit TemporaryFile(const std::filesystem::path& target)
    {
        for (unsigned attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
            path_ = TemporaryPathFor(target, attempt);
            // Refused here, as Linux refuses it, rather than by each file system in its own way:
            // emscripten's node file system cuts a longer name to this length and then opens
            // whatever file the cut name is.
            if (path_.filename().native().size() > NAME_MAX)
                CannotWrite(target, ENAMETOOLONG);
            // O_EXCL refuses any file or link that has the name, so nothing of anyone else's
            // is truncated or written through.
            descriptor_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (descriptor_ >= 0)
                return;
            if (errno != EEXIST && errno != EINTR)
                CannotWrite(target, errno);
        }
        throw FileError(target.string() + ": cannot be written",
                        "every temporary name beside it is taken, such as " + path_.filename().string());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        // The reason of a failure is read before this runs, so errno may change here.
        if (descriptor_ >= 0)
            ::close(descriptor_);
        if (!renamed_)
            ::unlink(path_.c_str());
    }

    // 0, or the error that stopped the bytes reaching the disk.
    int Write(const std::vector<std::uint8_t>& bytes)
    {
        const std::uint8_t* at = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0) {
            const ssize_t written = ::write(descriptor_, at, left);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return written < 0 ? errno : ENOSPC;
            at += written;
            left -= std::size_t(written);
        }
        // On the disk before the name points at it, so a crash never leaves an empty file
        // under the name of one that was whole.
        if (::fsync(descriptor_) != 0)
            return errno;
        const int closed = ::close(descriptor_);
        descriptor_ = -1;
        return closed == 0 ? 0 : errno;
    }

    // 0, or the error of the rename.
    int RenameTo(const std::filesystem::path& target)
    {
        if (::rename(path_.c_str(), target.c_str()) != 0)
            return errno;
        renamed_ = true;
        return 0;
    }

  private:
    std::filesystem::path path_;
    int descriptor_ = -1;
    bool renamed_ = false;
};

} // namespace

std::filesystem::path TemporaryPathFor(const std::filesystem::path& path, unsigned attempt)
{
    std::filesystem::path temporary = path;
    temporary += ".part-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    return temporary;
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FileError(path.string() + ": cannot be opened");
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        throw FileError(path.string() + ": cannot be read");
    return bytes;
}

void WriteFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    TemporaryFile temporary(path);
    if (const int error = temporary.Write(bytes))
        CannotWrite(path, error);
    if (const int error = temporary.RenameTo(path))
        CannotWrite(path, error);
}

void CheckWritable(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        CannotWrite(path, EISDIR);
    const TemporaryFile probe(path);
}

} // namespace orvo_files
