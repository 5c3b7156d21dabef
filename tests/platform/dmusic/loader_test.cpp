// The loader's search directory and object descriptions, and the segment's parameters.
#include "platform/dmusic/dmusic_test_support.h"

#include <functional>
#include <string>

namespace dmusic_test {
namespace {

// Drives the loader with files and memory and checks both its answers and that a refusal hands
// back no object. The fixture owns a scratch folder holding tune.mid and a loader: SearchIn sets
// the directory, Named builds a description, and Get asks for the object and drops it again. The
// base class has started COM before the loader member is made, and loader and folder are gone
// before its destructor counts live objects. The last test sets segment parameters against
// performances that are uninitialised, null or foreign.
class Loading : public DirectMusicTest {
  protected:
    Loading() { midi_bytes::WriteFile(folder.Path() / "tune.mid", midi_bytes::ShortTune()); }

    HRESULT SearchIn(const std::u16string& path)
    {
        return loader->SetSearchDirectory(GUID_DirectMusicAllTypes, path.c_str(), FALSE);
    }

    // The zeroed structure supplies the terminator after the copied name. The copy is unchecked,
    // so the name must be shorter than wszFileName.
    static DMUS_OBJECTDESC Named(const std::u16string& name)
    {
        DMUS_OBJECTDESC d{};
        d.dwSize = sizeof(d);
        d.dwValidData = DMUS_OBJ_CLASS | DMUS_OBJ_FILENAME;
        d.guidClass = CLSID_DirectMusicSegment;
        std::copy(name.begin(), name.end(), d.wszFileName);
        return d;
    }

    HRESULT Get(DMUS_OBJECTDESC description, const IID& riid = IID_IDirectMusicSegment)
    {
        // The pointer starts as its own address, which is not null, so the check for null below
        // proves that a failing GetObject cleared it. On success Adopt takes the reference and the
        // temporary gives it back at once, which lets callers count live objects right after Get.
        void* object = &object;
        HRESULT result = loader->GetObject(&description, riid, &object);
        if (result == S_OK)
            ComPtr<IDirectMusicSegment>::Adopt(static_cast<IDirectMusicSegment*>(object));
        else
            EXPECT_EQ(object, nullptr);
        return result;
    }

    // Widens one byte to one char16_t without decoding, so the temporary folder's path has to be
    // ASCII.
    std::u16string FolderPath() const
    {
        std::string s = folder.Path().string();
        return std::u16string(s.begin(), s.end());
    }

