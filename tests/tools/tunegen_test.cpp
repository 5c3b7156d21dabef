// Checks the MIDI writer's encoding and the title tune: file structure, length, instruments, notes and the ending.
#include "midi_writer.h"
#include "score.h"
#include "title_tune.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

using tunegen::Bytes;
using tunegen::MidiTrack;

// ---- an independent reader of standard MIDI files, strict about everything the writer must get right ----

struct SmfEvent {
    std::uint32_t tick;
    std::uint8_t status; // 0xFF for meta events
    std::uint8_t metaType;
    Bytes data;
};

struct SmfTrack {
    std::string name;
    std::vector<SmfEvent> events; // the closing end-of-track included
};

struct SmfFile {
    std::uint16_t format;
    std::uint16_t division;
    std::vector<SmfTrack> tracks;
};

class SmfReader {
  public:
    explicit SmfReader(const Bytes& bytes) : bytes_(bytes) {}

    SmfFile Read()
    {
        Expect4("MThd");
        if (Read32() != 6)
            throw std::runtime_error("header length is not 6");
        SmfFile file{};
        file.format = Read16();
        const std::uint16_t trackCount = Read16();
        file.division = Read16();
        for (std::uint16_t i = 0; i < trackCount; ++i)
            file.tracks.push_back(ReadTrack());
        if (at_ != bytes_.size())
            throw std::runtime_error("bytes after the last announced track");
        return file;
    }

  private:
    std::uint8_t Byte()
    {
        if (at_ >= limit_)
            throw std::runtime_error("read past the end of the chunk");
        return bytes_[at_++];
    }
    std::uint16_t Read16()
    {
        const std::uint16_t hi = Byte();
        return std::uint16_t(hi << 8 | Byte());
    }
    std::uint32_t Read32()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | Byte();
        return v;
    }
    std::uint32_t VarLen()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = Byte();
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80))
                return v;
        }
        throw std::runtime_error("variable-length quantity longer than four bytes");
    }
    void Expect4(const char* tag)
    {
        for (int i = 0; i < 4; ++i)
            if (Byte() != std::uint8_t(tag[i]))
                throw std::runtime_error(std::string("missing chunk ") + tag);
    }

    SmfTrack ReadTrack()
    {
        limit_ = bytes_.size();
        Expect4("MTrk");
        const std::uint32_t length = Read32();
        if (length > bytes_.size() - at_)
            throw std::runtime_error("track length runs past the end of the file");
        limit_ = at_ + length;
        SmfTrack track;
        std::uint32_t tick = 0;
        std::uint8_t running = 0;
        bool ended = false;
        while (at_ < limit_) {
            if (ended)
                throw std::runtime_error("events after end-of-track");
            tick += VarLen();
            SmfEvent event{tick, 0, 0, {}};
            std::uint8_t first = Byte();
            if (first == 0xFF) {
                event.status = 0xFF;
                event.metaType = Byte();
                const std::uint32_t n = VarLen();
                for (std::uint32_t i = 0; i < n; ++i)
                    event.data.push_back(Byte());
                running = 0;
                if (event.metaType == 0x2F)
                    ended = true;
                if (event.metaType == 0x03)
                    track.name.assign(event.data.begin(), event.data.end());
            } else if (first == 0xF0 || first == 0xF7) {
                throw std::runtime_error("unexpected system exclusive event");
            } else {
                if (first & 0x80) {
                    running = first;
                    first = Byte();
                } else if (running == 0) {
                    throw std::runtime_error("data byte without a running status");
                }
                event.status = running;
                event.data.push_back(first);
                const std::uint8_t kind = running & 0xF0;
                if (kind != 0xC0 && kind != 0xD0)
                    event.data.push_back(Byte());
                for (std::uint8_t d : event.data)
                    if (d & 0x80)
                        throw std::runtime_error("data byte with the high bit set");
            }
            track.events.push_back(std::move(event));
        }
        if (!ended)
            throw std::runtime_error("track without end-of-track");
        limit_ = bytes_.size();
        return track;
    }

    const Bytes& bytes_;
    std::size_t at_ = 0;
    std::size_t limit_ = bytes_.size();
};

SmfTrack ReadSingleTrack(const MidiTrack& track)
{
    return SmfReader(tunegen::WriteMidiFile(480, {track})).Read().tracks.at(0);
}

bool IsNoteOn(const SmfEvent& e)
{
    return (e.status & 0xF0) == 0x90 && e.data[1] != 0;
}
bool IsNoteOff(const SmfEvent& e)
{
    return (e.status & 0xF0) == 0x80 || ((e.status & 0xF0) == 0x90 && e.data[1] == 0);
}

