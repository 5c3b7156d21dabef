// The character archive's entries as the file holds them, and back to the very same bytes.
#pragma once

#include "files/image.h"

#include <cstdint>
#include <span>
#include <vector>

namespace orvotool {

struct ArchiveEntry {
    enum class Kind {
        Empty, // the marker byte alone
        Image, // a well-formed image: its header follows from its size
        Raw,   // an image entry whose header and block disagree, kept byte for byte
    };
    Kind kind = Kind::Empty;
    std::uint8_t marker = 0;           // Empty: the byte as stored
    int width = 0, height = 0;         // Image
    std::vector<std::uint16_t> pixels; // Image: 5-6-5 as stored, rows top first
    std::vector<std::uint8_t> bytes;   // Raw: everything after the 0xFF marker
};

struct ArchiveContents {
    std::vector<ArchiveEntry> entries;
    // An entry the file cuts short, from its marker on; the game stops reading there.
    std::vector<std::uint8_t> tail;
};

// Whether the bytes after an image marker are one entry: its header and exactly the block
// the header announces.
bool IsWholeEntry(std::span<const std::uint8_t> bytes);

ArchiveContents ParseArchive(std::span<const std::uint8_t> file);
std::vector<std::uint8_t> EncodeArchive(const ArchiveContents& contents);

// The most pixels an image block can hold: its size is a 16-bit count of bytes.
int MaxArchivePixels();

// Stored pixels as PNG colours and back. Transparent is alpha 0; an opaque colour is rounded
// to 5-6-5, and one that lands on the transparent value becomes the opaque white next to it.
orvo_image::Rgba ArchivePixelColour(std::uint16_t pixel);
std::uint16_t ArchivePixelOf(const orvo_image::Rgba& colour);

} // namespace orvotool
