// One line on stderr for each problem the program meets, whether it plays on or ends.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Writes "OrvoNew: <text>" and a newline to stderr, whole, from any thread.
void ReportProblem(const std::string& text);

namespace testing {

// Sends the lines to `handler` instead of stderr (text without the prefix); an empty
// handler sends them to stderr again.
void SetProblemHandler(std::function<void(const std::string&)> handler);

} // namespace testing

} // namespace platform
