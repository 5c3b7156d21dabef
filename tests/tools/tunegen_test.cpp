// Checks the MIDI writer's encoding, the strict reader the checks read it with, and the title tune: file structure,
// length, instruments, notes and the ending.
#include "midi_writer.h"
#include "score.h"
#include "support/smf_reader.h"
#include "title_tune.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

using fixture::ReadSmf;
using fixture::SmfEvent;
using fixture::SmfFile;
using fixture::SmfTrack;
using tunegen::Bytes;
using tunegen::MidiTrack;

// Sends a track through the real file writer and the strict reader, so a test built on it also
// fails when the encoding is malformed. The 480 is the division in ticks per quarter, and event
// ticks do not depend on it.
SmfTrack ReadSingleTrack(const MidiTrack& track)
{
    return ReadSmf(tunegen::WriteMidiFile(480, {track})).tracks.at(0);
}

// A note-on with velocity 0 is a release by the MIDI standard, so 0x93 with data 60, 0 is not a
// strike. The mask drops the channel in the low four bits. The status is tested first because a
// program change has one data byte and no data[1].
bool IsNoteOn(const SmfEvent& e)
{
    return (e.status & 0xF0) == 0x90 && e.data[1] != 0;
}
// Accepts both ways of releasing a note, so that together with IsNoteOn each 0x80 or 0x90 message
// falls on exactly one side.
bool IsNoteOff(const SmfEvent& e)
{
    return (e.status & 0xF0) == 0x80 || ((e.status & 0xF0) == 0x90 && e.data[1] == 0);
}

