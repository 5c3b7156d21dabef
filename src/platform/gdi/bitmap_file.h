// A BMP file read into a bitmap with the reason when it cannot be, for readers that keep what
// they had on a failure and say so in one line of their own.
#pragma once

#include "platform/types.h"

#include <string>

namespace platform {

// The file at `path` as a DIB section of its own size, as LoadImageA with LR_LOADFROMFILE
// makes it; null with `why` in words for a person when the file is missing, empty, cannot
// be read or is no picture we take (cut short, malformed). Reports nothing itself.
HBITMAP ReadBitmapFile(const std::string& path, std::string& why);

} // namespace platform
