// The music player over the real platform: loading, playing, reloading while a tune plays,
// files that cannot be loaded, and shutting down.
#include "music/DirectMusic.h"
#include "platform/dmusic/dmusic_test_support.h"

#include <memory>

namespace {

namespace hooks = platform::dmusic_testing;
using dmusic_test::RenderSeconds;
using dmusic_test::Rms;

// Plays short MIDI files through a TDirectMusic that the fixture has already initialised, and
// reads the results from the performance's counters for plays, stops and downloaded segments.
// LoadMidi stops and unloads the old tune before it tries the new one, and Play starts whatever is
// loaded from the beginning. Time moves on by rendering a number of seconds. Status reads through
// the player's Performance, so it can be used only until Shutdown releases that.
class MusicPlaying : public dmusic_test::CapturedMusicTest {
  protected:
    MusicPlaying()
    {
        midi_bytes::WriteFile(folder.Path() / "tune.mid", midi_bytes::ShortTune());
        // EXPECT and not ASSERT, since an ASSERT returns from the function and a constructor does
        // not allow that.
        EXPECT_TRUE(music->Init(nullptr));
        EXPECT_EQ(hooks::WaitForStart(music->Performance.Get(), dmusic_test::kStartSeconds), hooks::StartState::Ready);
    }
    ~MusicPlaying() override
    {
        // Shutdown leaves Ready set, so a test that shuts the player down itself must clear Ready,
        // or Shutdown would run a second time here.
        if (music->Ready)
            music->Shutdown();
    }

    hooks::PerformanceStatus Status() const { return hooks::StatusOf(music->Performance.Get()); }
    std::string Tune() const { return folder.EngineName("tune.mid"); }