// A note with both its ends as absolute ticks. It sounds from `on` up to but not including `off`,
// so a note may start at the tick where another ends.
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
    // Filled at the note-off, so the result is ordered by release and not by start. Callers that
    // need the order of starting must sort it.
    std::vector<Sounded> notes;
    std::map<std::pair<int, int>, std::uint32_t> sounding;
    for (const SmfEvent& e : track.events) {
        // Meta events belong to no channel and may carry no data, as end-of-track does, so they
        // have to be skipped before data[0] is read below.
        if (e.status == 0xFF)
            continue;
        // Channel and key together name a note, so the same key may sound on two channels at once.
        const std::pair<int, int> id{e.status & 0x0F, e.data[0]};
        if (IsNoteOn(e)) {
            EXPECT_FALSE(sounding.contains(id)) << track.name << ": key " << id.second << " struck while sounding";
            // After a faulty second strike the new tick replaces the old one. The failure is
            // already recorded and pairing goes on from the later start.
            sounding[id] = e.tick;
        } else if (IsNoteOff(e)) {
            auto it = sounding.find(id);
            if (it == sounding.end()) {
                ADD_FAILURE() << track.name << ": note-off of silent key " << id.second << " at " << e.tick;
                // There is no start to pair with, so this release is left out of the result and
                // the rest of the track is still examined.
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
    // Each byte carries seven bits, and its high bit says that another follows. 0x80 is 1 x 128 +
    // 0 and becomes 0x81 0x00; 0x2000 is 64 x 128 and becomes 0xC0 0x00. The values sit on both
    // sides of each change of length: 0x7F and 0x80, 0x3FFF and 0x4000, 0x1FFFFF and 0x200000.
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
    // One more than the largest value four bytes can hold, 4 x 7 = 28 bits. It would need a fifth
    // byte, which the format does not allow.
    EXPECT_THROW(tunegen::AppendVarLen(out, 0x10000000), std::invalid_argument);
}

// Compares whole track bodies byte for byte, since a reader would accept several encodings of the
// same music. Delta times recur in the tables: 480 is 3 x 128 + 96, written 0x83 0x60, and 240 is
// 128 + 112, written 0x81 0x70.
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
             // Note takes start, length, channel, key and velocity. The first note ends at 480
             // where the second starts, so the deltas are 480, 0 and 240. The release carries
             // velocity 64.
             t.Note(0, 480, 0, 60, 100);
             t.Note(480, 240, 0, 62, 90);
         },
         {0x00, 0x90, 60,   100,  0x83, 0x60, 0x80, 60,   64,   0x00, 0x90,
          62,   90,   0x81, 0x70, 0x80, 62,   64,   0x00, 0xFF, 0x2F, 0x00}},
        {"a chord: the second note-on and note-off run on the first's status",
         [](MidiTrack& t) {
             // Channel 3 shows in the low half of the status bytes 0x93 and 0x83. The second
             // strike is just its delta, key and velocity, and the second release likewise.
             t.Note(0, 480, 3, 60, 70);
             t.Note(0, 480, 3, 64, 70);
         },
         {0x00, 0x93, 60, 70, 0x00, 64, 70, 0x83, 0x60, 0x83, 60, 64, 0x00, 64, 64, 0x00, 0xFF, 0x2F, 0x00}},
        {"a meta event in between cancels running status",
         [](MidiTrack& t) {
             // The tempo 500000 is 0x07A120. It falls at tick 240 together with the second strike
             // and comes before it, so the strike has to state 0x91 again although the channel has
             // not changed. Both notes end at 480, where the second release can use running
             // status.
             t.Note(0, 480, 1, 60, 80);
             t.Tempo(240, 500000);
             t.Note(240, 240, 1, 67, 80);
         },
         {0x00, 0x91, 60,   80,   0x81, 0x70, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x91,
          67,   80,   0x81, 0x70, 0x81, 60,   64,   0x00, 67,   64,   0x00, 0xFF, 0x2F, 0x00}},
        {"a key struck again as it is released: the note-off comes first",
         [](MidiTrack& t) {
             // The later note is added first, so the writer has to order events by tick and not by
             // call. At tick 480 the release must precede the strike, or the new note would be cut
             // off as it begins.
             t.Note(480, 480, 0, 60, 90);
             t.Note(0, 480, 0, 60, 90);
         },
         {0x00, 0x90, 60,   90,   0x83, 0x60, 0x80, 60,   64,   0x00, 0x90,
          60,   90,   0x83, 0x60, 0x80, 60,   64,   0x00, 0xFF, 0x2F, 0x00}},
        {"settings before notes at one tick, and the end moved past the last event",
         [](MidiTrack& t) {
             // The note is added before the settings but must follow them, otherwise it would
             // start with the old instrument. The last release is at 480 and the end at 1440, a
             // delta of 960 or 7 x 128 + 64, written 0x87 0x40.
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
        // Fatal, because the checks below index the eight bytes of tag and length.
        ASSERT_GE(chunk.size(), 8u) << c.what;
        EXPECT_EQ(Bytes(chunk.begin(), chunk.begin() + 4), (Bytes{'M', 'T', 'r', 'k'})) << c.what;
        // The length is big-endian and counts the body alone. The first case has a body of 22
        // bytes, so the chunk is 30 bytes long and announces 22.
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
    // The same track is passed twice, so the count must come from the list, and the third track
    // must be written as fully as the second.
    const Bytes file = tunegen::WriteMidiFile(96, {tempo, notes, notes});
    // Eight bytes of tag and length and six of content: format 1, three tracks, 96 ticks per
    // quarter.
    const Bytes header(file.begin(), file.begin() + 14);
    EXPECT_EQ(header, (Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 3, 0, 96}));
    const SmfFile read = ReadSmf(file);
    ASSERT_EQ(read.tracks.size(), 3u);
    EXPECT_EQ(read.tracks[1].name, "Harp");
    EXPECT_EQ(read.tracks[2].events.size(), read.tracks[1].events.size());
}

// A data byte has seven bits and a channel four, so the cases take values one step outside those
// limits. Written unchecked, a 128 would look like a status byte to a reader.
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
        // A fresh track for each case. The exception is expected from the call that adds the event
        // and not later from the encoding, so the error points at the place that gave the bad
        // value.
        MidiTrack track;
        EXPECT_THROW(c.call(track), std::invalid_argument) << c.what;
    }
    // A file needs at least one track, and with a division of 0 the ticks would have no length in
    // time.
    EXPECT_THROW(tunegen::WriteMidiFile(480, {}), std::invalid_argument);
    EXPECT_THROW(tunegen::WriteMidiFile(0, {MidiTrack{}}), std::invalid_argument);
}

