// The preview sheet as a file for a person to look at: PNG or 24-bit BMP.
#pragma once

#include "picture.h"

#include "files/image.h"

#include <string>

namespace chargen {

orvo_image::RgbaImage ToRgba(const Picture& picture);

// PNG when the name ends in ".png" (any case), BMP otherwise.
void WritePicture(const std::string& path, const Picture& picture);

} // namespace chargen