    // Declared before the player so that it is destroyed after it, and the files outlast the
    // player that loads them.
    midi_bytes::ScratchFolder folder;
    std::unique_ptr<TDirectMusic> music = std::make_unique<TDirectMusic>();
};

TEST_F(MusicPlaying, ALoadedTunePlaysAudibly)
{
    ASSERT_TRUE(music->LoadMidi(Tune()));
    EXPECT_TRUE(music->Segment);
    EXPECT_EQ(Status().downloadedSegments, 1);
    EXPECT_EQ(Status().plays, 0) << "loading does not play";
    ASSERT_TRUE(music->Play());
    EXPECT_TRUE(music->SegmentState);
    EXPECT_GT(Rms(RenderSeconds(music->Performance.Get(), 0.5)), 0.01);
}

TEST_F(MusicPlaying, PlayingTwiceStartsAgain)
{
    ASSERT_TRUE(music->LoadMidi(Tune()));
    ASSERT_TRUE(music->Play());
    // Holding the first state keeps its address in use. Without this the second state could be
    // made at the same address and the comparison would fail by chance.
    ComPtr<IDirectMusicSegmentState> first = music->SegmentState;
    // Moves the tune off its first frame, so that frame 0 after the second Play shows a restart.
    RenderSeconds(music->Performance.Get(), 0.5);
    ASSERT_TRUE(music->Play());
    EXPECT_NE(music->SegmentState.Get(), first.Get()) << "the first state was let go";
    EXPECT_EQ(Status().plays, 2);
    EXPECT_EQ(Status().tuneFrame, 0) << "from the beginning";
    EXPECT_TRUE(Status().playing);
}

TEST_F(MusicPlaying, PlaysAgainAfterTheEnd)
{
    ASSERT_TRUE(music->LoadMidi(Tune()));
    ASSERT_TRUE(music->Play());
    // The length is in microseconds. Dividing by 1e6 gives seconds, and the extra 0.2 carries the
    // rendering past the end.
    RenderSeconds(music->Performance.Get(), midi_bytes::kShortTuneUs / 1e6 + 0.2);
    EXPECT_FALSE(Status().playing) << "a tune plays once";
    EXPECT_TRUE(music->Segment) << "and stays loaded";
    ASSERT_TRUE(music->Play());
    EXPECT_TRUE(Status().playing);
}

TEST_F(MusicPlaying, LoadingWhileATunePlaysStopsAndUnloadsItFirst)
{
    midi_bytes::WriteFile(folder.Path() / "second.mid", midi_bytes::ShortTune());
    ASSERT_TRUE(music->LoadMidi(Tune()));
    ASSERT_TRUE(music->Play());
    RenderSeconds(music->Performance.Get(), 0.2);

    ASSERT_TRUE(music->LoadMidi(folder.EngineName("second.mid")));
    EXPECT_EQ(Status().stops, 1);
    EXPECT_FALSE(Status().playing) << "the new tune waits for Play";
    // Two downloads less one unload leaves 1. A count of 2 would mean the first tune's instruments
    // were still held.
    EXPECT_EQ(Status().downloadedSegments, 1) << "the old tune's instruments went";

    ASSERT_TRUE(music->Play());
    // The old tune is given up before the file is looked for, so a missing file still costs the
    // playing tune: the stops go from 1 to 2 and the downloads from 1 to 0.
    EXPECT_FALSE(music->LoadMidi(folder.EngineName("missing.mid")));
    EXPECT_EQ(Status().stops, 2);
    EXPECT_FALSE(Status().playing);
    EXPECT_EQ(Status().downloadedSegments, 0);
    EXPECT_FALSE(music->Segment) << "no tune is held after a failed load";
    EXPECT_FALSE(music->Play());
    EXPECT_TRUE(music->SegmentState) << "the last state stays until the next Play or Shutdown";
}

TEST_F(MusicPlaying, FilesThatCannotBeLoadedAnswerFalse)
{
    const midi_bytes::Bytes tune = midi_bytes::ShortTune();
    midi_bytes::WriteFile(folder.Path() / "empty.mid", {});
    midi_bytes::WriteFile(folder.Path() / "text.mid", {'M', 'u', 's', 'i', 'c'});
    // The header chunk of a standard MIDI file takes 14 bytes, so 30 bytes keep the header whole
    // and break off in what follows.
    midi_bytes::WriteFile(folder.Path() / "cut.mid", midi_bytes::Bytes(tune.begin(), tune.begin() + 30));
    const std::string cases[] = {
        folder.EngineName("missing.mid"),
        folder.EngineName("empty.mid"),
        folder.EngineName("text.mid"),
        folder.EngineName("cut.mid"),
        folder.Path().string() + "\\missing\\tune.mid",
        folder.EngineName(""),
    };
    // One player takes all the names in turn, so each refusal must also leave it fit for the next
    // call.
    for (const std::string& name : cases) {
        EXPECT_FALSE(music->LoadMidi(name)) << name;
        EXPECT_FALSE(music->Segment);
        EXPECT_FALSE(music->Play());
    }
    EXPECT_EQ(Status().plays, 0);
    EXPECT_EQ(Status().downloadedSegments, 0);
}

TEST_F(MusicPlaying, ShutdownStopsTheMusicAndLetsEverythingGo)
{
    ASSERT_TRUE(music->LoadMidi(Tune()));
    ASSERT_TRUE(music->Play());
    RenderSeconds(music->Performance.Get(), 0.2);
    // A reference of the test's own keeps the performance alive after Shutdown, so its final
    // status can still be read. It has to be dropped before the live objects are counted.
    ComPtr<IDirectMusicPerformance> performance = music->Performance;

    music->Shutdown();
    EXPECT_TRUE(music->Ready) << "Ready is left as it was";
    EXPECT_FALSE(music->DirectMusic || music->Performance || music->Loader || music->Segment || music->SegmentState);
    hooks::PerformanceStatus status = hooks::StatusOf(performance.Get());
    EXPECT_FALSE(status.initialised) << "closed down";
    EXPECT_EQ(status.stops, 1);
    EXPECT_EQ(hooks::ComDepth(), 0);
    performance = nullptr;
    EXPECT_EQ(hooks::LiveObjectCount(), 0);
    music->Ready = false; // already shut down
}

} // namespace