// Key 47 overlaps both strikes of key 40, and key 40 is struck again at tick 150 where its first
// note ends. PairNotes would report a strike while sounding if the release did not come first.
TEST(MidiWriterTest, ReaderSeesTheNotesThatWereWritten)
{
    MidiTrack track;
    track.Note(100, 50, 4, 40, 90);
    track.Note(120, 200, 4, 47, 90);
    track.Note(150, 10, 4, 40, 90);
    const std::vector<Sounded> notes = PairNotes(ReadSingleTrack(track));
    ASSERT_EQ(notes.size(), 3u);
    // A set, because the notes arrive in order of release: 40 at 150, 40 at 160, then 47 at 320.
    // The test is about which notes exist, not about that order.
    std::set<std::tuple<int, int, std::uint32_t, std::uint32_t>> got;
    for (const Sounded& n : notes)
        got.insert({n.channel, n.key, n.on, n.off});
    EXPECT_EQ(got, (std::set<std::tuple<int, int, std::uint32_t, std::uint32_t>>{
                       {4, 40, 100, 150}, {4, 47, 120, 320}, {4, 40, 150, 160}}));
}

// ---- the reader the tests use ----

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A valid header with format 1 and a division of 96. The announced number of tracks is free, so a
// test can make it disagree with the tracks that follow.
Bytes SmfHeader(std::uint8_t tracks)
{
    return {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, tracks, 0, 96};
}

// A chunk announcing `extra` bytes more than it holds.
Bytes SmfChunk(const char* tag, const Bytes& body, std::uint32_t extra = 0)
{
    // `extra` is added to the announced length only and not to the body. With a body of 12 bytes
    // and an extra of 1 the chunk claims 13. The tag must have at least four characters.
    const std::uint32_t n = std::uint32_t(body.size()) + extra;
    return Join({Bytes(tag, tag + 4),
                 {std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n)},
                 body});
}

TEST(SmfReaderTest, ReadsTicksAndRunningStatus)
{
    // The second strike and the second release leave out their status byte. The deltas add up to
    // absolute ticks: 0, then 0x10, then 0x10 + 0x60 = 0x70, where the last three events all fall.
    const Bytes body{0x00, 0x90, 60, 64, 0x10, 64, 64, 0x60, 0x80, 60, 64, 0x00, 64, 64, 0x00, 0xFF, 0x2F, 0x00};
    const SmfFile file = ReadSmf(Join({SmfHeader(1), SmfChunk("MTrk", body)}));
    EXPECT_EQ(file.format, 1);
    EXPECT_EQ(file.division, 96);
    ASSERT_EQ(file.tracks.size(), 1u);
    std::vector<std::tuple<std::uint32_t, int, Bytes>> got;
    // The reader must fill in the running status, so both strikes are expected to show 0x90
    // although the bytes state it once.
    for (const SmfEvent& e : file.tracks[0].events)
        got.push_back({e.tick, e.status, e.data});
    EXPECT_EQ(got, (std::vector<std::tuple<std::uint32_t, int, Bytes>>{{0, 0x90, {60, 64}},
                                                                       {0x10, 0x90, {64, 64}},
                                                                       {0x70, 0x80, {60, 64}},
                                                                       {0x70, 0x80, {64, 64}},
                                                                       {0x70, 0xFF, {}}}));
}

