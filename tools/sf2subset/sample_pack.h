// The soundfont as the page downloads it: the sample points coded so that gzip finds what a
// waveform repeats, then gzipped. Lossless: unpacked, it is the soundfont byte for byte.
#pragma once

#include "soundfont.h"

#include <cstdint>
#include <vector>

namespace sf2subset {

// The file: gzip around a RIFF form like the soundfont's but of type "sfpk", whose smpl chunk
// holds, for each point, what is left after predicting it from the two before it (2a - b,
// modulo 2^16), low bytes of all points first and then the high bytes. A browser takes it
// apart with its own gzip and a few lines of script (web/music/soundfont-pack.js).
std::vector<std::uint8_t> PackSoundFont(const SoundFont& font);
// The soundfont file a pack holds; FormatError for anything else.
std::vector<std::uint8_t> UnpackSoundFont(const std::vector<std::uint8_t>& pack);

} // namespace sf2subset
