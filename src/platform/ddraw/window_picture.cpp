// Putting a picture into a window's own surface: nearest-pixel stretch and format
// conversion in one pass over the window's pixels.
#include "platform/ddraw/window_picture.h"

#include "platform/ddraw/blit_geometry.h"
#include "platform/ddraw/row_converter.h"

#include <algorithm>
#include <cstring>

namespace platform::ddraw {
namespace {

// Pixels of `Bytes` bytes picked by column from a row already in the window's layout.
template <int Bytes> void GatherRow(std::uint8_t* out, const std::uint8_t* row, const int* columns, int count)
{
    for (int i = 0; i < count; ++i) {
        if constexpr (Bytes == 2) {
            std::uint16_t v;
            std::memcpy(&v, row + std::size_t(columns[i]) * 2, 2);
            std::memcpy(out + std::size_t(i) * 2, &v, 2);
        } else if constexpr (Bytes == 4) {
            std::uint32_t v;
            std::memcpy(&v, row + std::size_t(columns[i]) * 4, 4);
            std::memcpy(out + std::size_t(i) * 4, &v, 4);
        } else {
            std::memcpy(out + std::size_t(i) * Bytes, row + std::size_t(columns[i]) * Bytes, Bytes);
        }
    }
}

void Gather(int bytes, std::uint8_t* out, const std::uint8_t* row, const int* columns, int count)
{
    switch (bytes) {
    case 2:
        GatherRow<2>(out, row, columns, count);
        break;
    case 3:
        GatherRow<3>(out, row, columns, count);
        break;
    default:
        GatherRow<4>(out, row, columns, count);
        break;
    }
}

} // namespace

void WindowPicture::PrepareColumns(int sourceWidth, int boxWidth)
{
    if (sourceWidth == columnsSource_ && boxWidth == columnsBox_)
        return;
    columns_.resize(std::size_t(boxWidth));
    for (int d = 0; d < boxWidth; ++d)
        columns_[std::size_t(d)] = NearestSource(d, sourceWidth, boxWidth);
    columnsSource_ = sourceWidth;
    columnsBox_ = boxWidth;
}

// Picture row y, whole, in layout `to`: table conversion where one is exact, a copy when
// the layouts match, the slow exact conversion otherwise.
void WindowPicture::ConvertRow(std::uint8_t* out, const PixelView& picture, int y, const PixelLayout& to)
{
    const std::uint8_t* in = picture.Row(y);
    if (picture.layout == to) {
        std::memcpy(out, in, std::size_t(picture.width) * std::size_t(to.BytesPerPixel()));
        return;
    }
    if (const RowConverter* converter = RowConverter::Find(picture.layout, to, picture.palette)) {
        converter->Convert(out, in, picture.width);
        return;
    }
    const PixelView dest{out, picture.width, 1, 0, to, nullptr};
    for (int x = 0; x < picture.width; ++x)
        WriteRgb(dest, x, 0, ReadRgb(picture, x, y));
}

void WindowPicture::Draw(const PixelView& picture, const PixelView& window, const RECT& box)
{
    if (!picture.rows || !window.rows || picture.width <= 0 || picture.height <= 0 || IsEmptyOrInverted(box) ||
        window.layout.IsPalettised())
        return;
    const int left = std::max<int>(box.left, 0);
    const int right = std::min<int>(box.right, window.width);
    const int top = std::max<int>(box.top, 0);
    const int bottom = std::min<int>(box.bottom, window.height);
    if (left >= right || top >= bottom)
        return;
    const int bytes = window.layout.BytesPerPixel();
    const int boxWidth = box.Width();
    const int count = right - left;
    const bool stretched = boxWidth != picture.width;
    // Straight into the window when each row is a whole picture row; else through one
    // converted row: the conversion runs over whole rows at table speed and the stretch
    // is then a plain gather of window pixels.
    const bool direct = !stretched && left == box.left && right == box.right;
    if (stretched)
        PrepareColumns(picture.width, boxWidth);
    if (!direct)
        row_.resize(std::size_t(picture.width) * std::size_t(bytes));
    const std::size_t spanBytes = std::size_t(count) * std::size_t(bytes);
    const std::uint8_t* previous = nullptr;
    int previousSource = -1;
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* out = window.Row(y) + std::ptrdiff_t(left) * bytes;
        const int sy = NearestSource(y - int(box.top), picture.height, box.Height());
        // Rows repeated by a vertical stretch are copies of the one just made.
        if (sy == previousSource) {
            std::memcpy(out, previous, spanBytes);
            continue;
        }
        if (direct) {
            ConvertRow(out, picture, sy, window.layout);
        } else {
            ConvertRow(row_.data(), picture, sy, window.layout);
            if (stretched)
                Gather(bytes, out, row_.data(), columns_.data() + (left - box.left), count);
            else
                std::memcpy(out, row_.data() + std::size_t(left - box.left) * std::size_t(bytes), spanBytes);
        }
        previous = out;
        previousSource = sy;
    }
}

} // namespace platform::ddraw