    midi_bytes::ScratchFolder folder;
    ComPtr<IDirectMusicLoader> loader = MakeLoader();
};

TEST_F(Loading, SearchDirectoryAnswersWhetherItChanged)
{
    EXPECT_EQ(SearchIn(u""), S_FALSE) << "the current directory is where it starts";
    EXPECT_EQ(SearchIn(FolderPath()), S_OK);
    EXPECT_EQ(SearchIn(FolderPath()), S_FALSE);
    EXPECT_EQ(SearchIn(FolderPath() + u"/missing"), DMUS_E_LOADER_BADPATH);
    // S_OK here also shows that the refused path before it did not put the directory back to its
    // empty start.
    EXPECT_EQ(SearchIn(u""), S_OK);
    EXPECT_EQ(loader->SetSearchDirectory(GUID_DirectMusicAllTypes, nullptr, FALSE), E_POINTER);
    EXPECT_EQ(loader->SetSearchDirectory(GUID_Download, u"", FALSE), E_INVALIDARG);
}

TEST_F(Loading, FindsTheFileByDescription)
{
    std::string tune = (folder.Path() / "tune.mid").string();
    std::u16string fullPath(tune.begin(), tune.end());
    // Swaps just the last separator: /tmp/x/tune.mid becomes /tmp/x\tune.mid, so both kinds stand
    // in one path.
    std::u16string backslashed = fullPath.substr(0, fullPath.rfind(u'/')) + u"\\tune.mid";
    midi_bytes::WriteFile(folder.Path() / "text.mid", {'h', 'e', 'l', 'l', 'o'});
    const midi_bytes::Bytes tuneBytes = midi_bytes::ShortTune();

    struct Case {
        const char* name;
        std::u16string searchIn;
        std::function<void(DMUS_OBJECTDESC&)> describe;
        HRESULT expected;
        const IID* riid = &IID_IDirectMusicSegment;
    };
    // A describe function either edits the tune.mid description it is given or replaces it whole.
    // Replacing also resets dwValidData, so the full-path cases add their flag after the
    // assignment.
    const Case cases[] = {
        {"file name in the search directory", FolderPath(), [](DMUS_OBJECTDESC&) {}, S_OK},
        {"missing file", FolderPath(), [](auto& d) { d = Named(u"other.mid"); }, DMUS_E_LOADER_FAILEDOPEN},
        {"not a MIDI file", FolderPath(), [](auto& d) { d = Named(u"text.mid"); }, DMUS_E_UNSUPPORTED_STREAM},
        {"a folder is not a file", FolderPath(), [](auto& d) { d = Named(u"."); }, DMUS_E_LOADER_FAILEDOPEN},
        {"empty search directory: the name as it stands", u"", [&](auto& d) { d = Named(fullPath); }, S_OK},
        {"backslashes separate folders", u"", [&](auto& d) { d = Named(backslashed); }, S_OK},
        {"full path: the search directory is not used", FolderPath(),
         [](auto& d) {
             // The file does lie in the search directory, so a failure to open it shows that the
             // flag keeps that directory out.
             d = Named(u"tune.mid");
             d.dwValidData |= DMUS_OBJ_FULLPATH;
         },
         DMUS_E_LOADER_FAILEDOPEN},
        {"full path", FolderPath(),
         [&](auto& d) {
             d = Named(fullPath);
             d.dwValidData |= DMUS_OBJ_FULLPATH;
         },
         S_OK},
        {"memory", u"", [&](auto& d) { d = MemoryDescription(tuneBytes); }, S_OK},
        {"memory with nothing in it", u"",
         [&](auto& d) {
             d = MemoryDescription(tuneBytes);
             d.llMemLength = 0;
         },
         DMUS_E_UNSUPPORTED_STREAM},
        {"memory without an address", u"",
         [&](auto& d) {
             d = MemoryDescription(tuneBytes);
             d.pbMemData = nullptr;
         },
         E_INVALIDARG},
        {"wrong size", FolderPath(), [](auto& d) { d.dwSize = 844; }, E_INVALIDARG},
        {"no class", FolderPath(), [](auto& d) { d.dwValidData = DMUS_OBJ_FILENAME; }, DMUS_E_LOADER_NOCLASSID},
        {"another class", FolderPath(), [](auto& d) { d.guidClass = CLSID_DirectMusicLoader; },
         DMUS_E_LOADER_FORMATNOTSUPPORTED},
        {"no name", FolderPath(), [](auto& d) { d.dwValidData = DMUS_OBJ_CLASS; }, DMUS_E_LOADER_NOFILENAME},
        {"empty name", FolderPath(), [](auto& d) { d = Named(u""); }, DMUS_E_LOADER_NOFILENAME},
        {"name without its terminator", FolderPath(),
         [](auto& d) { std::fill(std::begin(d.wszFileName), std::end(d.wszFileName), u'a'); }, E_INVALIDARG},
        {"another interface", FolderPath(), [](DMUS_OBJECTDESC&) {}, E_NOINTERFACE, &IID_IDirectMusicLoader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is ignored because neighbouring cases share a directory, and setting the same
        // one again gives S_FALSE.
        SearchIn(c.searchIn);
        DMUS_OBJECTDESC description = Named(u"tune.mid");
        c.describe(description);
        EXPECT_EQ(Get(description, *c.riid), c.expected);
        // Get has already released a loaded segment, so a higher count means that the loader kept
        // or leaked an object, on success or on failure.
        EXPECT_EQ(hooks::LiveObjectCount(), 1) << "only the loader is left";
    }
}

TEST_F(Loading, SegmentParametersNeedAPerformanceOfOurs)
{
    ComPtr<IDirectMusicSegment> segment = LoadFromMemory(loader.Get(), midi_bytes::ShortTune());
    ASSERT_TRUE(segment);
    ComPtr<IDirectMusicPerformance> notInitialised = MakePerformance();
    // These four calls pin which check answers: the MIDI file parameter is accepted even with a
    // performance that was never initialised, an unknown parameter is refused as unsupported, and
    // a download tells a null performance from an uninitialised one.
    EXPECT_EQ(segment->SetParam(GUID_StandardMIDIFile, 0xFFFFFFFF, 0, 0, notInitialised.Get()), S_OK);
    EXPECT_EQ(segment->SetParam(GUID_DirectMusicAllTypes, 0xFFFFFFFF, 0, 0, notInitialised.Get()),
              DMUS_E_SET_UNSUPPORTED);
    EXPECT_EQ(segment->SetParam(GUID_Download, 0xFFFFFFFF, 0, 0, nullptr), E_POINTER);
    EXPECT_EQ(segment->SetParam(GUID_Download, 0xFFFFFFFF, 0, 0, notInitialised.Get()), DMUS_E_NOT_INIT);
    // Another implementation of the interface is no performance of ours: the parameter is
    // checked, not trusted.
    struct ForeignPerformance : RefCounted<IDirectMusicPerformance> {
        HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
        // The methods from here on report success, so an E_INVALIDARG below must come from the
        // segment recognising a foreign object, not from a call into it that failed.
        HRESULT Init(IDirectMusic**, IDirectSound*, HWND) override { return S_OK; }
        HRESULT AddPort(IDirectMusicPort*) override { return S_OK; }
        HRESULT PlaySegment(IDirectMusicSegment*, DWORD, REFERENCE_TIME, IDirectMusicSegmentState**) override
        {
            return S_OK;
        }
        HRESULT Stop(IDirectMusicSegment*, IDirectMusicSegmentState*, MUSIC_TIME, DWORD) override { return S_OK; }
        HRESULT CloseDown() override { return S_OK; }
    };
    auto foreign = ComPtr<IDirectMusicPerformance>::Adopt(new ForeignPerformance);
    IDirectMusicPerformance* notAPerformance = foreign.Get();
    EXPECT_EQ(segment->SetParam(GUID_Download, 0xFFFFFFFF, 0, 0, notAPerformance), E_INVALIDARG);
    EXPECT_EQ(segment->SetParam(GUID_Unload, 0xFFFFFFFF, 0, 0, notAPerformance), E_INVALIDARG);
}

} // namespace
} // namespace dmusic_test
