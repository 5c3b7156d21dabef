// The runtime's sequential file input: a failed open is a result, a short read an exception.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// The runtime's text for a read past the end of a file, and its error code.
inline constexpr const char* kReadBeyondEndOfFile = "Read beyond end of file";
inline constexpr int kReadBeyondEndOfFileCode = 100;

// A file read front to back. It reads either a file on disk or bytes in memory (the
// fuzzers' way in); the file closes with the object, also when a read raises.
class TBinaryFile {
  public:
    TBinaryFile() = default;
    ~TBinaryFile();
    TBinaryFile(const TBinaryFile&) = delete;
    TBinaryFile& operator=(const TBinaryFile&) = delete;

    // False when the file cannot be opened; nothing is raised.
    bool Open(const std::string& path);
    // Reads from `size` bytes at `data`, which must outlive the reads.
    void OpenMemory(const std::uint8_t* data, std::size_t size);
    void Close();
    bool IsOpen() const { return file_ != nullptr || memory_ != nullptr; }

    // Reads exactly `count` bytes or raises EInOutError "Read beyond end of file" naming
    // Path() (the bytes up to the end are read first, as the runtime does).
    void Read(void* buffer, std::size_t count);
    template <typename T> T ReadValue()
    {
        T value{};
        Read(&value, sizeof(value));
        return value;
    }

    std::uint64_t Size() const { return size_; }
    std::uint64_t Position() const { return position_; }
    std::uint64_t Remaining() const { return size_ - position_; }
    // The path given to Open while the file is open; empty for bytes in memory.
    const std::string& Path() const { return path_; }

  private:
    std::FILE* file_ = nullptr;
    const std::uint8_t* memory_ = nullptr;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
    std::string path_;
};

// The file name with `extension` (".HMp", ".Dat") appended unless the name already has a
// full stop.
std::string WithDefaultExtension(const std::string& name, const std::string& extension);
