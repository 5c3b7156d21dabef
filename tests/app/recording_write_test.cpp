// Writing a recording beside files that look like its temporary one: a leftover `.part` file
// or folder is neither emptied nor in the way, and a written recording leaves nothing beside it.
#include "app/PlaySession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string FirstLine(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    return text;
}

TEST(RecordingWrite, ALeftoverPartFileIsNeitherEmptiedNorInTheWay)
{
    const std::filesystem::path folder = std::filesystem::current_path() / "record-write-part";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "kept.orvorec";
    // What an earlier program's temporary files were called, left behind by a crash.
    const std::filesystem::path leftover = folder / "kept.orvorec.part";
    {
        std::ofstream out(leftover);
        out << "someone else's";
    }
    std::filesystem::create_directories(folder / "kept.orvorec.part-1");

    TPlaySession session(TSessionMode::Record, file.string(), {});
    std::string problem;
    ASSERT_TRUE(session.CanWrite(problem)) << problem;
    EXPECT_EQ(FirstLine(leftover), "someone else's") << "the check emptied a file of that name";
    session.FrameInputRead({});
    ASSERT_TRUE(session.Finish(problem)) << problem;
    EXPECT_EQ(FirstLine(leftover), "someone else's") << "the write emptied a file of that name";
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    // The recording and the two leftovers, no temporary file of this write.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 3);
}

TEST(RecordingWrite, ARecordingThatIsAFolderIsRefusedAtTheStart)
{
    const std::filesystem::path folder = std::filesystem::current_path() / "record-write-folder";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "taken.orvorec");
    TPlaySession session(TSessionMode::Record, (folder / "taken.orvorec").string(), {});
    std::string problem;
    EXPECT_FALSE(session.CanWrite(problem));
    EXPECT_NE(problem.find("taken.orvorec: a recording cannot be written there (Is a directory)"), std::string::npos)
        << problem;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "the check left a file behind";
}

} // namespace
