// A scratch folder that is the program's data folder for the length of a test.
#pragma once

#include "platform/rtl/data_folder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class ScratchDataFolder {
  public:
    ScratchDataFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvo_data_XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
        platform::SetDataFolder(path_.string());
    }
    ~ScratchDataFolder()
    {
        platform::SetDataFolder("");
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder's path as the data folder gives it back: with a closing "/".
    std::string Prefix() const { return path_.string() + "/"; }

    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        std::ofstream(path_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

  private:
    std::filesystem::path path_;
};
