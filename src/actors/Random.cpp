// The shared random generator: a Mersenne twister, whose output sequence the language fixes, with
// an unbiased range reduction of our own (the standard distributions differ between libraries).
#include "actors/Random.h"

#include <random>

namespace {

constexpr std::uint32_t kSeed = 20240611u;

std::mt19937& Generator()
{
    static std::mt19937 generator(kSeed);
    return generator;
}

} // namespace

std::int32_t RandomBelow(std::int32_t count)
{
    if (count <= 0)
        return 0;
    const std::uint64_t range = std::uint32_t(count);
    // Multiply-shift maps a 32-bit draw onto 0..count-1; the draws that would favour the low
    // results (fewer than count of every 2^32) are thrown back.
    std::uint64_t product = std::uint64_t(Generator()()) * range;
    std::uint32_t low = std::uint32_t(product);
    if (low < range) {
        const std::uint32_t threshold = std::uint32_t(-std::uint32_t(range)) % std::uint32_t(range);
        while (low < threshold) {
            product = std::uint64_t(Generator()()) * range;
            low = std::uint32_t(product);
        }
    }
    return std::int32_t(product >> 32);
}

void RestartRandom()
{
    Generator().seed(kSeed);
}
