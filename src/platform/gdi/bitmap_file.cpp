// Reading a BMP file whole before decoding it, so a failure has a reason and no line of its own.
#include "platform/gdi/bitmap_file.h"

#include "files/bmp_reader.h"
#include "platform/gdi/bitmap_loader.h"

#include <fstream>
#include <vector>

namespace platform {
namespace {

// As LoadImageA: no picture we could take is larger.
constexpr std::streamoff kMaxFileSize = std::streamoff(orvo_image::kLargestBmpFileSize);

} // namespace

HBITMAP ReadBitmapFile(const std::string& path, std::string& why)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        why = "the picture cannot be opened";
        return nullptr;
    }
    const std::streamoff size = file.tellg();
    if (size <= 0) {
        why = "the picture file is empty";
        return nullptr;
    }
    if (size > kMaxFileSize) {
        why = "the picture file is larger than any picture the game takes";
        return nullptr;
    }
    std::vector<char> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(bytes.data(), size)) {
        why = "the picture cannot be read";
        return nullptr;
    }
    HBITMAP bitmap = LoadBitmapFromMemory(bytes.data(), bytes.size(), 0, 0);
    if (!bitmap)
        why = LastBitmapRefusal();
    return bitmap;
}

} // namespace platform
