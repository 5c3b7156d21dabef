// The test executable's own folder, where the build puts the files it made for the tests.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// With a closing slash, so that a file name can follow; "./" when the link cannot be read.
// Read from /proc rather than through the platform layer, so that the tools' tests, which link
// no platform, find the build's files the same way the game's tests do.
inline std::string OwnFolder()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("./") : self.parent_path().string() + "/";
}

} // namespace testsupport