struct Sounded {
    std::uint8_t channel;
    std::uint8_t key;
    std::uint32_t on;
    std::uint32_t off;
};

// Pairs every note-on with its note-off; a second note-on of a sounding key, a note-off of a silent key
// or a note left sounding at the end fails the test.
std::vector<Sounded> PairNotes(const SmfTrack& track)
{
    std::vector<Sounded> notes;
    std::map<std::pair<int, int>, std::uint32_t> sounding;
    for (const SmfEvent& e : track.events) {
        if (e.status == 0xFF)
            continue;
        const std::pair<int, int> id{e.status & 0x0F, e.data[0]};
        if (IsNoteOn(e)) {
            EXPECT_FALSE(sounding.contains(id)) << track.name << ": key " << id.second << " struck while sounding";
            sounding[id] = e.tick;
        } else if (IsNoteOff(e)) {
            auto it = sounding.find(id);
            if (it == sounding.end()) {
                ADD_FAILURE() << track.name << ": note-off of silent key " << id.second << " at " << e.tick;
                continue;
            }
            notes.push_back({std::uint8_t(id.first), std::uint8_t(id.second), it->second, e.tick});
            sounding.erase(it);
        }
    }
    EXPECT_TRUE(sounding.empty()) << track.name << ": " << sounding.size() << " notes never released";
    return notes;
}

// ---- the writer ----

