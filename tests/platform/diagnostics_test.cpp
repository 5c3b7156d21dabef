// Problem lines: the prefix, whole lines from many threads, and the test handler.
#include "platform/diagnostics.h"
#include "support/problem_lines.h"

#include <gtest/gtest.h>

#include <thread>

// Checks that platform::ReportProblem writes a prefixed line ending in a newline, and that lines
// reported by several threads at once all arrive whole.
TEST(ProblemReport, LinesCarryThePrefixAndEndInANewline)
{
    testing::internal::CaptureStderr();
    platform::ReportProblem("Parola.HMp: not found");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "OrvoNew: Parola.HMp: not found\n");
}

TEST(ProblemReport, ThreadsNeverInterleaveAndTheHandlerSeesEveryLine)
{
    ProblemLines caught;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i)
                platform::ReportProblem("thread " + std::to_string(t) + " line");
        });
    // All threads must have finished before counting; 4 threads x 100 lines make the 400 expected.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(caught.Lines().size(), 400u);
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(caught.CountWith({("thread " + std::to_string(t) + " line").c_str()}), 100);
}
