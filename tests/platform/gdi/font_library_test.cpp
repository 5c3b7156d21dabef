// Font lookup: the answer outlives fontconfig's catalogue, which is not kept mapped.
#include "platform/gdi/font_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Lines of this process's memory map naming one of fontconfig's cache files.
int MappedFontCaches()
{
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);)
        if (line.find("fontconfig") != std::string::npos && line.find(".cache-") != std::string::npos)
            ++count;
    return count;
}

TEST(FontLibrary, LookupsKeepNoCatalogueAndAgree)
{
    const std::string first = platform::text::FindFontFile("Default");
    EXPECT_TRUE(std::filesystem::is_regular_file(first)) << first;
    TFont font;
    font.Size = 12;
    EXPECT_GT(platform::text::FaceFor(font).Height(), 0);
    EXPECT_EQ(MappedFontCaches(), 0);
    // A second lookup reads the catalogue afresh and finds the same file.
    EXPECT_EQ(platform::text::FindFontFile("Default"), first);
    EXPECT_EQ(platform::text::FindFontFile("sans-serif"), first);
    EXPECT_EQ(MappedFontCaches(), 0);
}

} // namespace