TEST(MidiWriterTest, VariableLengthQuantities)
{
    struct Case {
        std::uint32_t value;
        Bytes bytes;
    };
    const Case cases[] = {
        {0, {0x00}},
        {0x40, {0x40}},
        {0x7F, {0x7F}},
        {0x80, {0x81, 0x00}},
        {0x2000, {0xC0, 0x00}},
        {0x3FFF, {0xFF, 0x7F}},
        {0x4000, {0x81, 0x80, 0x00}},
        {0x1FFFFF, {0xFF, 0xFF, 0x7F}},
        {0x200000, {0x81, 0x80, 0x80, 0x00}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        Bytes out{0xAA}; // appends, keeping what is there
        tunegen::AppendVarLen(out, c.value);
        Bytes expected{0xAA};
        expected.insert(expected.end(), c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(out, expected) << std::hex << c.value;
    }
    Bytes out;
    EXPECT_THROW(tunegen::AppendVarLen(out, 0x10000000), std::invalid_argument);
}

TEST(MidiWriterTest, TrackBytesUseDeltaTimesAndRunningStatus)
{
    struct Case {
        const char* what;
        void (*fill)(MidiTrack&);
        Bytes body; // after "MTrk" and the length
    };
    const Case cases[] = {
        {"notes in sequence: note-off and note-on alternate, so each states its status",
         [](MidiTrack& t) {
             t.Note(0, 480, 0, 60, 100);
             t.Note(480, 240, 0, 62, 90);
         },
         {0x00, 0x90, 60,   100,  0x83, 0x60, 0x80, 60,   64,   0x00, 0x90,
          62,   90,   0x81, 0x70, 0x80, 62,   64,   0x00, 0xFF, 0x2F, 0x00}},
        {"a chord: the second note-on and note-off run on the first's status",
         [](MidiTrack& t) {
             t.Note(0, 480, 3, 60, 70);
             t.Note(0, 480, 3, 64, 70);
         },
         {0x00, 0x93, 60, 70, 0x00, 64, 70, 0x83, 0x60, 0x83, 60, 64, 0x00, 64, 64, 0x00, 0xFF, 0x2F, 0x00}},
        {"a meta event in between cancels running status",
         [](MidiTrack& t) {
             t.Note(0, 480, 1, 60, 80);
             t.Tempo(240, 500000);
             t.Note(240, 240, 1, 67, 80);
         },
         {0x00, 0x91, 60,   80,   0x81, 0x70, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x91,
          67,   80,   0x81, 0x70, 0x81, 60,   64,   0x00, 67,   64,   0x00, 0xFF, 0x2F, 0x00}},
        {"a key struck again as it is released: the note-off comes first",
         [](MidiTrack& t) {
             t.Note(480, 480, 0, 60, 90);
             t.Note(0, 480, 0, 60, 90);
         },
         {0x00, 0x90, 60,   90,   0x83, 0x60, 0x80, 60,   64,   0x00, 0x90,
          60,   90,   0x83, 0x60, 0x80, 60,   64,   0x00, 0xFF, 0x2F, 0x00}},
        {"settings before notes at one tick, and the end moved past the last event",
         [](MidiTrack& t) {
             t.Note(0, 480, 2, 72, 50);
             t.ProgramChange(0, 2, 46);
             t.ControlChange(0, 2, 7, 100);
             t.EndAt(1440);
         },
         {0x00, 0xC2, 46,   0x00, 0xB2, 7,    100,  0x00, 0x92, 72,  50,
          0x83, 0x60, 0x82, 72,   64,   0x87, 0x40, 0xFF, 0x2F, 0x00}},
    };
    for (const Case& c : cases) {
        MidiTrack track;
        c.fill(track);
        const Bytes chunk = track.Encode();
        ASSERT_GE(chunk.size(), 8u) << c.what;
        EXPECT_EQ(Bytes(chunk.begin(), chunk.begin() + 4), (Bytes{'M', 'T', 'r', 'k'})) << c.what;
        const std::uint32_t length = std::uint32_t(chunk[4]) << 24 | chunk[5] << 16 | chunk[6] << 8 | chunk[7];
        EXPECT_EQ(length, chunk.size() - 8) << c.what;
        EXPECT_EQ(Bytes(chunk.begin() + 8, chunk.end()), c.body) << c.what;
    }
}

TEST(MidiWriterTest, FileHeaderAnnouncesFormatOneAndEveryTrack)
{
    MidiTrack tempo;
    tempo.Tempo(0, 600000);
    MidiTrack notes;
    notes.TrackName(0, "Harp");
    notes.Note(0, 96, 0, 60, 60);
    const Bytes file = tunegen::WriteMidiFile(96, {tempo, notes, notes});
    const Bytes header(file.begin(), file.begin() + 14);
    EXPECT_EQ(header, (Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 3, 0, 96}));
    const SmfFile read = SmfReader(file).Read();
    ASSERT_EQ(read.tracks.size(), 3u);
    EXPECT_EQ(read.tracks[1].name, "Harp");
    EXPECT_EQ(read.tracks[2].events.size(), read.tracks[1].events.size());
}

TEST(MidiWriterTest, RefusesWhatTheFormatCannotHold)
{
    struct Case {
        const char* what;
        void (*call)(MidiTrack&);
    };
    const Case cases[] = {
        {"channel 16", [](MidiTrack& t) { t.Note(0, 10, 16, 60, 60); }},
        {"key 128", [](MidiTrack& t) { t.Note(0, 10, 0, 128, 60); }},
        {"velocity 0, which reads as a note-off", [](MidiTrack& t) { t.Note(0, 10, 0, 60, 0); }},
        {"velocity 128", [](MidiTrack& t) { t.Note(0, 10, 0, 60, 128); }},
        {"a note of no length", [](MidiTrack& t) { t.Note(0, 0, 0, 60, 60); }},
        {"program 128", [](MidiTrack& t) { t.ProgramChange(0, 0, 128); }},
        {"controller value 128", [](MidiTrack& t) { t.ControlChange(0, 0, 7, 128); }},
        {"tempo 0", [](MidiTrack& t) { t.Tempo(0, 0); }},
        {"tempo beyond three bytes", [](MidiTrack& t) { t.Tempo(0, 0x1000000); }},
    };
    for (const Case& c : cases) {
        MidiTrack track;
        EXPECT_THROW(c.call(track), std::invalid_argument) << c.what;
    }
    EXPECT_THROW(tunegen::WriteMidiFile(480, {}), std::invalid_argument);
    EXPECT_THROW(tunegen::WriteMidiFile(0, {MidiTrack{}}), std::invalid_argument);
}

TEST(MidiWriterTest, ReaderSeesTheNotesThatWereWritten)
{
    MidiTrack track;
    track.Note(100, 50, 4, 40, 90);
    track.Note(120, 200, 4, 47, 90);
    track.Note(150, 10, 4, 40, 90);
    const std::vector<Sounded> notes = PairNotes(ReadSingleTrack(track));
    ASSERT_EQ(notes.size(), 3u);
    std::set<std::tuple<int, int, std::uint32_t, std::uint32_t>> got;
    for (const Sounded& n : notes)
        got.insert({n.channel, n.key, n.on, n.off});
    EXPECT_EQ(got, (std::set<std::tuple<int, int, std::uint32_t, std::uint32_t>>{
                       {4, 40, 100, 150}, {4, 47, 120, 320}, {4, 40, 150, 160}}));
}

// ---- the score ----

TEST(TitleScoreTest, EverySectionFillsItsBars)
{
    for (const tunegen::Section& section : tunegen::TitleScore()) {
        SCOPED_TRACE(std::string(section.name));
        std::uint32_t length = 0;
        for (const tunegen::ScoreNote& note : section.melody)
            length += note.length;
        EXPECT_EQ(length, section.bars * tunegen::kBarTicks);
        const std::size_t chords = section.accompaniment == tunegen::Accompaniment::FinalChord ? 1 : section.bars;
        EXPECT_EQ(section.chords.size(), chords);
        for (const tunegen::Chord& chord : section.chords) {
            EXPECT_TRUE(chord.third == 3 || chord.third == 4) << chord.name;
            // The pad voicing holds exactly the chord's root, third and fifth.
            const std::set<int> triad{chord.root % 12, (chord.root + chord.third) % 12, (chord.root + 7) % 12};
            std::set<int> voiced;
            for (std::uint8_t key : chord.pad)
                voiced.insert(key % 12);
            EXPECT_EQ(voiced, triad) << chord.name;
        }
    }
}

// ---- the arranged tune ----

class TitleTuneTest : public ::testing::Test {
  protected:
    // Built and read once for the whole suite.
    static void SetUpTestSuite()
    {
        bytes_ = std::make_unique<Bytes>(tunegen::BuildTitleTune());
        file_ = std::make_unique<SmfFile>(SmfReader(*bytes_).Read());
    }
    static void TearDownTestSuite()
    {
        file_.reset();
        bytes_.reset();
    }

    static const SmfTrack* Track(const std::string& name)
    {
        for (const SmfTrack& t : file_->tracks)
            if (t.name == name)
                return &t;
        return nullptr;
    }

    static inline std::unique_ptr<Bytes> bytes_;
    static inline std::unique_ptr<SmfFile> file_;
};

TEST_F(TitleTuneTest, IsAFormatOneFileWithATempoTrackFirst)
{
    EXPECT_EQ(file_->format, 1);
    EXPECT_EQ(file_->division, tunegen::kTicksPerQuarter);
    ASSERT_GE(file_->tracks.size(), 4u);
    // In format 1 the tempo map lives in the first track and nowhere else.
    auto hasTempo = [](const SmfTrack& t) {
        return std::any_of(t.events.begin(), t.events.end(),
                           [](const SmfEvent& e) { return e.status == 0xFF && e.metaType == 0x51; });
    };
    EXPECT_TRUE(hasTempo(file_->tracks[0]));
    for (std::size_t i = 1; i < file_->tracks.size(); ++i)
        EXPECT_FALSE(hasTempo(file_->tracks[i])) << file_->tracks[i].name;
    for (const SmfTrack& t : file_->tracks)
        EXPECT_EQ(t.events.back().tick, file_->tracks[0].events.back().tick) << t.name << " ends at another time";
}

TEST_F(TitleTuneTest, LastsBetweenHalfAMinuteAndAMinute)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tempi; // tick, microseconds per quarter
    for (const SmfEvent& e : file_->tracks[0].events)
        if (e.status == 0xFF && e.metaType == 0x51) {
            ASSERT_EQ(e.data.size(), 3u);
            tempi.push_back({e.tick, std::uint32_t(e.data[0]) << 16 | e.data[1] << 8 | e.data[2]});
        }
    std::uint32_t end = 0;
    for (const SmfTrack& t : file_->tracks)
        end = std::max(end, t.events.back().tick);

    double seconds = 0;
    std::uint32_t tick = 0;
    std::uint32_t micros = 500000; // the format's tempo until the first tempo event
    for (const auto& [at, next] : tempi) {
        seconds += double(at - tick) * micros / file_->division / 1e6;
        tick = at;
        micros = next;
    }
    seconds += double(end - tick) * micros / file_->division / 1e6;
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 60.0);
    // A calm tempo: between 60 and 110 quarter notes a minute throughout.
    for (const auto& [at, us] : tempi) {
        EXPECT_GE(us, 60'000'000u / 110) << "at tick " << at;
        EXPECT_LE(us, 60'000'000u / 60) << "at tick " << at;
    }
}

