// The pictures the tools read and write: true colour with alpha, and 8-bit with a colour
// table, as PNG (through libpng) and as Windows bitmaps (the one BMP writer of the project).
#pragma once

#include "files/whole_file.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvo_image {

// Reading or writing failed; the message names the file and what is wrong. Pictures fail as
// every other file does, so one catch serves a tool that writes both.
using ImageError = orvo_files::FileError;

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels; // rows top first

    RgbaImage() = default;
    RgbaImage(int w, int h, Rgba fill = {}) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), fill) {}
    Rgba& At(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    const Rgba& At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// 8 bits a pixel; `palette` holds 0x00RRGGBB, of which the first `colours` are in use.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices; // rows top first
    std::array<std::uint32_t, 256> palette{};
    int colours = 256;
    // The entry a PNG shows as transparent (its tRNS chunk); -1 for none. Bitmaps have no such
    // mark: there the entry is an ordinary colour, typically the colour key.
    int transparent = -1;

    IndexedImage() = default;
    IndexedImage(int w, int h) : width(w), height(h), indices(std::size_t(w) * std::size_t(h), 0) {}
    std::uint8_t& At(int x, int y) { return indices[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    std::uint8_t At(int x, int y) const { return indices[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// PNG, 8 bits a channel; without the alpha channel when every pixel is opaque.
std::vector<std::uint8_t> EncodePng(const RgbaImage& image);
// PNG with a colour table: the indices and the table are kept as they are, so a picture read
// back with ReadIndexedPng is the same picture.
std::vector<std::uint8_t> EncodePng(const IndexedImage& image);
void WritePng(const std::filesystem::path& path, const RgbaImage& image);
void WritePng(const std::filesystem::path& path, const IndexedImage& image);

// Any PNG, as 8-bit RGBA.
RgbaImage ReadPng(const std::filesystem::path& path);
// A PNG with a colour table (palette colour type, 1 to 8 bits), its indices and table as
// stored, and the first entry its tRNS chunk makes fully transparent; false when the PNG has
// no colour table. Throws for a file that is not a PNG.
bool ReadIndexedPng(const std::filesystem::path& path, IndexedImage& image);

// Windows bitmaps, bottom-up, uncompressed: 8-bit with the colour table, or 24-bit.
std::vector<std::uint8_t> EncodeBmp(const IndexedImage& image);
std::vector<std::uint8_t> EncodeBmp24(const RgbaImage& image);

// Every other layout a bitmap reader meets, for files the game's loader must cope with but no
// tool writes: 1 to 32 bits a pixel, rows stored top first, a colour table the header does not
// count, BI_BITFIELDS masks. The two calls above are this writer's common cases.
struct BmpLayout {
    int bitCount = 8; // 1, 4, 8, 16, 24 or 32
    bool topDown = false;
    // False: the header's colour count is 0, which readers take as 2^bitCount.
    bool countColours = true;
    bool bitfields = false;
    std::array<std::uint32_t, 3> masks{}; // red, green, blue, written when `bitfields`
};
// `pixels` holds one value a pixel, rows top first: colour-table indices up to 8 bits, pixel
// words above (0x00RRGGBB at 24 and 32 bits); `palette` holds 0x00RRGGBB at any depth.
std::vector<std::uint8_t> EncodeBmp(int width, int height, const std::vector<std::uint32_t>& pixels,
                                    const std::vector<std::uint32_t>& palette, const BmpLayout& layout);

// The whole-file read and write of files/whole_file.h, which every picture goes through.
using orvo_files::ReadFile;
using orvo_files::WriteFileAtomically;

} // namespace orvo_image
