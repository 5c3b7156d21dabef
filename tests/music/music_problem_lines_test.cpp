// The one stderr line for each music problem a player meets, naming what is wrong; the game
// plays on silently.
#include "music/DirectMusic.h"
#include "platform/dmusic/dmusic_test_support.h"
#include "platform/win/resources.h"
#include "support/problem_lines.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace {

namespace hooks = platform::dmusic_testing;

class MusicProblemLines : public dmusic_test::CapturedMusicTest {
  protected:
    midi_bytes::ScratchFolder folder;
};

TEST_F(MusicProblemLines, OneLineNamesEachProblem)
{
    // A RIFF header of form sfbk with size 0 and no chunks after it: it starts like a soundfont
    // but holds none of the data.
    midi_bytes::WriteFile(folder.Path() / "broken.sf2", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 's', 'f', 'b', 'k'});
    // Plain text without the MThd chunk that opens a standard MIDI file.
    midi_bytes::WriteFile(folder.Path() / "Title.MID", {'M', 'u', 's', 'i', 'c'});
    // The name exists, so this case differs from the missing tune, yet it cannot be read as a
    // file.
    std::filesystem::create_directory(folder.Path() / "Folder.MID");
    const std::string missingFont = (folder.Path() / "none.sf2").string();
    const std::string brokenFont = (folder.Path() / "broken.sf2").string();
    const bool haveFont = !hooks::FoundSoundFont().empty();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool needsSoundFont; // the player must start for the problem to show
        std::string tune;    // loaded after Init when not empty
        // Pieces of text that must all occur in the one line reported.
        std::vector<std::string> parts;
        bool builtIn = false; // the tune is the program's resource of that name
    };
    static const unsigned char kNotMidi[] = {'M', 'u', 's', 'i', 'c'};
    static const platform::EmbeddedResource kBrokenTune[] = {
        {"BrokenTune.MID", RT_RCDATA, kNotMidi, sizeof kNotMidi, nullptr}, {nullptr, nullptr, nullptr, 0, nullptr}};
    // A function-local static is initialised once, so repeating the test in the same process does
    // not register the table again.
    static const bool registered = platform::RegisterEmbeddedResources(kBrokenTune);
    ASSERT_TRUE(registered);
    const Case cases[] = {
        {"no soundfont",
         [&] { hooks::SetSoundFont(missingFont); },
         false,
         "",
         {"no General MIDI soundfont", missingFont}},
        {"not a soundfont", [&] { hooks::SetSoundFont(brokenFont); }, false, "", {brokenFont, "not a whole soundfont"}},
        {"no audio device",
         [] {
             // The loop turns capture on before each arrange, so this case has to turn it off
             // again for the missing audio device to matter.
             hooks::SetCaptureOutput(false);
             hooks::SetAudioOutputUnavailable(true);
         },
         true,
         "",
         {"no audio device"}},
        {"the tune is missing", [] {}, true, folder.EngineName("Missing.MID"), {"Missing.MID", "cannot be read"}},
        {"the tune is a folder", [] {}, true, folder.EngineName("Folder.MID"), {"Folder.MID", "cannot be read"}},
        {"the tune is not MIDI",
         [] {},
         true,
         folder.EngineName("Title.MID"),
         {"Title.MID", "not a standard MIDI file"}},
        {"no file and none built in",
         [] {},
         true,
         "NoSuchTune.MID",
         {"NoSuchTune.MID: not found beside the program, and none is built into it"},
         true},
        {"the built-in tune is not MIDI",
         [] {},
         true,
         "BrokenTune.MID",
         {"BrokenTune.MID (built in): not a standard MIDI file"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsSoundFont && !haveFont)
            continue;
        // Hooks are reset first, then given the common setting, then arranged, so nothing carries
        // over from the previous case and arrange has the last word.
        hooks::ResetTestHooks();
        hooks::SetCaptureOutput(true);
        c.arrange();
        // Created before the music object, so that lines written during construction and Init are
        // collected too.
        ProblemLines problems;
        auto music = std::make_unique<TDirectMusic>();
        // The result is not asserted, because some cases set up a problem that precedes any tune.
        // A tune is loaded only after Init succeeds, and that load must then return false.
        if (music->Init(nullptr)) {
            hooks::WaitForStart(music->Performance.Get(), dmusic_test::kStartSeconds);
            if (!c.tune.empty()) {
                EXPECT_FALSE(c.builtIn ? music->LoadMidiResource(c.tune) : music->LoadMidi(c.tune));
            }
            music->Shutdown();
        }
        // Destroyed before the lines are read, so a second message from shutdown or destruction
        // would break the count of one.
        music.reset();
        std::vector<std::string> lines = problems.Lines();
        // Must be fatal, since the checks below call front(), which needs a line to exist.
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "no line" : lines.front());
        for (const std::string& part : c.parts)
            EXPECT_NE(lines.front().find(part), std::string::npos) << lines.front() << " lacks " << part;
        EXPECT_NE(lines.front().find("plays on without music"), std::string::npos) << lines.front();
        // Undoes COM initialisations still outstanding on this thread, so the next case starts at
        // depth zero.
        while (hooks::ComDepth() > 0)
            CoUninitialize();
    }
    // Reported after the loop, so the cases that need no soundfont have run and been checked even
    // where none is installed.
    if (!haveFont)
        GTEST_SKIP() << "no General MIDI soundfont installed: the cases that need the player started were skipped";
}

} // namespace