TEST_F(TitleTuneTest, InstrumentTracksChooseTheirSoundBeforeTheirFirstNote)
{
    int withNotes = 0;
    std::set<int> channels;
    for (std::size_t i = 1; i < file_->tracks.size(); ++i) {
        const SmfTrack& t = file_->tracks[i];
        SCOPED_TRACE(t.name);
        std::set<int> trackChannels;
        bool programmed = false;
        bool notes = false;
        for (const SmfEvent& e : t.events) {
            if (e.status == 0xFF)
                continue;
            trackChannels.insert(e.status & 0x0F);
            if ((e.status & 0xF0) == 0xC0)
                programmed = true;
            if (IsNoteOn(e)) {
                EXPECT_TRUE(programmed) << "note before the program change";
                notes = true;
            }
        }
        EXPECT_EQ(trackChannels.size(), 1u) << "an instrument track plays on one channel";
        for (int c : trackChannels)
            EXPECT_TRUE(channels.insert(c).second) << "channel " << c << " shared with another track";
        withNotes += notes;
    }
    EXPECT_GE(withNotes, 3);
    EXPECT_FALSE(channels.contains(9)) << "channel 10 would turn an instrument into drums";
}

TEST_F(TitleTuneTest, EveryNoteIsReleasedAndStaysInItsInstrumentsRange)
{
    struct Range {
        const char* track;
        int low, high;
    };
    // Comfortable ranges of the General MIDI instruments (MIDI keys).
    const Range ranges[] = {
        {"Flute", 60, 96}, {"Oboe", 58, 91},    {"Celesta", 60, 108},
        {"Harp", 24, 103}, {"Strings", 40, 96}, {"Pizzicato bass", 28, 72},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.track);
        const SmfTrack* t = Track(r.track);
        ASSERT_NE(t, nullptr);
        const std::vector<Sounded> notes = PairNotes(*t);
        EXPECT_FALSE(notes.empty());
        for (const Sounded& n : notes) {
            EXPECT_GE(n.key, r.low) << "at tick " << n.on;
            EXPECT_LE(n.key, r.high) << "at tick " << n.on;
            EXPECT_GT(n.off, n.on);
        }
    }
}

