// The write through a temporary file: it never touches another file of the temporary's name,
// leaves nothing behind when it fails, and says why with the system's own reason.
#include "files/whole_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <unistd.h>

namespace {

using namespace orvo_files;

class WholeFile : public ::testing::Test {
  protected:
    void SetUp() override
    {
        folder_ =
            std::filesystem::temp_directory_path() / ("orvo_whole_file_test_" + std::to_string(getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::size_t Entries() const { return std::size_t(std::distance(std::filesystem::directory_iterator(folder_), {})); }

    std::filesystem::path folder_;
};

const std::vector<std::uint8_t> kBytes{1, 2, 3, 4};

TEST_F(WholeFile, ATemporaryNameTakenByAFileOrLinkIsSkippedAndLeftAsItWas)
{
    const std::filesystem::path target = folder_ / "map.bin";
    const std::filesystem::path victim = folder_ / "victim.bin";
    WriteFileAtomically(victim, {9, 9});
    // The first tries' names are taken: links to another file, then a file of someone else's.
    for (unsigned attempt = 0; attempt < 3; ++attempt)
        std::filesystem::create_symlink(victim, TemporaryPathFor(target, attempt));
    WriteFileAtomically(TemporaryPathFor(target, 3), {7});
    // And the names earlier writers used.
    WriteFileAtomically(folder_ / "map.bin.part", {6});
    WriteFileAtomically(folder_ / ("map.bin.part" + std::to_string(getpid())), {5});
    const std::size_t before = Entries();

    WriteFileAtomically(target, kBytes);
    EXPECT_EQ(ReadFile(target), kBytes);
    EXPECT_EQ(ReadFile(victim), (std::vector<std::uint8_t>{9, 9})) << "written through a link";
    for (unsigned attempt = 0; attempt < 3; ++attempt)
        EXPECT_TRUE(std::filesystem::is_symlink(TemporaryPathFor(target, attempt)));
    EXPECT_EQ(ReadFile(TemporaryPathFor(target, 3)), (std::vector<std::uint8_t>{7}));
    EXPECT_EQ(ReadFile(folder_ / "map.bin.part"), (std::vector<std::uint8_t>{6}));
    EXPECT_EQ(ReadFile(folder_ / ("map.bin.part" + std::to_string(getpid()))), (std::vector<std::uint8_t>{5}));
    EXPECT_EQ(Entries(), before + 1) << "a temporary file was left behind";

    // Replacing a file goes the same way, and the check before a write makes nothing.
    CheckWritable(target);
    WriteFileAtomically(target, {8});
    EXPECT_EQ(ReadFile(target), (std::vector<std::uint8_t>{8}));
    EXPECT_EQ(Entries(), before + 1);
}

TEST_F(WholeFile, AFailedWriteSaysWhyLeavesNothingAndKeepsWhatWasThere)
{
    struct Case {
        const char* what;
        std::function<std::filesystem::path(const std::filesystem::path&)> make; // the file to write
        int reason;
    };
    const Case cases[] = {
        {"the folder is missing", [](const std::filesystem::path& in) { return in / "no" / "such" / "file.bin"; },
         ENOENT},
        // The rename fails after the temporary file was made and written: its reason, not that
        // of removing the temporary file afterwards, is the one named.
        {"a folder with files stands under the name",
         [](const std::filesystem::path& in) {
             std::filesystem::create_directories(in / "taken.bin" / "inside");
             return in / "taken.bin";
         },
         EISDIR},
        {"no temporary name fits beside the file",
         [](const std::filesystem::path& in) {
             const std::filesystem::path longest = in / std::string(255, 'n');
             std::ofstream(longest, std::ios::binary) << '\x09';
             return longest;
         },
         ENAMETOOLONG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        const std::filesystem::path target = c.make(folder_);
        const std::size_t before = Entries();
        const std::string expected = target.string() + ": cannot be written (" + std::strerror(c.reason) + ")";
        try {
            WriteFileAtomically(target, kBytes);
            ADD_FAILURE() << "written";
        } catch (const FileError& error) {
            EXPECT_EQ(error.what(), expected);
            EXPECT_EQ(error.Reason(), std::strerror(c.reason));
        }
        EXPECT_EQ(Entries(), before) << "a temporary file was left behind";
        if (std::filesystem::is_regular_file(target)) {
            EXPECT_EQ(ReadFile(target), (std::vector<std::uint8_t>{9})) << "the file there was changed";
        }
        // The check at a program's start finds the same, and leaves nothing either.
        try {
            CheckWritable(target);
            ADD_FAILURE() << "found writable";
        } catch (const FileError& error) {
            EXPECT_EQ(error.what(), expected);
        }
        EXPECT_EQ(Entries(), before);
    }
}

} // namespace
