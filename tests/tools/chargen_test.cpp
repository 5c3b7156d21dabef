// Checks the character archive: entry layout, the shadow, the walking frames and byte-identical output.
#include "archive_writer.h"
#include "colour.h"
#include "frame.h"
#include "image_sets.h"
#include "outfit.h"
#include "pose.h"
#include "support/own_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using chargen::Frame;
using chargen::Heading;
using chargen::Material;

// One archive entry as stored. An entry without an image keeps its zeros and an empty `Pixels`, so
// `At` may be called only on an image, and with a place inside W by H, since it checks nothing.
struct ParsedEntry {
    bool Image = false;
    std::uint16_t MaxX = 0, MaxY = 0, DataSize = 0, W = 0, H = 0;
    std::vector<std::uint16_t> Pixels;

    std::uint16_t At(int x, int y) const { return Pixels[std::size_t(y) * W + x]; }
};

// Low byte first: 0x34 0x12 reads as 0x1234. The caller must have checked that both bytes exist.
std::uint16_t Read16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::uint16_t(b[at] | b[at + 1] << 8);
}

// Reads every entry front to back the way the game does; a truncated entry is reported
// and ends the parse.
std::vector<ParsedEntry> ParseArchive(const std::vector<std::uint8_t>& bytes, bool& endedCleanly)
{
    std::vector<ParsedEntry> entries;
    std::size_t at = 0;
    endedCleanly = true;
    while (at < bytes.size()) {
        ParsedEntry e;
        // Any byte other than the image marker is a whole entry by itself, one byte long, and
        // still takes a number in the count.
        e.Image = bytes[at++] == chargen::kImageMarker;
        if (e.Image) {
            // The three header words must fit before they are read. On failure the partial entry
            // is dropped and the entries before it are returned.
            if (at + 6 > bytes.size())
                return endedCleanly = false, entries;
            e.MaxX = Read16(bytes, at);
            e.MaxY = Read16(bytes, at + 2);
            e.DataSize = Read16(bytes, at + 4);
            at += 6;
            // DataSize covers the W and H words as well as the pixels, so less than 4 cannot hold
            // even those.
            if (e.DataSize < 4 || at + e.DataSize > bytes.size())
                return endedCleanly = false, entries;
            e.W = Read16(bytes, at);
            e.H = Read16(bytes, at + 2);
            // The pixel count follows DataSize, not W times H, which lets the tests compare the
            // two independently. An odd last byte is left out.
            for (std::size_t p = at + 4; p + 1 < at + e.DataSize; p += 2)
                e.Pixels.push_back(Read16(bytes, p));
            // Stepping by DataSize finds the next entry even when W and H disagree with it.
            at += e.DataSize;
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

// A file that cannot be opened gives an empty vector, which the comparison with the built file
// relies on to report it as missing.
std::vector<std::uint8_t> ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Bounds of the opaque pixels of a frame.
struct Extent {
    // The bounds start inside out, so the first opaque pixel sets all four. A frame with none
    // keeps Right and Bottom at -1.
    int Left = 1 << 20, Right = -1, Top = 1 << 20, Bottom = -1;
};

Extent OpaqueExtent(const Frame& f)
{
    Extent e;
    for (int y = 0; y < f.Height(); ++y)
        for (int x = 0; x < f.Width(); ++x)
            if (f.Opaque(x, y)) {
                e.Left = std::min(e.Left, x);
                e.Right = std::max(e.Right, x);
                e.Top = std::min(e.Top, y);
                e.Bottom = std::max(e.Bottom, y);
            }
    return e;
}

// Mean column of the pixels painted `material` in rows top..bottom; nullopt if none.
std::optional<double> MeanColumn(const Frame& f, Material material, int top, int bottom)
{
    double sum = 0;
    int count = 0;
    // Callers may pass rows beyond the frame; they are clamped here. Both ends are included.
    for (int y = std::max(top, 0); y <= std::min(bottom, f.Height() - 1); ++y)
        for (int x = 0; x < f.Width(); ++x)
            if (f.PaintAt(x, y) == material) {
                sum += x;
                ++count;
            }
    return count ? std::optional<double>(sum / count) : std::nullopt;
}

int CountPaint(const Frame& f, Material material)
{
    int count = 0;
    for (int y = 0; y < f.Height(); ++y)
        for (int x = 0; x < f.Width(); ++x)
            count += f.PaintAt(x, y) == material;
    return count;
}

// Transparent pixels next to a figure pixel that is not the dark rim: a dropout inside
// the body, or a figure without its outline.
int UnrimmedTransparentPixels(const ParsedEntry& e)
{
    int count = 0;
    for (int y = 0; y < e.H; ++y)
        for (int x = 0; x < e.W; ++x) {
            if (e.At(x, y) != chargen::kTransparent565)
                continue;
            // Only the four side neighbours count, and those off the frame are passed over, so a
            // figure touching the edge is not faulted for it. A transparent pixel adds one however
            // many bright neighbours it has.
            bool rimmed = true;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= e.W || ny >= e.H)
                    continue;
                const std::uint16_t n = e.At(nx, ny);
                rimmed = rimmed && (n == chargen::kTransparent565 || chargen::Luma(chargen::From565(n)) < 40);
            }
            count += !rimmed;
        }
    return count;
}

// Width of the opaque span over the lowest rows of the figure: the feet apart or together.
int FootSpread(const Frame& f)
{
    // Needs a figure whose lowest opaque row is at least 8, because the nine rows scanned are not
    // clamped at the top.
    const Extent e = OpaqueExtent(f);
    int left = f.Width(), right = -1;
    for (int y = e.Bottom - 8; y <= e.Bottom; ++y)
        for (int x = 0; x < f.Width(); ++x)
            if (f.Opaque(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // The distance between the outermost columns, one less than the width in pixels: columns 10 to
    // 20 give 10. The tests only compare spreads with each other, so the difference cancels out.
    return right - left;
}

// The archive and the rendered frames are made once for the suite and kept in function-local
// statics, which the tests only read. The parsed entries show what the file stores; the frames
// also tell which material each pixel shows, which the stored colours alone do not.
class CharacterArchive : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        Bytes() = chargen::BuildArchive();
        bool clean = false;
        Entries() = ParseArchive(Bytes(), clean);
        Clean() = clean;
        // Pushed in the order of the cast, so that a set's number indexes both this list and
        // `chargen::EntryOf`.
        for (const chargen::Outfit& outfit : chargen::Cast())
            Sets().push_back(chargen::BuildImageSet(outfit));
    }
    static std::vector<std::uint8_t>& Bytes()
    {
        static std::vector<std::uint8_t> bytes;
        return bytes;
    }
    static std::vector<ParsedEntry>& Entries()
    {
        static std::vector<ParsedEntry> entries;
        return entries;
    }
    static bool& Clean()
    {
        static bool clean = false;
        return clean;
    }
    // Rendered frames, with what each pixel shows, per image set.
    static std::vector<std::vector<Frame>>& Sets()
    {
        static std::vector<std::vector<Frame>> sets;
        return sets;
    }
    static const std::vector<Frame>& Player() { return Sets()[chargen::kPlayerImageSet]; }
    // Entry k, counted from 1 as the game counts them.
    static const ParsedEntry& Entry(int k) { return Entries().at(std::size_t(k - 1)); }
};

TEST(CharacterColour, EncodesFiveSixFiveAndKeepsWhiteOpaque)
{
    struct Case {
        chargen::Rgb In;
        std::uint16_t Out;
    };
    // White would pack to 0xFFFF, the transparent value, so it loses its lowest green bit and
    // becomes 0xFFDF. So does (248, 252, 248), which has the same top bits. (247, 251, 247) packs
    // to 30, 62, 30, or 0xF7DE, and needs no change; (8, 4, 8) sets the lowest bit of each
    // channel.
    const Case cases[] = {
        {{0, 0, 0}, 0x0000},       {{255, 0, 0}, 0xF800},     {{0, 255, 0}, 0x07E0},     {{0, 0, 255}, 0x001F},
        {{255, 255, 255}, 0xFFDF}, {{248, 252, 248}, 0xFFDF}, {{247, 251, 247}, 0xF7DE}, {{8, 4, 8}, 0x0821},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chargen::To565(c.In), c.Out) << int(c.In.R) << "," << int(c.In.G) << "," << int(c.In.B);
}

TEST_F(CharacterArchive, EntriesAreWellFormedAndFillTheLoadedRange)
{
    ASSERT_TRUE(Clean()) << "the archive ends inside an entry";
    // At least, not exactly: entries past the loaded range are allowed, and the loop checks them
    // too.
    ASSERT_GE(Entries().size(), std::size_t(chargen::kArchiveEntries));
    for (std::size_t k = 0; k < Entries().size(); ++k) {
        const ParsedEntry& e = Entries()[k];
        if (!e.Image)
            continue;
        SCOPED_TRACE("entry " + std::to_string(k + 1));
        // MaxX and MaxY are the last column and row, so a picture 40 wide stores 39.
        EXPECT_EQ(e.W, e.MaxX + 1);
        EXPECT_EQ(e.H, e.MaxY + 1);
        // Four bytes for W and H, then two a pixel: 40 by 64 gives 4 + 5120 = 5124. As DataSize
        // has 16 bits, an entry can hold 32765 pixels at most.
        EXPECT_EQ(e.DataSize, 4 + 2 * e.W * e.H);
        EXPECT_EQ(e.Pixels.size(), std::size_t(e.W) * e.H);
    }
}

TEST_F(CharacterArchive, FirstEntryIsADitheredDarkShadow)
{
    const ParsedEntry& shadow = Entry(chargen::kShadowEntry);
    ASSERT_TRUE(shadow.Image);
    int opaque = 0;
    double columnSum = 0;
    for (int y = 0; y < shadow.H; ++y)
        for (int x = 0; x < shadow.W; ++x) {
            const std::uint16_t p = shadow.At(x, y);
            if (p == chargen::kTransparent565)
                continue;
            EXPECT_LT(chargen::Luma(chargen::From565(p)), 48) << "at " << x << "," << y;
            ++opaque;
            columnSum += x;
        }
    // Stops the test before the mean below divides by zero.
    ASSERT_GT(opaque, 0);
    // Centred under the frames' middle column, which is where the feet stand.
    EXPECT_NEAR(columnSum / opaque, (shadow.W - 1) / 2.0, 1.0);
    // Dithered: the middle row mixes dark and transparent pixels instead of a solid bar.
    int darkInMiddleRow = 0, clearInMiddleRow = 0;
    // Eight columns around the centre, where a solid shadow would have no gaps; the shadow must be
    // at least eight wide.
    for (int x = shadow.W / 2 - 4; x < shadow.W / 2 + 4; ++x)
        (shadow.At(x, shadow.H / 2) == chargen::kTransparent565 ? clearInMiddleRow : darkInMiddleRow)++;
    EXPECT_GT(darkInMiddleRow, 0);
    EXPECT_GT(clearInMiddleRow, 0);
}

TEST_F(CharacterArchive, EveryImageSetHoldsTwentyEqualSizedFramesAsStored)
{
    const ParsedEntry& shadow = Entry(chargen::kShadowEntry);
    for (int set = 0; set < chargen::kImageSetCount; ++set) {
        for (int index = 0; index < chargen::kPosesPerSet; ++index) {
            SCOPED_TRACE("set " + std::to_string(set) + " index " + std::to_string(index));
            const ParsedEntry& e = Entry(chargen::EntryOf(set, index));
            ASSERT_TRUE(e.Image);
            // One size for the whole set keeps the anchored feet still from frame to frame;
            // the shadow's width makes both centre on the same column.
            EXPECT_EQ(e.W, shadow.W);
            EXPECT_EQ(e.H, Entry(chargen::EntryOf(set, 0)).H);

            const Frame& frame = Sets()[set][index];
            // The sizes must agree before the loops below use one pair of coordinates for both the
            // frame and the entry.
            ASSERT_EQ(frame.Width(), e.W);
            ASSERT_EQ(frame.Height(), e.H);
            // Ties the rendered frames to the archive: the later tests look at frames only, and
            // their findings hold for the file because of this check.
            EXPECT_EQ(chargen::Encode565(frame), e.Pixels) << "the file does not hold this render";
            int opaque = 0;
            for (int y = 0; y < e.H; ++y)
                for (int x = 0; x < e.W; ++x) {
                    // 0xFFFF is transparent and nothing else is.
                    EXPECT_EQ(frame.Opaque(x, y), e.At(x, y) != chargen::kTransparent565) << x << "," << y;
                    opaque += frame.Opaque(x, y);
                }
            // Guards against a blank or nearly blank frame, which the rim check below would pass.
            EXPECT_GT(opaque, 200);
            EXPECT_EQ(UnrimmedTransparentPixels(e), 0) << "transparent pixels against the figure's colours";
        }
    }
}

TEST_F(CharacterArchive, PlayerIsAboutSixtyPixelsTallWithFeetOnTheShadow)
{
    const ParsedEntry& shadow = Entry(chargen::kShadowEntry);
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE("standing pose " + std::to_string(index));
        const Frame& f = Player()[index];
        const Extent e = OpaqueExtent(f);
        // Both bounds are included, hence the 1: rows 4 to 63 make 60.
        EXPECT_GE(e.Bottom - e.Top + 1, 54);
        EXPECT_LE(e.Bottom - e.Top + 1, 66);
        // Frame and shadow share their bottom row on the foot line: the soles must fall
        // inside the shadow, near its middle row, and over its middle column.
        const int solesAboveFootLine = f.Height() - 1 - e.Bottom;
        EXPECT_GE(solesAboveFootLine, 1);
        EXPECT_LE(solesAboveFootLine, shadow.MaxY);
        // With MaxY at 12 the soles must lie 3 to 9 rows above the foot line.
        EXPECT_NEAR(solesAboveFootLine, shadow.MaxY / 2.0, 3.0);
        // The lowest four rows of the figure, both shoes averaged together, so feet set evenly
        // about the middle column pass.
        const auto shoes = MeanColumn(f, Material::Shoes, e.Bottom - 3, e.Bottom);
        ASSERT_TRUE(shoes);
        EXPECT_NEAR(*shoes, (shadow.W - 1) / 2.0, 3.0);
    }
}