// The writer's tests lean on the reader's strictness: a reader that let one of these through would let
// the same fault of the writer through.
TEST(SmfReaderTest, RefusesWhatNoCorrectWriterProduces)
{
    // Sound parts from which the cases are made. Each case changes one thing about them, so a
    // refusal can be put down to that change.
    const Bytes note{0x00, 0x90, 60, 64, 0x60, 0x80, 60, 64};
    const Bytes end{0x00, 0xFF, 0x2F, 0x00};
    const Bytes track = SmfChunk("MTrk", Join({note, end}));
    auto inTrack = [&](const Bytes& body) { return Join({SmfHeader(1), SmfChunk("MTrk", body)}); };
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason; // part of the message, so that each case is refused for its own fault
    };
    // Where a fault would shift what follows, the case keeps the rest in step: the seven-byte
    // header really has a seventh byte, so the track after it still starts where it should. The
    // meta event announces nine bytes while five are left in its track, the letter and the four of
    // end-of-track.
    const Case cases[] = {
        {"no header", track, "missing chunk MThd"},
        {"a header of seven bytes", Join({{'M', 'T', 'h', 'd', 0, 0, 0, 7, 0, 1, 0, 1, 0, 96, 0}, track}),
         "header length"},
        {"a second track announced and missing", Join({SmfHeader(2), track}), "past the end"},
        {"bytes after the last track", Join({SmfHeader(1), track, {0}}), "bytes after the last"},
        {"a chunk of another kind where the track should be", Join({SmfHeader(1), SmfChunk("MTrx", end)}),
         "missing chunk MTrk"},
        {"a track longer than the file", Join({SmfHeader(1), SmfChunk("MTrk", Join({note, end}), 1)}),
         "runs past the end of the file"},
        {"a track without end-of-track", inTrack(note), "without end-of-track"},
        {"an event after end-of-track", inTrack(Join({end, note})), "after end-of-track"},
        {"a data byte before any status", inTrack(Join({{0x00, 60, 64}, end})), "without a running status"},
        {"a data byte after a meta event, which ends running status",
         inTrack(Join({{0x00, 0x90, 60, 64, 0x00, 0xFF, 0x01, 0x00, 0x00, 60, 64}, end})), "without a running status"},
        {"a data byte with its high bit set", inTrack(Join({{0x00, 0x90, 0xBC, 64}, end})), "high bit"},
        {"a system exclusive event", inTrack(Join({{0x00, 0xF0, 0x01, 0xF7}, end})), "system exclusive"},
        {"a delta time of five bytes", inTrack({0x81, 0x80, 0x80, 0x80, 0x00, 0xFF, 0x2F, 0x00}), "four bytes"},
        {"a meta event running past its track", inTrack(Join({{0x00, 0xFF, 0x01, 0x09, 'a'}, end})),
         "past the end of the chunk"},
    };
    // If the unspoilt parts were refused themselves, the cases below could pass without testing
    // their own fault.
    EXPECT_NO_THROW(ReadSmf(Join({SmfHeader(1), track}))) << "the parts the cases spoil";
    for (const Case& c : cases) {
        // The reader is expected to throw std::runtime_error. An exception of another family, such
        // as std::invalid_argument, is not caught here and fails the test.
        try {
            ReadSmf(c.bytes);
            ADD_FAILURE() << c.what << ": read without complaint";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

// ---- the score ----

TEST(TitleScoreTest, EverySectionFillsItsBars)
{
    // Checks the score as data, before any arrangement. A melody that is short or long by one note
    // would shift the sections that follow against their chords.
    for (const tunegen::Section& section : tunegen::TitleScore()) {
        SCOPED_TRACE(std::string(section.name));
        std::uint32_t length = 0;
        for (const tunegen::ScoreNote& note : section.melody)
            length += note.length;
        EXPECT_EQ(length, section.bars * tunegen::kBarTicks);
        // A section ending in the final chord holds a single chord however many bars it lasts; the
        // others have one chord for each bar.
        const std::size_t chords = section.accompaniment == tunegen::Accompaniment::FinalChord ? 1 : section.bars;
        EXPECT_EQ(section.chords.size(), chords);
        for (const tunegen::Chord& chord : section.chords) {
            EXPECT_TRUE(chord.third == 3 || chord.third == 4) << chord.name;
            // The pad voicing holds exactly the chord's root, third and fifth.
            const std::set<int> triad{chord.root % 12, (chord.root + chord.third) % 12, (chord.root + 7) % 12};
            // Keys are reduced to pitch classes, so octave and doubling do not matter. For a root
            // of 2 and a third of 3 the triad is {2, 5, 9}, and a pad of 50, 57, 62 and 65 gives
            // the same set. A missing or a foreign note makes the sets differ.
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
        // The bytes must be built first, since the file is read from them. A tune the strict
        // reader refuses makes ReadSmf throw here, before any test of the suite looks at it.
        bytes_ = std::make_unique<Bytes>(tunegen::BuildTitleTune());
        file_ = std::make_unique<SmfFile>(ReadSmf(*bytes_));
    }
    static void TearDownTestSuite()
    {
        file_.reset();
        bytes_.reset();
    }

    // Returns the first track of that name, or null if there is none, so callers must check before
    // using it. The pointer leads into `file_` and is good until the suite is torn down.
    static const SmfTrack* Track(const std::string& name)
    {
        for (const SmfTrack& t : file_->tracks)
            if (t.name == name)
                return &t;
        return nullptr;
    }

    // Shared by all tests of the suite, which must therefore only read them: a change made in one
    // test would be seen by the next.
    static inline std::unique_ptr<Bytes> bytes_;
    static inline std::unique_ptr<SmfFile> file_;
};

TEST_F(TitleTuneTest, IsAFormatOneFileWithATempoTrackFirst)
{
    EXPECT_EQ(file_->format, 1);
    EXPECT_EQ(file_->division, tunegen::kTicksPerQuarter);
    // The tempo track and at least three more. Fatal, because the lines below take tracks[0] for
    // granted.
    ASSERT_GE(file_->tracks.size(), 4u);
    // In format 1 the tempo map lives in the first track and nowhere else.
    auto hasTempo = [](const SmfTrack& t) {
        return std::any_of(t.events.begin(), t.events.end(),
                           [](const SmfEvent& e) { return e.status == 0xFF && e.metaType == 0x51; });
    };
    EXPECT_TRUE(hasTempo(file_->tracks[0]));
    for (std::size_t i = 1; i < file_->tracks.size(); ++i)
        EXPECT_FALSE(hasTempo(file_->tracks[i])) << file_->tracks[i].name;
    // The strict reader refuses a track without end-of-track, so there is a last event to look at,
    // and its tick is where the track ends.
    for (const SmfTrack& t : file_->tracks)
        EXPECT_EQ(t.events.back().tick, file_->tracks[0].events.back().tick) << t.name << " ends at another time";
}

// Turns ticks into seconds by walking the tempo map, because the length of a tick changes with
// each tempo event.
TEST_F(TitleTuneTest, LastsBetweenHalfAMinuteAndAMinute)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tempi; // tick, microseconds per quarter
    for (const SmfEvent& e : file_->tracks[0].events)
        if (e.status == 0xFF && e.metaType == 0x51) {
            ASSERT_EQ(e.data.size(), 3u);
            // Three bytes, the highest first: 0x07, 0xA1, 0x20 is 500000 microseconds per quarter,
            // or 120 quarters a minute.
            tempi.push_back({e.tick, std::uint32_t(e.data[0]) << 16 | e.data[1] << 8 | e.data[2]});
        }
    std::uint32_t end = 0;
    for (const SmfTrack& t : file_->tracks)
        end = std::max(end, t.events.back().tick);

    double seconds = 0;
    std::uint32_t tick = 0;
    std::uint32_t micros = 500000; // the format's tempo until the first tempo event
    for (const auto& [at, next] : tempi) {
        // The stretch up to an event is played at the tempo before it, so `micros` is replaced
        // only afterwards. With a division of 480, 960 ticks at 600000 microseconds last 1.2
        // seconds. A first event at tick 0 adds nothing, so the default tempo then has no effect.
        // Starting from a double keeps the division from dropping fractions.
        seconds += double(at - tick) * micros / file_->division / 1e6;
        tick = at;
        micros = next;
    }
    // The last tempo holds until the end of the longest track, a stretch that no further event
    // closes.
    seconds += double(end - tick) * micros / file_->division / 1e6;
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 60.0);
    // A calm tempo: between 60 and 110 quarter notes a minute throughout.
    for (const auto& [at, us] : tempi) {
        // More microseconds mean a slower tempo, so the fastest allowed tempo gives the lower
        // bound: 60000000 / 110 is 545454, and 60 a minute gives 1000000.
        EXPECT_GE(us, 60'000'000u / 110) << "at tick " << at;
        EXPECT_LE(us, 60'000'000u / 60) << "at tick " << at;
    }
}

TEST_F(TitleTuneTest, InstrumentTracksChooseTheirSoundBeforeTheirFirstNote)
{
    int withNotes = 0;
    std::set<int> channels;
    // Starts at 1 because the first track holds the tempo map and no instrument.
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
            // Set before the strike is looked at and kept for the rest of the track, so a program
            // change counts only for notes that come after it.
            if ((e.status & 0xF0) == 0xC0)
                programmed = true;
            if (IsNoteOn(e)) {
                EXPECT_TRUE(programmed) << "note before the program change";
                notes = true;
            }
        }
        // The set also collects the channels of program and controller changes, so a setting sent
        // to the wrong channel is noticed. A track with nothing but meta events fails too, with a
        // size of 0.
        EXPECT_EQ(trackChannels.size(), 1u) << "an instrument track plays on one channel";
        // insert reports false when an earlier track already holds the channel. Two tracks on one
        // channel would overwrite each other's instrument.
        for (int c : trackChannels)
            EXPECT_TRUE(channels.insert(c).second) << "channel " << c << " shared with another track";
        withNotes += notes;
    }
    EXPECT_GE(withNotes, 3);
    // Channels count from 0 in the status byte and from 1 in common speech, so 9 here is channel
    // 10, which General MIDI reserves for percussion.
    EXPECT_FALSE(channels.contains(9)) << "channel 10 would turn an instrument into drums";
}

