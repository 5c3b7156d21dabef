// Sequential binary file input with the runtime's error for short reads.
#include "platform/rtl/binary_file.h"

#include "platform/win/sysutils.h"

#include <algorithm>
#include <cstring>

// Reads a disk file or a block of memory front to back, tracking one size and one position for
// both. Open and OpenMemory close the previous source first, so at most one of file_ and memory_
// is set, and Read chooses by memory_. The object owns the FILE but not the memory.
TBinaryFile::~TBinaryFile()
{
    Close();
}

bool TBinaryFile::Open(const std::string& path)
{
    Close();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    // Until file_ is set below, Close knows nothing of this handle, so each failure must close it
    // here.
    if (std::fseek(f, 0, SEEK_END) != 0) {
        std::fclose(f);
        return false;
    }
    long end = std::ftell(f);
    if (end < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return false;
    }
    file_ = f;
    path_ = path;
    size_ = std::uint64_t(end);
    position_ = 0;
    return true;
}

void TBinaryFile::OpenMemory(const std::uint8_t* data, std::size_t size)
{
    Close();
    static const std::uint8_t kEmpty = 0;
    // A null block becomes an open source of zero bytes, since IsOpen relies on a non-null
    // pointer.
    memory_ = data ? data : &kEmpty;
    size_ = data ? size : 0;
    position_ = 0;
}

void TBinaryFile::Close()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    memory_ = nullptr;
    path_.clear();
    size_ = 0;
    position_ = 0;
}

void TBinaryFile::Read(void* buffer, std::size_t count)
{
    if (!IsOpen())
        throw EInOutError("File not open", 103);
    std::size_t available = std::size_t(std::min<std::uint64_t>(count, Remaining()));
    std::size_t got = available;
    if (memory_) {
        std::memcpy(buffer, memory_ + position_, available);
    } else if (available > 0) {
        got = std::fread(buffer, 1, available, file_);
    }
    // The position moves before the error is raised, so it counts the bytes delivered even on a
    // short read.
    position_ += got;
    if (got < count)
        throw EInOutError(kReadBeyondEndOfFile, kReadBeyondEndOfFileCode, path_);
}

std::string WithDefaultExtension(const std::string& name, const std::string& extension)
{
    return name.find('.') == std::string::npos ? name + extension : name;
}
