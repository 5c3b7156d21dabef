// The file watch: which saves count as a change, that a change is reported once it holds
// still and only once, and when a look is due.
#include "platform/rtl/file_watch.h"
#include "support/data_folder_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Saves files in a scratch folder in various ways and checks what a TFileWatch reports. The watch
// holds one function per file, giving the path where that file is now, and takes its first stamps
// when it is built, so tests construct it before making their change. The first Poll after a
// change only notices it, and the next one, finding the file unchanged since, returns its index.
// PollIfDue gets the time as an argument, so no test has to wait.
class FileWatchTest : public ::testing::Test {
  public:
    // Public because the save functions reach it through a FileWatchTest&, which protected access
    // would not allow from a test's derived class.
    ScratchFolder folder{"orvo_watch"};
    std::string PathOf(const std::string& name) const { return (folder.Path() / name).string(); }
    // A watch over one file, found wherever `where` says it is now.
    platform::TFileWatch WatchOf(const std::string* where)
    {
        // Captures the pointer, not the text, so a test can redirect the watch by assigning to its
        // string. That string must outlive the watch.
        return platform::TFileWatch({[where] { return *where; }});
    }
};

TEST_F(FileWatchTest, EveryWayOfSavingIsAChange)
{
    struct Case {
        const char* what;
        std::function<void(FileWatchTest&, std::string& where)> save;
    };
    const Case cases[] = {
        {"written again in place, longer",
         [](FileWatchTest& t, std::string&) {
             // Four bytes instead of three, so the size differs even if both writes get the same
             // file time.
             t.folder.Write("f", {1, 2, 3, 4});
         }},
        {"renamed over by a file of the same size and time (an editor's temporary file)",
         [](FileWatchTest& t, std::string&) {
             t.folder.Write("f.new", {9, 9, 9});
             // Size and time now both equal those of the old file, and renaming keeps them, so the
             // stamp has to tell the two files apart by something else.
             fs::last_write_time(t.PathOf("f.new"), fs::last_write_time(t.PathOf("f")));
             fs::rename(t.PathOf("f.new"), t.PathOf("f"));
         }},
        {"removed", [](FileWatchTest& t, std::string&) { t.folder.Remove("f"); }},
        {"found elsewhere (another folder, another spelling)",
         [](FileWatchTest& t, std::string& where) {
             t.folder.Write("F", {1, 2, 3});
             // Same size and time again, and "f" stays where it is; the path is what changes.
             fs::last_write_time(t.PathOf("F"), fs::last_write_time(t.PathOf("f")));
             where = t.PathOf("F");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts every case at the same start, whatever the one before left behind or removed.
        folder.Remove("F");
        folder.Write("f", {1, 2, 3});
        std::string where = PathOf("f");
        platform::TFileWatch watch = WatchOf(&where);
        EXPECT_TRUE(watch.Poll().empty()) << "nothing changed yet";
        c.save(*this, where);
        EXPECT_TRUE(watch.Poll().empty()) << "seen changing: it may still be being written";
        EXPECT_EQ(watch.Poll(), std::vector<std::size_t>{0});
        // In the "removed" case both sides are the empty stamp.
        EXPECT_EQ(watch.Known(0), platform::StampFile(where));
        EXPECT_TRUE(watch.Poll().empty()) << "reported once";
    }
}

TEST_F(FileWatchTest, AFileThatAppearsIsAChangeAndOneStillBeingWrittenIsWaitedFor)
{
    std::string where = PathOf("late");
    platform::TFileWatch watch = WatchOf(&where);
    EXPECT_TRUE(watch.Known(0).Path.empty()) << "no file yet";
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(std::uint8_t(i));
        folder.Write("late", bytes);
        // The size goes 1, 2, 3, 4, so each look differs from the one before and the wait begins
        // again. The look after the loop is the first to see 4 twice.
        EXPECT_TRUE(watch.Poll().empty()) << "still growing at look " << i;
    }
    EXPECT_EQ(watch.Poll(), std::vector<std::size_t>{0});
    EXPECT_EQ(watch.Known(0).Size, 4u);
}

TEST_F(FileWatchTest, OnlyTheChangedFilesAreReportedInTheirOrder)
{
    for (const char* name : {"a", "b", "c"})
        folder.Write(name, {1});
    std::vector<platform::TFileWatch::TLocate> files;
    // The path is copied into the function, which is called long after this loop has ended.
    for (const char* name : {"a", "b", "c"})
        files.push_back([path = PathOf(name)] { return path; });
    platform::TFileWatch watch(std::move(files));
    folder.Write("c", {1, 2});
    folder.Write("a", {1, 2});
    // This look only notices the changes, so its empty result is dropped. The next gives 0 and 2,
    // the order of the list, though "c" was saved before "a".
    watch.Poll();
    EXPECT_EQ(watch.Poll(), (std::vector<std::size_t>{0, 2}));
}

TEST_F(FileWatchTest, LooksWhenALookIsDue)
{
    folder.Write("f", {1});
    std::string where = PathOf("f");
    platform::TFileWatch watch = WatchOf(&where);
    // Changed before the first tick, so from here on only the timing decides what a look returns.
    folder.Write("f", {1, 2});
    const double step = platform::TFileWatch::kPollMilliseconds;
    struct Look {
        double at;
        bool reported;
    };
    // The first tick starts the count; the change is seen at the first look and reported at
    // the next, a full step later even when the first came late.
    const Look looks[] = {{5000, false},
                          {5000 + step - 1, false},
                          {5000 + step + 30, false},
                          {5000 + 2 * step + 29, false},
                          {5000 + 2 * step + 30, true}};
    for (const Look& look : looks) {
        SCOPED_TRACE(look.at);
        EXPECT_EQ(!watch.PollIfDue(look.at).empty(), look.reported);
    }
}

TEST(FileStamp, NoFileGivesAnEmptyStamp)
{
    EXPECT_EQ(platform::StampFile(""), platform::TFileStamp{});
    EXPECT_EQ(platform::StampFile("/no/such/file"), platform::TFileStamp{});
    EXPECT_EQ(platform::StampFile(fs::temp_directory_path().string()), platform::TFileStamp{}) << "a folder";
}

} // namespace
