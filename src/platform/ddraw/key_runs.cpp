// Per-row run lengths of opaque and keyed pixels for keyed blits from stable sources.
#include "platform/ddraw/key_runs.h"

#include <algorithm>

namespace platform::ddraw {
namespace {

template <typename Pixel> bool IsKeyed(const std::uint8_t* row, int x, const SourceKey& key)
{
    Pixel p;
    __builtin_memcpy(&p, row + std::size_t(x) * sizeof(Pixel), sizeof(Pixel));
    return (std::uint32_t(p) & key.mask) == key.value;
}

bool IsKeyed24(const std::uint8_t* row, int x, const SourceKey& key)
{
    const std::uint8_t* p = row + std::size_t(x) * 3;
    const std::uint32_t raw = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
    return (raw & key.mask) == key.value;
}

template <typename Test> void FillRuns(std::int8_t* out, int width, Test keyed)
{
    // Right to left, so each pixel sees the length of the run to its right.
    int count = 0;
    bool runKeyed = false;
    for (int x = width - 1; x >= 0; --x) {
        const bool k = keyed(x);
        if (count == 0 || k != runKeyed || count == KeyRunTable::kLongestRun) {
            count = 1;
            runKeyed = k;
        } else {
            ++count;
        }
        out[x] = std::int8_t(k ? -count : count);
    }
}

} // namespace

void KeyRunTable::Invalidate()
{
    ++generation_;
    if (!lists_.empty())
        lists_.clear();
}

void KeyRunTable::Resize(const PixelView& pixels)
{
    if (pixels.width == width_ && pixels.height == height_)
        return;
    lists_.clear();
    width_ = pixels.width;
    height_ = pixels.height;
    runs_.assign(std::size_t(width_) * std::size_t(height_), 0);
    rowGeneration_.assign(std::size_t(height_), 0);
}

void KeyRunTable::Prepare(const PixelView& pixels, const SourceKey& key, int top, int bottom)
{
    Resize(pixels);
    if (key.value != builtFor_.value || key.mask != builtFor_.mask) {
        builtFor_ = key;
        Invalidate();
    }
    for (int y = top; y < bottom; ++y) {
        if (rowGeneration_[std::size_t(y)] == generation_)
            continue;
        BuildRow(pixels, key, y);
        rowGeneration_[std::size_t(y)] = generation_;
    }
}

void KeyRunTable::BuildRow(const PixelView& pixels, const SourceKey& key, int y)
{
    const std::uint8_t* row = pixels.Row(y);
    std::int8_t* out = runs_.data() + std::size_t(y) * std::size_t(width_);
    switch (pixels.layout.BytesPerPixel()) {
    case 1:
        FillRuns(out, width_, [&](int x) { return IsKeyed<std::uint8_t>(row, x, key); });
        break;
    case 2:
        FillRuns(out, width_, [&](int x) { return IsKeyed<std::uint16_t>(row, x, key); });
        break;
    case 3:
        FillRuns(out, width_, [&](int x) { return IsKeyed24(row, x, key); });
        break;
    default:
        FillRuns(out, width_, [&](int x) { return IsKeyed<std::uint32_t>(row, x, key); });
        break;
    }
}

const std::uint16_t* KeyRunTable::RunsOf(const PixelView& pixels, const SourceKey& key, const RECT& rect)
{
    // Lists go when the pixels, their size or the key change: one found is up to date.
    Resize(pixels);
    if (key.value != builtFor_.value || key.mask != builtFor_.mask) {
        builtFor_ = key;
        Invalidate();
    }
    const RectKey k{rect.left, rect.top, rect.right, rect.bottom};
    auto found = lists_.find(k);
    if (found == lists_.end()) {
        Prepare(pixels, key, rect.top, rect.bottom);
        // Clipped tiles at the screen's edges bring new rectangles with every scroll step.
        if (lists_.size() >= kMostLists)
            lists_.clear();
        found = lists_.emplace(k, ListOf(rect)).first;
    }
    return found->second.data();
}

std::vector<std::uint16_t> KeyRunTable::ListOf(const RECT& rect) const
{
    std::vector<std::uint16_t> list;
    for (int y = rect.top; y < rect.bottom; ++y) {
        const std::int8_t* run = Row(y);
        const std::size_t countAt = list.size();
        list.push_back(0);
        int x = rect.left;
        while (x < rect.right) {
            if (run[x] < 0) {
                x -= run[x];
                continue;
            }
            // Runs longer than one entry continue in the next: join them.
            const int start = x;
            while (x < rect.right && run[x] > 0)
                x += run[x];
            list.push_back(std::uint16_t(start - rect.left));
            list.push_back(std::uint16_t(std::min<int>(x, rect.right) - start));
            ++list[countAt];
        }
    }
    return list;
}

} // namespace platform::ddraw
