// LoadSegment against a recording loader: the directory and file-name split, the description,
// the two parameters, and names too long for a wide name.
#include "music/DirectMusic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Checks LoadSegment without the real platform, by giving it a scripted loader that hands out a
// scripted segment. Both write what they are asked into one shared Calls record, which the fixture
// owns and which must outlive them. A LoaderScript picks the step that fails, and the record then
// shows how far the load got and whether the segment was released. The last test calls ToWide
// directly, the conversion with the same length limit.
struct Calls {
    std::vector<std::u16string> searchDirectories;
    std::vector<DMUS_OBJECTDESC> descriptions;
    std::vector<std::string> params; // "StandardMIDIFile", "Download", "Unload", "other"
    bool segmentAlive = false;
};

// Answers failOn to the parameter named by failParam and S_OK to the others. It sets segmentAlive
// while it exists, and since that is a single flag, the record can follow one segment at a time.
class RecordingSegment : public RefCounted<IDirectMusicSegment> {
  public:
    RecordingSegment(Calls& calls, IDirectMusicPerformance* expectedPerformance, HRESULT failOn, std::string failParam)
        : calls_(calls), performance_(expectedPerformance), failResult_(failOn), failParam_(std::move(failParam))
    {
        calls_.segmentAlive = true;
    }
    ~RecordingSegment() override { calls_.segmentAlive = false; }

    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    HRESULT SetParam(REFGUID type, DWORD groupBits, DWORD index, MUSIC_TIME time, void* param) override
    {
        std::string name = type == GUID_StandardMIDIFile ? "StandardMIDIFile"
                           : type == GUID_Download       ? "Download"
                           : type == GUID_Unload         ? "Unload"
                                                         : "other";
        // All bits set addresses every track group of the segment. Index 0 and time 0 go with it
        // for each parameter.
        EXPECT_EQ(groupBits, 0xFFFFFFFFu) << name;
        EXPECT_EQ(index, 0u) << name;
        EXPECT_EQ(time, 0) << name;
        EXPECT_EQ(param, static_cast<void*>(performance_)) << name << " is given the performance";
        // Recorded before the answer is chosen, so a refused parameter is listed too. A failing
        // download therefore still shows as "StandardMIDIFile", "Download".
        calls_.params.push_back(name);
        return name == failParam_ ? failResult_ : S_OK;
    }

  private:
    Calls& calls_;
    IDirectMusicPerformance* performance_;
    HRESULT failResult_;
    std::string failParam_;
};

// The defaults describe a load that succeeds. The case tables fill the fields by position, so a
// change in their order would change the meaning of those tables.
struct LoaderScript {
    HRESULT searchResult = S_OK;
    HRESULT getResult = S_OK;
    bool giveSegment = true;
    const char* failParam = ""; // the SetParam that answers E_FAIL
};

class RecordingLoader : public RefCounted<IDirectMusicLoader> {
  public:
    RecordingLoader(Calls& calls, LoaderScript script, IDirectMusicPerformance* performance)
        : calls_(calls), script_(std::move(script)), performance_(performance)
    {
    }

    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    HRESULT SetSearchDirectory(REFGUID objectClass, const WCHAR* path, BOOL clear) override
    {
        EXPECT_TRUE(objectClass == GUID_DirectMusicAllTypes);
        EXPECT_FALSE(clear);
        // The text is copied into the record, so it stays readable after the caller's wide buffer
        // is gone.
        calls_.searchDirectories.push_back(path);
        return script_.searchResult;
    }
    HRESULT GetObject(DMUS_OBJECTDESC* description, REFIID riid, void** object) override
    {
        EXPECT_TRUE(riid == IID_IDirectMusicSegment);
        calls_.descriptions.push_back(*description);
        *object = script_.giveSegment ? static_cast<IDirectMusicSegment*>(
                                            new RecordingSegment(calls_, performance_, E_FAIL, script_.failParam))
                                      : nullptr;
        // The result does not depend on whether a segment was handed out. A script can thus fail
        // and still give a segment, which LoadSegment then has to release.
        return script_.getResult;
    }

  private:
    Calls& calls_;
    LoaderScript script_;
    IDirectMusicPerformance* performance_;
};

class LoadSegmentTest : public ::testing::Test {
  protected:
    // The loader lives only for this call. A returned segment does not need it, as it refers to
    // the fixture's record and not to the loader.
    ComPtr<IDirectMusicSegment> Load(const std::string& fileName, LoaderScript script = {})
    {
        auto loader = ComPtr<IDirectMusicLoader>::Adopt(new RecordingLoader(calls, std::move(script), performance));
        return TDirectMusic::LoadSegment(performance, loader.Get(), fileName);
    }

    Calls calls;
    // Only passed through: LoadSegment hands it to the segment's parameters.
    IDirectMusicPerformance* performance = reinterpret_cast<IDirectMusicPerformance*>(&calls);
};