TEST_F(TitleTuneTest, EveryNoteIsReleasedAndStaysInItsInstrumentsRange)
{
    // The name must match the track's name exactly, and both limits belong to the range.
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
        // This call also does the first half of the test: PairNotes itself fails on a note that is
        // never released or is struck twice.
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
    // Pitch classes counted from C = 0, in the order of the scale from D. Key 62 gives 2 and
    // passes; key 61, a C sharp, gives 1 and fails.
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
        // PairNotes returns notes by release, so they are put in order of starting first. After
        // that it is enough to compare neighbours: if each note has ended when the next begins, no
        // two further apart can overlap either. A note may end at the very tick where the next
        // starts.
        std::sort(notes.begin(), notes.end(), [](const Sounded& a, const Sounded& b) { return a.on < b.on; });
        for (std::size_t i = 1; i < notes.size(); ++i)
            EXPECT_LE(notes[i - 1].off, notes[i].on) << "overlap at tick " << notes[i].on;
    }
}

TEST_F(TitleTuneTest, EndsOnAHeldDMinorChordWithDInTheBass)
{
    std::vector<Sounded> all;
    // The notes of all instrument tracks are put together, because the final chord is spread over
    // several of them.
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
    // One above the highest MIDI key, 127, so the first note found replaces it.
    int lowest = 128;
    std::uint32_t held = 0;
    // Takes in notes that began earlier and are still held, not just those struck last. The
    // holding time is counted from the last strike, so a long note does not gain from its early
    // start.
    for (const Sounded& n : all)
        if (n.on <= lastStart && n.off > lastStart) {
            pitchClasses.insert(n.key % 12);
            lowest = std::min<int>(lowest, n.key);
            held = std::max(held, n.off - lastStart);
        }
    // D, F and A as pitch classes. Equality also rules out any further note in the chord, and the
    // lowest key must be a D in whatever octave.
    EXPECT_EQ(pitchClasses, (std::set<int>{2, 5, 9}));
    EXPECT_EQ(lowest % 12, 2);
    EXPECT_GE(held, tunegen::kBarTicks) << "the final chord is held at least a bar";
    // And the file goes on a little after the last note-off, for the sound to die away.
    std::uint32_t lastOff = 0;
    for (const Sounded& n : all)
        lastOff = std::max(lastOff, n.off);
    // The first track can stand for the whole file here, since another test requires all tracks to
    // end at the same tick.
    EXPECT_GT(file_->tracks[0].events.back().tick, lastOff);
}

TEST_F(TitleTuneTest, SameBytesEveryTimeAndInTheBuiltFile)
{
    // Builds the tune a second time in the same process and compares it with the first, so
    // anything that depends on earlier calls or on chance would show.
    EXPECT_EQ(tunegen::BuildTitleTune(), *bytes_);
#ifdef ORVO_TITLE_TUNE
    // Runs only where the build defines the path of the finished file. Binary mode matters,
    // because a translated line ending would change bytes of the music.
    std::ifstream in(ORVO_TITLE_TUNE, std::ios::binary);
    ASSERT_TRUE(in) << "the build writes Title.MID beside the program";
    const Bytes built{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(built, *bytes_) << "Title.MID is stale or made differently";
#endif
}

} // namespace
