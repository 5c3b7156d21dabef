// Entry points of the art generator: the asset files and the preview picture.
#pragma once

#include <array>
#include <string>

namespace artgen {

// The files WriteAssets produces, in order.
inline constexpr std::array<const char*, 9> kAssetFiles{"PAROLA1.BMP", "PAROLA2.BMP", "PAROLA3.BMP",
                                                        "PAROLA4.BMP", "PAROLA5.BMP", "PAROLA6.BMP",
                                                        "PAROLA7.BMP", "PAROLA8.BMP", "AUX1.BMP"};

void WriteAssets(const std::string& directory);
void WritePreview(const std::string& file);

} // namespace artgen
