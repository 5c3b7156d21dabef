// The process's own figures: resident memory from its status text, and the monotonic clock.
#include "platform/process_stats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

TEST(ProcessStats, ReadsResidentAndPeakFromTheStatusText)
{
    struct Case {
        const char* name;
        std::string text;
        std::uint64_t resident;
        std::uint64_t peak;
    };
    const Case cases[] = {
        {"both lines", "Name:\tOrvoNew\nVmPeak:\t  300000 kB\nVmHWM:\t   51200 kB\nVmRSS:\t   40960 kB\n",
         40960u * 1024, 51200u * 1024},
        {"peak first or last", "VmRSS: 1 kB\nThreads: 4\nVmHWM: 2 kB", 1024, 2048},
        {"no memory lines", "Name:\tkthread\nState:\tS\n", 0, 0},
        {"a key inside another line is not the key", "XVmRSS:\t9 kB\nVmRSS:\t3 kB\nVmHWM:\t4 kB\n", 3072, 4096},
        {"a unit other than kB", "VmRSS:\t3 MB\nVmHWM:\t4 kB\n", 0, 4096},
        {"no figure", "VmRSS:\t kB\nVmHWM:\t\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::ResidentMemory m = platform::ParseResidentMemory(c.text);
        EXPECT_EQ(m.resident, c.resident);
        EXPECT_EQ(m.peak, c.peak);
    }
}

TEST(ProcessStats, TouchedMemoryShowsInTheResidentFigures)
{
    const platform::ResidentMemory before = platform::ReadResidentMemory();
    ASSERT_GT(before.resident, 0u);
    ASSERT_GE(before.peak, before.resident);
    constexpr std::size_t kBytes = std::size_t(64) << 20;
    auto block = std::make_unique<char[]>(kBytes);
    std::memset(block.get(), 0x5A, kBytes);
    // The block escapes here, so the stores are made before the figures are read.
    asm volatile("" : : "r"(block.get()) : "memory");
    const platform::ResidentMemory after = platform::ReadResidentMemory();
    // Most of the block is resident now; some of it may already have been.
    EXPECT_GT(after.resident, before.resident + kBytes / 2);
    EXPECT_GE(after.peak, after.resident);
}

TEST(ProcessStats, TheMonotonicClockIsInMillisecondsAndNeverGoesBack)
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const double theirs = double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1.0e6;
    const double ours = platform::MonotonicMilliseconds();
    // The same clock another process reads: ours comes a moment after theirs.
    EXPECT_GE(ours, theirs);
    EXPECT_LT(ours - theirs, 5000.0);
    double last = ours;
    for (int i = 0; i < 1000; ++i) {
        const double now = platform::MonotonicMilliseconds();
        ASSERT_GE(now, last);
        last = now;
    }
}
