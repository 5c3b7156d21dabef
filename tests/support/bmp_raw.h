// Test helper: BMP files written field by field, for what the picture writer never makes:
// core headers, longer headers and run-length streams written op by op.
#pragma once

#include <cstdint>
#include <vector>

namespace fixture {

struct RawBmpFile {
    std::uint32_t headerSize = 40; // 12 for the core header; longer ones are zero past 40
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t bitCount = 8;
    std::uint32_t compression = 0;
    // 0x00RRGGBB; three bytes an entry under the core header.
    std::vector<std::uint32_t> palette;
    // False: the header's count is 0. The core header has no count.
    bool countColours = true;
    // As stored: padded rows, or a run-length stream.
    std::vector<std::uint8_t> pixels;

    std::vector<std::uint8_t> Encode() const;
};

// A run-length stream, one op at a time; 4-bit streams pack two indices a byte.
class RunLengthStream {
  public:
    explicit RunLengthStream(bool fourBits) : fourBits_(fourBits) {}

    // `count` pixels; at 4 bits they alternate between `value`'s high and low nibble.
    RunLengthStream& Run(int count, std::uint8_t value);
    // Three or more indices as they are, padded to a 16-bit boundary.
    RunLengthStream& Literal(const std::vector<std::uint8_t>& indices);
    RunLengthStream& EndOfLine();
    RunLengthStream& Delta(int right, int up);
    RunLengthStream& EndOfBitmap();

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

  private:
    bool fourBits_;
    std::vector<std::uint8_t> bytes_;
};

} // namespace fixture