TEST_F(CharacterArchive, StandingPosesAndWalkFramesAreAllDistinct)
{
    for (int set = 0; set < chargen::kImageSetCount; ++set) {
        const auto& frames = Sets()[set];
        // Compares the encoded colours, so two frames must look different, not merely be painted
        // with other materials.
        auto differ = [&](int a, int b) { return chargen::Encode565(frames[a]) != chargen::Encode565(frames[b]); };
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                EXPECT_TRUE(differ(a, b)) << "set " << set << ": standing poses " << a << " and " << b;
        // Walk frames follow the four standing poses in groups, one after another. Only frames of
        // the same group are compared; nothing is asked of frames from different groups.
        for (int group = 4; group < chargen::kPosesPerSet; group += chargen::kWalkFrames)
            for (int a = group; a < group + chargen::kWalkFrames; ++a)
                for (int b = a + 1; b < group + chargen::kWalkFrames; ++b)
                    EXPECT_TRUE(differ(a, b)) << "set " << set << ": walk frames " << a << " and " << b;
    }
}

// Which way the player's head shows, for every frame: in profile the face is on the
// leading side of the hair; from the front both eyes show; from behind hair covers the head.
TEST_F(CharacterArchive, PlayerFacesTheWayOfItsDirectionGroup)
{
    for (int index = 0; index < chargen::kPosesPerSet; ++index) {
        SCOPED_TRACE("index " + std::to_string(index));
        const Frame& f = Player()[index];
        const Extent e = OpaqueExtent(f);
        // The top 13 rows of the figure. Measuring from its own top keeps the window on the head
        // when the walk bobs it up or down, and keeps the skin of the hands out of the mean.
        const int headBottom = e.Top + 12;
        const auto face = MeanColumn(f, Material::Skin, e.Top, headBottom);
        const auto hair = MeanColumn(f, Material::Hair, e.Top, headBottom);
        // Hair must show from every side, but skin is required only in profile, where the two
        // means are compared.
        ASSERT_TRUE(hair);
        switch (chargen::HeadingOfIndex(index)) {
        case Heading::Left:
            ASSERT_TRUE(face);
            // The face must lead by more than 1.5 columns: with the hair's mean at 20, the face's
            // must be below 18.5. The right-hand case mirrors this.
            EXPECT_LT(*face + 1.5, *hair);
            break;
        case Heading::Right:
            ASSERT_TRUE(face);
            EXPECT_GT(*face - 1.5, *hair);
            break;
        case Heading::Toward:
            // Each eye is a single pixel, so the count over the whole frame is also the number of
            // eyes.
            EXPECT_EQ(CountPaint(f, Material::Eye), 2);
            break;
        case Heading::Away:
            EXPECT_EQ(CountPaint(f, Material::Eye), 0);
            break;
        }
    }
}

