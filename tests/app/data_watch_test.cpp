// The watch over the data folder (--watch) in the whole program, headless: a saved map,
// sheet, archive or ice ball is what the next frame shows, a damaged one gets one line and
// changes nothing, and the character is left on ground it can stand on.
#include "actors/OvPerson.h"
#include "app/MainUnit.h"
#include "map/map_bytes.h"
#include "support/bmp_bytes.h"
#include "support/data_folder_fixture.h"
#include "support/headless_shell.h"
#include "support/problem_lines.h"
#include "support/surface_probe.h"
#include "world/OvMain.h"
#include "world/archive_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// Big enough to hold the character's starting point, (1500, 1400), with room around it.
constexpr std::int32_t kWidth = 100;
// The map fixtures are told apart by their size: reloads use 41, 42 or 44 rows, and a 20-row map
// no longer reaches the character, so changing this value shifts what those tests compare.
constexpr std::int32_t kHeight = 40;
constexpr std::int16_t kWater = 2; // blocking ground

// Every cell is the same plain one, so a test can look at any cell to learn which map is loaded.
// The first test saves ground 1 over the default 0 for that reason.
std::vector<std::uint8_t> MapOf(std::int32_t width, std::int32_t height, std::int16_t ground = 0)
{
    return mapfixture::EncodeMap(width, height,
                                 std::vector<TMapCell>(std::size_t(width * height), mapfixture::Plain(ground)));
}

// Takes its bytes by value, so the caller's whole file stays intact and can be saved again. An odd
// length rounds down: 11 bytes leave 5.
std::vector<std::uint8_t> CutShort(std::vector<std::uint8_t> bytes)
{
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// Runs the program over a scratch data folder that already holds a map. A test calls Show, changes
// a file through Save or WriteInPlace, then drives the watch by hand with CheckNow or Tick, so
// nothing depends on real time passing.
class DataWatchTest : public HeadlessShellTest {
  protected:
    void ConfigureProgram() override
    {
        // The folder has to exist before Save can write into it, and the map and the option have
        // to be in place before the form is shown.
        data_ = std::make_unique<ScratchDataFolder>();
        Save("Parola.HMp", MapOf(kWidth, kHeight));
        WatchDataFiles = true;
    }
    void TearDown() override
    {
        // The base class ends first, while the folder is still there. The option is a global, so
        // it is put back for whatever test runs next.
        HeadlessShellTest::TearDown();
        WatchDataFiles = false;
        data_.reset();
    }
    // Kept apart from SetUp so that a test can still change the option before the form is shown,
    // as the last test does.
    void Show()
    {
        Basic->Show();
        ASSERT_TRUE(MainSystem);
        ASSERT_TRUE(Basic->Watch);
    }
    // As Tiled and orvotool save: a new file renamed over the old one.
    void Save(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        // The bytes go to a neighbouring name first, so the watched name goes from the old whole
        // file to the new whole one and is never seen half written.
        data_->Write(name + ".saving", bytes);
        std::filesystem::rename(data_->Path() / (name + ".saving"), data_->Path() / name);
    }
    // As an editor that writes in place, caught half-way.
    void WriteInPlace(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        data_->Write(name, bytes);
    }
    // The watch's two looks: the change, then the file holding still.
    void TwoLooks()
    {
        EXPECT_FALSE(Basic->Watch->CheckNow()) << "a file just seen changing may still be being written";
        // The result is left unchecked because callers use this for damaged files as well as good
        // ones, and look at the outcome themselves.
        Basic->Watch->CheckNow();
    }
    // The cast is unchecked and relies on the player's slot holding a TPerson. Call it only after
    // Show, and again after each SetUp, since the actors belong to the running world.
    TPerson& Character() const { return *static_cast<TPerson*>(MainSystem->Actors[std::size_t(PlayerSlot)].get()); }
    std::string Prefix() const { return data_->Prefix(); }

  private:
    std::unique_ptr<ScratchDataFolder> data_;
};

TEST_F(DataWatchTest, TakesAChangedMapAndKeepsTheOldOneWhenTheNextIsCutShort)
{
    Show();
    ASSERT_EQ(MainSystem->Map->Height(), kHeight);
    Basic->NextFrame();

    // Both the height (40 to 42) and the ground (0 to 1) differ, so the checks below cover the
    // map's size and its cells.
    Save("Parola.HMp", MapOf(kWidth, kHeight + 2, 1));
    EXPECT_FALSE(Basic->Watch->CheckNow());
    EXPECT_EQ(MainSystem->Map->Height(), kHeight) << "not read at the first sight of the change";
    EXPECT_TRUE(Basic->Watch->CheckNow());
    EXPECT_EQ(MainSystem->Map->Height(), kHeight + 2);
    EXPECT_EQ(MainSystem->Map->FindCell(3, 4)->Ground, 1);
    EXPECT_FALSE(Basic->Watch->CheckNow()) << "a change is read once";
    Basic->NextFrame();

    // Comparing the address as well as the height shows that the map object itself was left in
    // place, not replaced by an equal one.
    const TMap* before = MainSystem->Map.get();
    ProblemLines problems;
    // The cut file was made from a map of 44 rows, so even a partly accepted one would show
    // against the 42 rows in use.
    WriteInPlace("Parola.HMp", CutShort(MapOf(kWidth, kHeight + 4)));
    TwoLooks();
    EXPECT_EQ(MainSystem->Map.get(), before);
    EXPECT_EQ(MainSystem->Map->Height(), kHeight + 2);
    ASSERT_EQ(problems.Lines().size(), 1u);
    EXPECT_EQ(problems.CountWith({"Parola.HMp: ", "Read beyond end of file", "keeps the map it had"}), 1)
        << problems.Lines()[0];
    const std::int32_t frame = FrameCount;
    for (int i = 0; i < 3; ++i)
        Basic->NextFrame();
    EXPECT_EQ(FrameCount, frame + 3) << "the game goes on";
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ProgramExitStatus(), 0);

    // Mended, it is taken again.
    Save("Parola.HMp", MapOf(kWidth, kHeight + 4));
    TwoLooks();
    EXPECT_EQ(MainSystem->Map->Height(), kHeight + 4);
}

