// Platform-private: bitmaps from bytes in memory, the parsing behind LoadImageA.
#pragma once

#include "platform/types.h"

#include <cstddef>
#include <string>

namespace platform {

// A BMP file's bytes as a DIB section of the file's own depth (1- to 4-bit and run-length
// pictures become 8-bit with their colour table, colour masks other than the display's 16-bit
// layouts 32-bit). Non-zero cx/cy scale the picture to that size. Null for anything malformed,
// truncated, larger than the largest surface, or coded in a way we would decode to a wrong
// picture; the decoding itself is orvo_image::DecodeBmp's.
HBITMAP LoadBitmapFromMemory(const void* bytes, std::size_t size, int cx, int cy);

// The same for a bitmap resource: a BMP file without its 14-byte file header.
HBITMAP LoadBitmapFromResourceBytes(const void* bytes, std::size_t size, int cx, int cy);

// Why the last load on this thread gave null, in words for a person; empty after a success.
const std::string& LastBitmapRefusal();

} // namespace platform