TEST_F(CharacterArchive, WalkCycleStridesAndBobs)
{
    for (int group = 4; group < chargen::kPosesPerSet; group += chargen::kWalkFrames) {
        SCOPED_TRACE("walk group " + std::to_string(group));
        const Heading heading = chargen::HeadingOfIndex(group);
        // The heading's value doubles as the index of its standing pose, so the enum and the first
        // four poses must keep the same order.
        const Frame& standing = Player()[static_cast<int>(heading)];
        // Frames 0 and 2 plant both feet apart, 1 and 3 pass one leg under the body.
        const int contactTop = std::max(OpaqueExtent(Player()[group]).Top, OpaqueExtent(Player()[group + 2]).Top);
        // Rows count downwards, so a larger top is a lower head. With contact tops 8 and 8 and
        // passing tops 6 and 7, this compares 8 with 6: the lowest contact head against the
        // highest passing one.
        const int passingTop = std::min(OpaqueExtent(Player()[group + 1]).Top, OpaqueExtent(Player()[group + 3]).Top);
        EXPECT_GT(contactTop, passingTop) << "the head does not bob";
        // Only a side view spreads the stride across columns; toward or away, the legs move along
        // the line of sight and the width says little.
        if (heading == Heading::Left || heading == Heading::Right) {
            for (int contact : {group, group + 2}) {
                // Both contact frames must be more than 8 columns wider at the feet than the
                // standing pose, and more than 4 wider than the first passing frame, whose moving
                // leg may still stick out a little.
                EXPECT_GT(FootSpread(Player()[contact]), FootSpread(standing) + 8) << "frame " << contact;
                EXPECT_GT(FootSpread(Player()[contact]), FootSpread(Player()[group + 1]) + 4) << "frame " << contact;
            }
        }
    }
}

TEST_F(CharacterArchive, BytesAreDeterministicAndMatchTheBuiltFile)
{
    // A second build in the same process must give the same bytes, so state left over from the
    // first one would show here.
    EXPECT_EQ(chargen::BuildArchive(), Bytes());
    const std::string path = testsupport::OwnFolder() + "Byul.Dat";
    const std::vector<std::uint8_t> built = ReadAll(path);
    // Stops here when the file is missing or empty, so that the failure names the path instead of
    // printing a mismatch of whole archives.
    ASSERT_FALSE(built.empty()) << path << " was not written by the build";
    EXPECT_EQ(built, Bytes());
}

} // namespace
