// Tiled's layer data and the tool's hidden bytes: CSV, base64 and the compressions Tiled
// writes (zlib, gzip, zstd).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvotool {

// Each throws ToolError with `where` ("<file>: layer "ground"") in front of what is wrong.
std::vector<std::uint8_t> DecodeBase64(std::string_view text, const std::string& where);
std::string EncodeBase64(const std::vector<std::uint8_t>& bytes);

// Inflates zlib (`gzip` false) or gzip data that must come out exactly `expected` bytes long.
std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& bytes, bool gzip, std::size_t expected,
                                  const std::string& where);
std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& bytes, bool gzip = false);
std::vector<std::uint8_t> CompressZstd(const std::vector<std::uint8_t>& bytes);

// Layer data: exactly `count` gids.
std::vector<std::uint32_t> DecodeCsvGids(std::string_view text, std::size_t count, const std::string& where);
// `compression` is "", "zlib", "gzip" or "zstd".
std::vector<std::uint32_t> DecodeBase64Gids(std::string_view text, std::string_view compression, std::size_t count,
                                            const std::string& where);

} // namespace orvotool
