// Zero-filled pixel memory: mapped pages for large blocks, the heap for small ones.
#include "platform/ddraw/pixel_memory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>
#include <utility>

namespace platform::ddraw {
namespace {

// The address sanitizer guards heap blocks only: under it every block stays on the heap,
// so a blit past a surface's end is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMayMap = false;
#elif defined(__EMSCRIPTEN__)
// The browser's memory is one array that only grows: a mapping there is a heap block by
// another name, zeroed by hand.
constexpr bool kMayMap = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMayMap = false;
#else
constexpr bool kMayMap = true;
#endif
#else
constexpr bool kMayMap = true;
#endif

} // namespace

PixelMemory::PixelMemory(std::size_t size) : size_(size)
{
    if (size == 0)
        return;
    if (kMayMap && size >= kMappedFrom) {
        void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        // Whole huge pages would make a corner drawn cost two megabytes.
        madvise(p, size, MADV_NOHUGEPAGE);
        data_ = static_cast<std::uint8_t*>(p);
        mapped_ = true;
        return;
    }
    data_ = static_cast<std::uint8_t*>(std::calloc(size, 1));
    if (!data_)
        throw std::bad_alloc();
}

PixelMemory::PixelMemory(PixelMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false))
{
}

PixelMemory& PixelMemory::operator=(PixelMemory&& other) noexcept
{
    if (this != &other) {
        Free();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

PixelMemory::~PixelMemory()
{
    Free();
}

void PixelMemory::Free()
{
    if (!data_)
        return;
    if (mapped_)
        munmap(data_, size_);
    else
        std::free(data_);
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
}

} // namespace platform::ddraw
