// Archive bytes for the tests: entries built field by field, and scratch files beside the
// test executable that remove themselves.
#pragma once

#include "platform/rtl/binary_file.h"
#include "platform/win/forms.h"
#include "world/TileData.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

class TArchiveBytes {
  public:
    // An empty entry: one byte that is not the image marker.
    TArchiveBytes& Empty(std::uint8_t marker = 0x00)
    {
        bytes_.push_back(marker);
        return *this;
    }
    // A well-formed image entry of width x height pixels, row by row.
    TArchiveBytes& Image(std::uint16_t width, std::uint16_t height, const std::vector<std::uint16_t>& pixels)
    {
        return Entry(std::uint16_t(width - 1), std::uint16_t(height - 1), std::uint16_t(4 + 2 * pixels.size()), width,
                     height, pixels);
    }
    // A 1 x 1 image whose one pixel tells the entries apart.
    TArchiveBytes& Tagged(std::uint16_t pixel) { return Image(1, 1, {pixel}); }
    // An image entry exactly as given: the header words, then DataSize bytes of a block that
    // starts with W, H and the pixels and is cut or padded with zeros to DataSize.
    TArchiveBytes& Entry(std::uint16_t maxX, std::uint16_t maxY, std::uint16_t dataSize, std::uint16_t width,
                         std::uint16_t height, const std::vector<std::uint16_t>& pixels)
    {
        bytes_.push_back(kArchiveImageMarker);
        Word(maxX);
        Word(maxY);
        Word(dataSize);
        std::vector<std::uint8_t> block;
        auto put = [&block](std::uint16_t w) {
            block.push_back(std::uint8_t(w));
            block.push_back(std::uint8_t(w >> 8));
        };
        put(width);
        put(height);
        for (std::uint16_t p : pixels)
            put(p);
        block.resize(dataSize, 0);
        bytes_.insert(bytes_.end(), block.begin(), block.end());
        return *this;
    }
    TArchiveBytes& Raw(std::initializer_list<std::uint8_t> bytes)
    {
        bytes_.insert(bytes_.end(), bytes);
        return *this;
    }
    TArchiveBytes& Cut(std::size_t bytes)
    {
        bytes_.resize(bytes_.size() - bytes);
        return *this;
    }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

  private:
    void Word(std::uint16_t w)
    {
        bytes_.push_back(std::uint8_t(w));
        bytes_.push_back(std::uint8_t(w >> 8));
    }
    std::vector<std::uint8_t> bytes_;
};

// Reads `bytes` into `slots` as the world's loader does.
inline TDroppedEntries ReadArchiveBytes(const std::vector<std::uint8_t>& bytes, std::int32_t first, std::uint8_t base,
                                        std::int32_t count, bool keepAsStored, TImageSlots& slots)
{
    TBinaryFile file;
    file.OpenMemory(bytes.data(), bytes.size());
    return ReadArchiveEntries(file, first, base, count, keepAsStored, slots);
}

// A file in the test executable's folder, named uniquely per process; removed again when
// the object goes.
class TScratchFile {
  public:
    TScratchFile(const std::string& stem, const std::string& extension, const std::vector<std::uint8_t>& bytes)
        : name_(stem + "_" + std::to_string(getpid()) + extension), path_(Application.ExeDir() + name_)
    {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    ~TScratchFile() { std::remove(path_.c_str()); }
    TScratchFile(const TScratchFile&) = delete;
    TScratchFile& operator=(const TScratchFile&) = delete;

    // The name as it lies in the folder, extension included.
    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }

  private:
    std::string name_;
    std::string path_;
};
