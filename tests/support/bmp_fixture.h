// Small BMP files for tests, written byte by byte: palettised or 24-bit, bottom-up rows.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace fixture {

// Builds BMP bytes in memory from a picture given top row first. InfoAndPixels packs the info
// header, palette and padded rows, FileBytes puts a file header before them, and WriteFile stores
// the result; Solid fills in a one-colour picture to start from. `pixels` must hold width * height
// entries, since the rows are read by index.
struct Bmp {
    int width = 0;
    int height = 0;
    int bits = 24;                      // 4, 8 or 24
    std::vector<std::uint32_t> colours; // palette, 0x00RRGGBB (4/8 bits)
    // Goes into the header as given, whatever the size of `colours`; 0 there stands for the full
    // table of 2^bits entries.
    std::uint32_t clrUsed = 0;
    // Pixels top row first: palette indices, or 0x00RRGGBB for 24 bits.
    std::vector<std::uint32_t> pixels;
};

// The BITMAPINFOHEADER, colour table and pixels: a bitmap resource's bytes.
inline std::vector<std::uint8_t> InfoAndPixels(const Bmp& bmp)
{
    // Rows are padded to whole 32-bit units: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
    // units, so 12 bytes.
    int rowBytes = ((bmp.width * bmp.bits + 31) / 32) * 4;
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = bmp.width;
    h.biHeight = bmp.height;
    h.biPlanes = 1;
    h.biBitCount = WORD(bmp.bits);
    h.biSizeImage = DWORD(rowBytes * bmp.height);
    h.biClrUsed = bmp.clrUsed;
    std::vector<std::uint8_t> out(sizeof(h));
    std::memcpy(out.data(), &h, sizeof(h));
    for (std::uint32_t c : bmp.colours) {
        // Low byte first turns 0x00RRGGBB into the blue, green, red, reserved order of a colour
        // table entry.
        out.push_back(std::uint8_t(c));
        out.push_back(std::uint8_t(c >> 8));
        out.push_back(std::uint8_t(c >> 16));
        out.push_back(0);
    }
    // A positive biHeight means bottom-up rows, so the picture's last row is written first.
    for (int y = bmp.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(std::size_t(rowBytes), 0);
        for (int x = 0; x < bmp.width; ++x) {
            std::uint32_t p = bmp.pixels[std::size_t(y * bmp.width + x)];
            if (bmp.bits == 24) {
                row[std::size_t(3 * x)] = std::uint8_t(p);
                row[std::size_t(3 * x + 1)] = std::uint8_t(p >> 8);
                row[std::size_t(3 * x + 2)] = std::uint8_t(p >> 16);
            } else if (bmp.bits == 8) {
                row[std::size_t(x)] = std::uint8_t(p);
            } else if (bmp.bits == 4) {
                // Two pixels share a byte, the left one in the high nibble: indices 1 and 2 give
                // 0x12.
                row[std::size_t(x / 2)] |= std::uint8_t((p & 15) << (x % 2 ? 0 : 4));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// A whole .BMP file.
inline std::vector<std::uint8_t> FileBytes(const Bmp& bmp)
{
    std::vector<std::uint8_t> body = InfoAndPixels(bmp);
    BITMAPFILEHEADER f{};
    f.bfType = 0x4D42;
    f.bfSize = DWORD(sizeof(f) + body.size());
    // The pixels follow the 14-byte file header, the 40-byte info header and 4 bytes per colour:
    // with 16 colours they start at 118.
    f.bfOffBits = DWORD(sizeof(f) + 40 + 4 * bmp.colours.size());
    std::vector<std::uint8_t> out(sizeof(f) + body.size());
    std::memcpy(out.data(), &f, sizeof(f));
    std::memcpy(out.data() + sizeof(f), body.data(), body.size());
    return out;
}

inline void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A width x height 24-bit picture of one colour.
inline Bmp Solid(int width, int height, std::uint32_t rgb)
{
    Bmp b;
    b.width = width;
    b.height = height;
    b.pixels.assign(std::size_t(width * height), rgb);
    return b;
}

} // namespace fixture
