// Telling that files were saved: what each looks like on disk, and a watch over a few of them
// that reports a change once it has held still.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Enough of a file's state to tell that it was written again or replaced by a rename: an
// editor that saves through a temporary file leaves the size and even the time alike, but
// never the inode.
struct TFileStamp {
    std::string Path; // empty: there is no such file
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::uint64_t Size = 0;
    std::int64_t ModifiedNs = 0; // since the epoch
    std::int64_t ChangedNs = 0;

    bool operator==(const TFileStamp&) const = default;
};

// The stamp of the file at `path`; an empty path, or one that is not a file, gives an empty stamp.
TFileStamp StampFile(const std::string& path);

// Seconds from the file's last write to now, by the system's clock.
double SecondsSinceWritten(const TFileStamp& stamp);

// Watches a few files by polling their stamps. Each file is found afresh at every look
// (`TLocate` answers its path now, or empty when there is none), so one that appears,
// disappears or moves to another folder counts as changed. A change is reported once the
// file has looked the same at two looks in a row: a writer that is still at it is waited
// for rather than read half-way.
class TFileWatch {
  public:
    using TLocate = std::function<std::string()>;
    // Between two looks; a change shows within two of them.
    static constexpr double kPollMilliseconds = 100.0;

    // Takes every file as it is now as known: nothing is reported for it until it changes.
    explicit TFileWatch(std::vector<TLocate> files);

    // One look at every file: the indices of those whose change is ready, in the order given.
    // A reported change is known from then on, whether or not its reader could use the file.
    std::vector<std::size_t> Poll();
    // Poll, when kPollMilliseconds have passed since the last look (the first call only
    // starts the count); nothing otherwise.
    std::vector<std::size_t> PollIfDue(double nowMilliseconds);

    // The file as last reported (or as it was at the start).
    const TFileStamp& Known(std::size_t index) const { return files_[index].Known; }
    std::size_t Count() const { return files_.size(); }

  private:
    struct TWatched {
        TLocate Locate;
        TFileStamp Known;
        TFileStamp Seen; // at the last look
    };
    std::vector<TWatched> files_;
    double nextPoll_ = 0.0;
    bool started_ = false;
};

} // namespace platform
