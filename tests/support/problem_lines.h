// Catches the program's stderr problem lines for the length of a test.
#pragma once

#include "platform/diagnostics.h"

#include <mutex>
#include <string>
#include <vector>

// Installs a problem handler for the object's lifetime and keeps each line it receives, under a
// mutex so that lines may arrive on another thread while a test reads them. The handler captures
// this object, hence no copying, and destruction sets the handler to null rather than putting back
// an earlier one.
class ProblemLines {
  public:
    ProblemLines()
    {
        platform::testing::SetProblemHandler([this](const std::string& line) {
            std::lock_guard<std::mutex> hold(lock_);
            lines_.push_back(line);
        });
    }
    ~ProblemLines() { platform::testing::SetProblemHandler(nullptr); }
    ProblemLines(const ProblemLines&) = delete;
    ProblemLines& operator=(const ProblemLines&) = delete;

    std::vector<std::string> Lines() const
    {
        std::lock_guard<std::mutex> hold(lock_);
        return lines_;
    }

    // The lines holding every one of `parts`.
    int CountWith(std::initializer_list<const char*> parts) const
    {
        int n = 0;
        // Lines() returns a copy, so the search runs without the lock held.
        for (const std::string& line : Lines()) {
            bool all = true;
            for (const char* part : parts)
                all = all && line.find(part) != std::string::npos;
            n += all;
        }
        return n;
    }

  private:
    mutable std::mutex lock_;
    std::vector<std::string> lines_;
};