TEST_F(LoadSegmentTest, SplitsDirectoryFromFileName)
{
    struct Case {
        std::string fileName;
        std::u16string directory;
        std::u16string name;
    };
    // The separator belongs to neither part: "Music\" gives the directory "Music" and an empty
    // name. A colon separates too, so "C:Title.MID" gives "C" without its colon, while a colon
    // ahead of the last backslash stays in the directory.
    const Case cases[] = {
        {"Title.MID", u"", u"Title.MID"},
        {"C:\\Music\\Title.MID", u"C:\\Music", u"Title.MID"},
        {"C:Title.MID", u"C", u"Title.MID"},
        {"Music\\Old:Tunes\\Title.MID", u"Music\\Old:Tunes", u"Title.MID"},
        {"Music\\", u"Music", u""},
        {"/usr/share/games/tune.mid", u"", u"/usr/share/games/tune.mid"}, // "/" does not split
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        // Clears the record left by the case before, as the size checks below expect exactly one
        // call.
        calls = {};
        EXPECT_TRUE(Load(c.fileName));
        ASSERT_EQ(calls.searchDirectories.size(), 1u);
        EXPECT_EQ(calls.searchDirectories[0], c.directory);
        ASSERT_EQ(calls.descriptions.size(), 1u);
        const DMUS_OBJECTDESC& d = calls.descriptions[0];
        EXPECT_EQ(d.dwSize, 848u);
        // 0x12 is the class bit 0x02 plus the file-name bit 0x10. They mark the two fields checked
        // next as the ones the loader should use.
        EXPECT_EQ(d.dwValidData, 0x12u);
        EXPECT_TRUE(d.guidClass == CLSID_DirectMusicSegment);
        EXPECT_EQ(std::u16string(d.wszFileName), c.name);
        // The order counts: the segment must know it is a standard MIDI file before its
        // instruments are downloaded.
        EXPECT_EQ(calls.params, (std::vector<std::string>{"StandardMIDIFile", "Download"}));
    }
}

TEST_F(LoadSegmentTest, AnswersNoneWhenAStepFails)
{
    struct Case {
        const char* name;
        LoaderScript script;
        bool loaded;
        std::size_t getObjectCalls;
        std::vector<std::string> params;
    };
    // S_FALSE is a success code, so an unchanged search directory does not end the load. A failed
    // search directory ends it before GetObject, hence 0 calls, and a failed first parameter means
    // that Download is not tried.
    const Case cases[] = {
        {"search directory unchanged", {S_FALSE, S_OK, true, ""}, true, 1, {"StandardMIDIFile", "Download"}},
        {"search directory missing", {DMUS_E_LOADER_BADPATH, S_OK, true, ""}, false, 0, {}},
        {"loader fails", {S_OK, DMUS_E_LOADER_FAILEDOPEN, false, ""}, false, 1, {}},
        {"loader fails yet hands out a segment", {S_OK, E_FAIL, true, ""}, false, 1, {}},
        {"loader succeeds with no segment", {S_OK, S_OK, false, ""}, false, 1, {}},
        {"not a standard MIDI file", {S_OK, S_OK, true, "StandardMIDIFile"}, false, 1, {"StandardMIDIFile"}},
        {"download fails", {S_OK, S_OK, true, "Download"}, false, 1, {"StandardMIDIFile", "Download"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls = {};
        ComPtr<IDirectMusicSegment> segment = Load("Title.MID", c.script);
        EXPECT_EQ(bool(segment), c.loaded);
        EXPECT_EQ(calls.descriptions.size(), c.getObjectCalls);
        EXPECT_EQ(calls.params, c.params);
        // Lets go of the segment of a successful case. In the failed cases this pointer is already
        // empty, so the flag below shows whether LoadSegment released the segment itself.
        segment = nullptr;
        EXPECT_FALSE(calls.segmentAlive) << "the segment was not released";
    }
}

TEST_F(LoadSegmentTest, RefusesPartsTooLongForAWideName)
{
    // 259 characters and the terminator fill 260 places. The limit holds for the directory and the
    // name separately, so "Music\" with a name of 259 passes although the whole path has 265
    // characters.
    const std::string longest(259, 'd');
    const std::string tooLong(260, 'd');
    struct Case {
        std::string fileName;
        bool loaded;
    };
    const Case cases[] = {
        {longest + "\\Title.MID", true},
        {tooLong + "\\Title.MID", false},
        {"Music\\" + longest, true},
        {"Music\\" + tooLong, false},
        {tooLong, false},
        {"Music\\" + std::string(2000, 'n'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName.size());
        calls = {};
        EXPECT_EQ(bool(Load(c.fileName)), c.loaded);
        if (!c.loaded) {
            // Also holds when only the name is too long, so both parts must be converted before
            // the first call to the loader.
            EXPECT_TRUE(calls.searchDirectories.empty()) << "the loader is not touched";
        }
    }
}

TEST(DirectMusicToWide, FitsTwoHundredAndFiftyNineCharactersAndTheTerminator)
{
    struct Case {
        std::string text;
        bool fits;
        std::u16string wide;
    };
    // Each round adds one character that takes three bytes in UTF-8 but a single 16-bit unit. A
    // limit counted in bytes would wrongly refuse this text.
    std::string hangul;
    for (int i = 0; i < 259; ++i)
        hangul += "\xED\x95\x9C";
    const Case cases[] = {
        {"", true, u""},
        {"Title.MID", true, u"Title.MID"},
        {std::string(259, 'x'), true, std::u16string(259, u'x')},
        {std::string(260, 'x'), false, u""},
        {hangul, true, std::u16string(259, u'\uD55C')}, // 777 bytes, 259 characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        TDirectMusic::TWideName wide;
        // Filling the buffer first makes a missing terminator visible, since the text read back
        // would run on into the "#" characters.
        wide.fill(u'#');
        ASSERT_EQ(TDirectMusic::ToWide(c.text, wide), c.fits);
        // After a refusal the contents of the buffer are left unchecked, so callers should not
        // rely on them.
        if (c.fits) {
            EXPECT_EQ(std::u16string(wide.data()), c.wide);
        }
    }
}

} // namespace
