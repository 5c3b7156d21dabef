// File stamps from stat(2), and the polling watch over them.
#include "platform/rtl/file_watch.h"

#include <ctime>

#include <sys/stat.h>

namespace platform {
namespace {

std::int64_t Nanoseconds(const timespec& time)
{
    // Widening tv_sec first keeps the product in 64 bits: 2 s and 5 ns give 2'000'000'005.
    return std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

TFileStamp StampFile(const std::string& path)
{
    struct stat status {};
    // The mode is read only once stat has succeeded. stat follows symbolic links, so a link gets
    // its target's state.
    if (path.empty() || ::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    TFileStamp stamp;
    stamp.Path = path;
    stamp.Device = std::uint64_t(status.st_dev);
    stamp.Inode = std::uint64_t(status.st_ino);
    stamp.Size = std::uint64_t(status.st_size);
    stamp.ModifiedNs = Nanoseconds(status.st_mtim);
    stamp.ChangedNs = Nanoseconds(status.st_ctim);
    return stamp;
}

double SecondsSinceWritten(const TFileStamp& stamp)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Negative when the file's time lies ahead of the clock; an empty stamp counts from the epoch.
    return double(Nanoseconds(now) - stamp.ModifiedNs) / 1e9;
}

TFileWatch::TFileWatch(std::vector<TLocate> files)
{
    files_.reserve(files.size());
    for (TLocate& locate : files) {
        TWatched watched{std::move(locate), {}, {}};
        watched.Known = StampFile(watched.Locate());
        watched.Seen = watched.Known;
        files_.push_back(std::move(watched));
    }
}

std::vector<std::size_t> TFileWatch::Poll()
{
    std::vector<std::size_t> ready;
    for (std::size_t i = 0; i < files_.size(); ++i) {
        TWatched& file = files_[i];
        TFileStamp now = StampFile(file.Locate());
        // With A known, a first look that finds B only stores it in Seen; a second B is reported.
        // A deleted file takes the same two looks, its empty stamp standing for B.
        if (now != file.Known && now == file.Seen) {
            file.Known = now;
            ready.push_back(i);
        }
        // Must come last, since it moves from `now`; it runs on unreported looks too, or no change
        // would ever settle.
        file.Seen = std::move(now);
    }
    return ready;
}

std::vector<std::size_t> TFileWatch::PollIfDue(double nowMilliseconds)
{
    if (!started_) {
        started_ = true;
        nextPoll_ = nowMilliseconds + kPollMilliseconds;
        return {};
    }
    if (nowMilliseconds < nextPoll_)
        return {};
    // A late look (a long frame, a pause) does not bring the next one forward.
    nextPoll_ = nowMilliseconds + kPollMilliseconds;
    return Poll();
}

} // namespace platform