TEST_F(TitleTuneTest, StaysInDDorian)
{
    const std::set<int> mode{2, 4, 5, 7, 9, 11, 0}; // D E F G A B C
    for (const SmfTrack& t : file_->tracks)
        for (const SmfEvent& e : t.events) {
            if (IsNoteOn(e)) {
                EXPECT_TRUE(mode.contains(e.data[0] % 12)) << t.name << ": key " << int(e.data[0]) << " at " << e.tick;
            }
        }
}

TEST_F(TitleTuneTest, MelodyVoicesPlayOneNoteAtATime)
{
    for (const char* name : {"Flute", "Oboe", "Celesta"}) {
        SCOPED_TRACE(name);
        const SmfTrack* t = Track(name);
        ASSERT_NE(t, nullptr);
        std::vector<Sounded> notes = PairNotes(*t);
        std::sort(notes.begin(), notes.end(), [](const Sounded& a, const Sounded& b) { return a.on < b.on; });
        for (std::size_t i = 1; i < notes.size(); ++i)
            EXPECT_LE(notes[i - 1].off, notes[i].on) << "overlap at tick " << notes[i].on;
    }
}

TEST_F(TitleTuneTest, EndsOnAHeldDMinorChordWithDInTheBass)
{
    std::vector<Sounded> all;
    for (std::size_t i = 1; i < file_->tracks.size(); ++i) {
        const std::vector<Sounded> notes = PairNotes(file_->tracks[i]);
        all.insert(all.end(), notes.begin(), notes.end());
    }
    ASSERT_FALSE(all.empty());
    std::uint32_t lastStart = 0;
    for (const Sounded& n : all)
        lastStart = std::max(lastStart, n.on);
    // What sounds just after the last note begins is the final chord.
    std::set<int> pitchClasses;
    int lowest = 128;
    std::uint32_t held = 0;
    for (const Sounded& n : all)
        if (n.on <= lastStart && n.off > lastStart) {
            pitchClasses.insert(n.key % 12);
            lowest = std::min<int>(lowest, n.key);
            held = std::max(held, n.off - lastStart);
        }
    EXPECT_EQ(pitchClasses, (std::set<int>{2, 5, 9}));
    EXPECT_EQ(lowest % 12, 2);
    EXPECT_GE(held, tunegen::kBarTicks) << "the final chord is held at least a bar";
    // And the file goes on a little after the last note-off, for the sound to die away.
    std::uint32_t lastOff = 0;
    for (const Sounded& n : all)
        lastOff = std::max(lastOff, n.off);
    EXPECT_GT(file_->tracks[0].events.back().tick, lastOff);
}

TEST_F(TitleTuneTest, SameBytesEveryTimeAndInTheBuiltFile)
{
    EXPECT_EQ(tunegen::BuildTitleTune(), *bytes_);
#ifdef ORVO_TITLE_TUNE
    std::ifstream in(ORVO_TITLE_TUNE, std::ios::binary);
    ASSERT_TRUE(in) << "the build writes Title.MID beside the program";
    const Bytes built{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(built, *bytes_) << "Title.MID is stale or made differently";
#endif
}

} // namespace