TEST_F(DataWatchTest, TheCharacterKeepsItsPlaceWhereItCanStillStandElseTakesTheNearestStandableCell)
{
    struct Case {
        const char* what;
        std::int32_t width, height;
        // Water on every cell within this many cells of the character's (-1: none).
        std::int32_t waterAround;
        bool stays;
    };
    // A reach of 2 makes a square of 5 by 5 water cells centred on the character's cell; -1 leaves
    // the whole map plain.
    const Case cases[] = {
        {"the same ground", kWidth, kHeight, -1, true},
        {"water on its own cell and round it", kWidth, kHeight, 2, false},
        {"a map too small to reach it", kWidth, 20, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh program, because the one before has replaced the map and may
        // have moved the character and the view.
        TearDown();
        SetUp();
        Show();
        TPerson& person = Character();
        ASSERT_TRUE(person.CanStandAt(person.ExactX, person.ExactY));
        // Place, view and cell are copied before the reload, since the reload may change all of
        // them and the checks compare against the old values.
        const POINT place{person.X, person.Y};
        const POINT view{ViewX, ViewY};
        std::int32_t column = 0, row = 0;
        MainSystem->CellAt(place.x, place.y, column, row);

        std::vector<TMapCell> cells(std::size_t(c.width * c.height), mapfixture::Plain());
        // Cells are stored row by row, so the cell at column k of row r is at r * width + k.
        for (std::int32_t r = 0; r < c.height; ++r)
            for (std::int32_t k = 0; k < c.width; ++k)
                if (c.waterAround >= 0 && std::abs(k - column) <= c.waterAround && std::abs(r - row) <= c.waterAround)
                    cells[std::size_t(r * c.width + k)] = mapfixture::Plain(kWater);
        Save("Parola.HMp", mapfixture::EncodeMap(c.width, c.height, cells));
        TwoLooks();
        ASSERT_EQ(MainSystem->Map->Height(), c.height);

        EXPECT_TRUE(person.CanStandAt(person.ExactX, person.ExactY));
        EXPECT_FALSE(person.Walking);
        if (c.stays) {
            EXPECT_EQ(person.X, place.x);
            EXPECT_EQ(person.Y, place.y);
            EXPECT_EQ(ViewX, view.x);
            continue;
        }
        EXPECT_TRUE(person.X != place.x || person.Y != place.y);
        // The view goes along, so the character stays where it was on the screen.
        EXPECT_EQ(ViewX - view.x, person.X - place.x);
        EXPECT_EQ(ViewY - view.y, person.Y - place.y);
        std::int32_t nowColumn = 0, nowRow = 0;
        MainSystem->CellAt(person.X, person.Y, nowColumn, nowRow);
        if (c.waterAround >= 0) {
            // Just past the water: nothing nearer can be stood on, nothing farther is taken.
            const std::int32_t away = std::max(std::abs(nowColumn - column), std::abs(nowRow - row));
            // Distance is the larger of the column and row differences, which matches the square
            // shape of the water. With a reach of 2 the new cell must be 3 or 4 away.
            EXPECT_GT(away, c.waterAround);
            EXPECT_LE(away, c.waterAround + 2);
        }
        // And it walks from there.
        const float x = person.ExactX;
        const float y = person.ExactY;
        // The key is held for five frames and then released so that it does not stay down.
        // Movement on either axis is enough.
        platform::testing::SetScriptedKey(VK_LEFT, true);
        for (int i = 0; i < 5; ++i)
            Basic->NextFrame();
        platform::testing::SetScriptedKey(VK_LEFT, false);
        EXPECT_TRUE(person.ExactX != x || person.ExactY != y);
    }
}

// Each picture and the archive: a save reaches what the game draws from, a damaged file one
// line and nothing else.
TEST_F(DataWatchTest, ASavedSheetArchiveOrIceBallIsTakenAndADamagedOneIsNot)
{
    // One colour fills the whole picture, so the pixel a case probes can be anywhere in it.
    auto solid = [](int width, int height, std::uint32_t colour) {
        fixture::BmpPicture picture = fixture::MakePicture(width, height, 24);
        picture.pixels.assign(std::size_t(width * height), colour);
        return fixture::EncodeBmp(picture);
    };
    TArchiveBytes archive;
    // Each slot gets its own tag, so slot 5 must show 0x1005; an image landing in the wrong slot
    // would show another number.
    for (int i = 0; i < kImageSlotCount; ++i)
        archive.Tagged(std::uint16_t(0x1000 + i));
    struct Case {
        const char* file;
        std::vector<std::uint8_t> saved;
        // What the game shows of the file: a pixel, an image's first pixel, a size.
        std::function<std::uint32_t()> shown;
        std::uint32_t expected;
    };
    // Each probe looks its object up again when called, because a reload may put a new one in its
    // place. A missing image or effect reads as 0, which matches no expected value.
    const Case cases[] = {
        {"PAROLA1.BMP", solid(640, 480, 0x00FF00), [] { return probe::Rgb(Display->Sheets[1].Get(), 5, 5); }, 0x00FF00},
        {"Parola8.bmp", solid(640, 480, 0xFF0000), [] { return probe::Rgb(Display->Sheets[8].Get(), 600, 400); },
         0xFF0000},
        {"AUX1.BMP", solid(640, 480, 0x0000FF), [] { return probe::Rgb(Display->Aux[1].Get(), 320, 240); }, 0x0000FF},
        {"Byul.Dat", archive.Bytes(),
         [] { return MainSystem->Images[5] ? std::uint32_t(MainSystem->Images[5]->StoredPixels()[0]) : 0u; }, 0x1005},
        {"ice_ball.bmp", solid(6, 6, 0xFFFFFF),
         [] {
             return MainSystem->Effects[kIceBallEffect]
                        ? std::uint32_t(MainSystem->Effects[kIceBallEffect]->BitmapWidth)
                        : 0u;
         },
         6},
    };
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Without this difference at the start, the check after the save would pass even if
        // nothing had been read.
        ASSERT_NE(c.shown(), c.expected) << "the start shows another";
        Save(c.file, c.saved);
        TwoLooks();
        EXPECT_EQ(c.shown(), c.expected);
        Basic->NextFrame();

        // Created anew for each file and only after the good save, so the single line counted
        // below belongs to the damaged file.
        ProblemLines problems;
        WriteInPlace(c.file, CutShort(c.saved));
        TwoLooks();
        EXPECT_EQ(c.shown(), c.expected) << "kept";
        ASSERT_EQ(problems.Lines().size(), 1u);
        EXPECT_EQ(problems.CountWith({c.file, "; the game keeps the"}), 1) << problems.Lines()[0];
        Basic->NextFrame();
    }
    ASSERT_TRUE(MainSystem->Effects[kIceBallEffect]);
    EXPECT_EQ(MainSystem->Effects[kIceBallEffect]->DestBlend, kIceBallDestBlend) << "the glow is still added";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DataWatchTest, LooksOnlyWhenALookIsDueAndNotWithoutTheOption)
{
    Show();
    Save("Parola.HMp", MapOf(kWidth, kHeight + 1));
    TDataWatch& watch = *Basic->Watch;
    const double step = platform::TFileWatch::kPollMilliseconds;
    // The time is passed in, so no waiting is needed. With a step of s, looks fall due at 1000 + s
    // and 1000 + 2s; the ticks at half steps between them must do nothing.
    EXPECT_FALSE(watch.Tick(1000.0)) << "the first tick starts the count";
    EXPECT_FALSE(watch.Tick(1000.0 + step / 2));
    EXPECT_FALSE(watch.Tick(1000.0 + step)) << "sees the change";
    EXPECT_FALSE(watch.Tick(1000.0 + step * 1.5));
    EXPECT_EQ(MainSystem->Map->Height(), kHeight);
    EXPECT_TRUE(watch.Tick(1000.0 + step * 2)) << "sees it hold still";
    EXPECT_EQ(MainSystem->Map->Height(), kHeight + 1);

    TearDown();
    SetUp();
    // SetUp has just turned the option on again, so it is cleared here, before the form is shown.
    // The Show helper cannot be used because it requires a watch.
    WatchDataFiles = false;
    Basic->Show();
    EXPECT_FALSE(Basic->Watch);
}

} // namespace
