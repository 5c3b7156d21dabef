// Scratch folders that stand, for the length of a test, where the program looks for its data
// files: the data folder, the program's own folder, and the current folder it must pass over.
#pragma once

#include "platform/rtl/data_folder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with what it holds at the end.
class ScratchFolder {
  public:
    explicit ScratchFolder(const char* prefix)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder's path as the lookup gives it back: with a closing "/".
    std::string Prefix() const { return path_.string() + "/"; }

    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        std::ofstream(path_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void Remove(const std::string& name) const
    {
        std::error_code error;
        std::filesystem::remove(path_ / name, error);
    }

  private:
    std::filesystem::path path_;
};

// The program's data folder (--data).
class ScratchDataFolder : public ScratchFolder {
  public:
    ScratchDataFolder() : ScratchFolder("orvo_data") { platform::SetDataFolder(Path().string()); }
    ~ScratchDataFolder() { platform::SetDataFolder(""); }
};

// The folder the lookup takes for the program's own, in place of the test program's.
class ScratchProgramFolder : public ScratchFolder {
  public:
    ScratchProgramFolder() : ScratchFolder("orvo_program") { platform::testing::SetProgramFolder(Path().string()); }
    ~ScratchProgramFolder() { platform::testing::SetProgramFolder(""); }
};

// The current folder, which the lookup never reads.
class ScratchCurrentFolder : public ScratchFolder {
  public:
    ScratchCurrentFolder() : ScratchFolder("orvo_here"), previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(Path());
    }
    ~ScratchCurrentFolder()
    {
        std::error_code error;
        std::filesystem::current_path(previous_, error);
    }

  private:
    std::filesystem::path previous_;
};
