// Problem lines on stderr.
#include "platform/diagnostics.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {

std::mutex gLock;
std::function<void(const std::string&)> gHandler;

} // namespace

void ReportProblem(const std::string& text)
{
    std::lock_guard<std::mutex> hold(gLock);
    if (gHandler) {
        gHandler(text);
        return;
    }
    // One write per line: lines from the music thread and the main thread never interleave.
    std::string line = "OrvoNew: " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

namespace testing {

void SetProblemHandler(std::function<void(const std::string&)> handler)
{
    std::lock_guard<std::mutex> hold(gLock);
    gHandler = std::move(handler);
}

} // namespace testing

} // namespace platform
