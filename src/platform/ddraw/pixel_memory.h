// Zero-filled pixel memory whose untouched pages never become resident.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::ddraw {

// A block of zero bytes owned by one holder. Large blocks are mapped straight from the
// system, so a surface of which only a corner is ever drawn (the work surface, a window
// larger than what is shown) costs only the pages drawn; the zeroes are the system's.
class PixelMemory {
  public:
    PixelMemory() = default;
    explicit PixelMemory(std::size_t size);
    PixelMemory(PixelMemory&& other) noexcept;
    PixelMemory& operator=(PixelMemory&& other) noexcept;
    PixelMemory(const PixelMemory&) = delete;
    PixelMemory& operator=(const PixelMemory&) = delete;
    ~PixelMemory();

    std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    // True when the block is mapped rather than taken from the heap.
    bool Mapped() const { return mapped_; }

    // Blocks from this size up are mapped; smaller ones come from the heap.
    static constexpr std::size_t kMappedFrom = std::size_t(64) << 10;

  private:
    void Free();

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
};

} // namespace platform::ddraw
