// Reading standard MIDI files: timing, track interleaving, skipped data, and refused files.
#include "platform/dmusic/midi_file.h"
#include "platform/dmusic/midi_test_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace midi_bytes;
using platform::dmusic::MidiEvent;
using platform::dmusic::ReadStandardMidiFile;

// Feeds hand-built files to ReadStandardMidiFile and compares the whole list of events, their
// times in microseconds and the tune's length, or expects an empty result for a broken file. At
// turns a time and the raw message bytes into the expected event, with 0 for data bytes the
// message lacks, so expectations are written with the same NoteOn and NoteOff helpers that build
// the input. Later tests cover rounding over long runs of tempo changes and system exclusive
// messages, which events refer to by index.
MidiEvent At(std::int64_t us, Bytes message)
{
    MidiEvent e;
    e.timeUs = us;
    e.status = message[0];
    e.data1 = message.size() > 1 ? message[1] : 0;
    e.data2 = message.size() > 2 ? message[2] : 0;
    return e;
}

TEST(StandardMidiFile, ReadsTimesAndMessages)
{
    struct Case {
        const char* name;
        Bytes file;
        std::vector<MidiEvent> events;
        // Equals the time of the last expected event in these cases, because the end-of-track
        // event that Track appends has a delta of 0.
        std::int64_t lengthUs;
    };
    // Times follow from ticks. At 480 ticks a quarter, 480 ticks last 500'000 us by default; after
    // the change to 1'000'000 at tick 480, the note at tick 960 falls at 1'500'000 and its end at
    // tick 1440 at 2'500'000. An SMPTE division holds the negated frame rate in its high byte:
    // 0xE728 is -25 and 40, so 1000 ticks a second, while 0xE301 is -29 with one tick a frame, and
    // 30 frames at 30000/1001 a second last 1'001'000 us. A note-on with velocity 0 stays a
    // note-on.
    const Case cases[] = {
        {"default tempo is 120 bpm",
         File(0, 480, {{{0, NoteOn(0, 60, 100)}, {480, NoteOff(0, 60)}}}),
         {At(0, NoteOn(0, 60, 100)), At(500'000, NoteOff(0, 60))},
         500'000},
        {"tempo change in the conductor track times the other tracks",
         File(1, 480, {{{480, TempoEvent(1'000'000)}}, {{960, NoteOn(1, 62, 90)}, {480, NoteOff(1, 62)}}}),
         {At(1'500'000, NoteOn(1, 62, 90)), At(2'500'000, NoteOff(1, 62))},
         2'500'000},
        {"running status repeats the last channel status",
         File(0, 96, {{{0, NoteOn(2, 60, 80)}, {96, {64, 80}}, {0, {60, 0}}}}),
         {At(0, NoteOn(2, 60, 80)), At(500'000, NoteOn(2, 64, 80)), At(500'000, NoteOn(2, 60, 0))},
         500'000},
        {"one-byte messages: program and channel pressure; bend has two",
         File(0, 480, {{{0, {0xC3, 19}}, {0, {0xD3, 50}}, {0, {0xE3, 0x00, 0x40}}}}),
         {At(0, {0xC3, 19}), At(0, {0xD3, 50}), At(0, {0xE3, 0x00, 0x40})},
         0},
        {"SMPTE timing, 25 frames of 40 ticks: a millisecond per tick",
         File(0, 0xE728, {{{250, NoteOn(0, 60, 1)}}}),
         {At(250'000, NoteOn(0, 60, 1))},
         250'000},
        {"SMPTE 29.97 drop-frame timing",
         File(0, 0xE301, {{{30, NoteOn(0, 60, 1)}}}),
         {At(1'001'000, NoteOn(0, 60, 1))},
         1'001'000},
        {"text meta events, split system exclusive and escapes are skipped",
         File(0, 480,
              {{{0, {0xF0, 0x03, 0x43, 0x10, 0x4C}},
                {0, {0xF7, 0x02, 0x00, 0xF7}},
                {0, {0xF7, 0x01, 0xF8}},
                {0, {0xFF, 0x03, 0x04, 'T', 'u', 'n', 'e'}},
                {480, NoteOn(0, 60, 100)}}}),
         {At(500'000, NoteOn(0, 60, 100))},
         500'000},
        {"messages after the end of track are not part of the tune",
         Join({Header(0, 1, 480),
               Chunk("MTrk", Join({{0x00}, NoteOn(0, 60, 9), {0x00, 0xFF, 0x2F, 0x00}, {0x00}, NoteOn(0, 61, 9)}))}),
         {At(0, NoteOn(0, 60, 9))},
         0},
        {"chunks of other kinds and a longer header are skipped",
         Join({Chunk("MThd", {0, 0, 0, 1, 0x01, 0xE0, 0xAA, 0xBB}), Chunk("XFIH", {1, 2, 3}),
               Track({{0, NoteOn(0, 60, 9)}})}),
         {At(0, NoteOn(0, 60, 9))},
         0},
        {"at one time, tracks in file order",
         File(1, 480, {{{240, NoteOn(3, 70, 1)}}, {{240, NoteOn(4, 71, 1)}}, {{0, NoteOn(5, 72, 1)}}}),
         {At(0, NoteOn(5, 72, 1)), At(250'000, NoteOn(3, 70, 1)), At(250'000, NoteOn(4, 71, 1))},
         250'000},
        {"a track without its end-of-track event ends with its chunk",
         Join({Header(0, 1, 480), Track({{0, NoteOn(0, 60, 9)}, {960, NoteOff(0, 60)}}, false)}),
         {At(0, NoteOn(0, 60, 9)), At(1'000'000, NoteOff(0, 60))},
         1'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto song = ReadStandardMidiFile(c.file);
        // Asserted, since the lines below dereference the result.
        ASSERT_TRUE(song.has_value());
        EXPECT_EQ(song->events, c.events);
        EXPECT_EQ(song->lengthUs, c.lengthUs);
    }
}

TEST(StandardMidiFile, TimeStaysExactOverManyTempoChanges)
{
    // Three ticks a quarter at 120 bpm: a tick is 166 666 2/3 microseconds, so a clock that
    // rounded at every change would lose two thirds of a microsecond each time.
    struct Case {
        const char* name;
        std::uint32_t tempo;
        int changes;
        std::int64_t noteUs;
    };
    // The note falls on tick number `changes`, three ticks to a quarter. 750 ticks are 250
    // quarters of half a second, 125'000'000 us; 10'000 ticks give 1'666'666'666 2/3, rounded down
    // once at the end; 999 ticks at one microsecond a quarter give 333, where a clock that dropped
    // the fraction at each tick would stay at 0.
    const Case cases[] = {
        {"750 changes to the same tempo", 500'000, 750, 125'000'000},
        {"10 000 changes", 500'000, 10'000, 1'666'666'666},
        {"a tempo of one microsecond a quarter", 1, 999, 333},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first change sits at tick 0 and the rest follow one tick apart, so the last is at
        // tick changes - 1 and the note comes one tick after it.
        std::vector<Event> conductor;
        for (int i = 0; i < c.changes; ++i)
            conductor.push_back({i == 0 ? 0u : 1u, TempoEvent(c.tempo)});
        const auto song =
            ReadStandardMidiFile(File(1, 3, {conductor, {{std::uint32_t(c.changes - 1) + 1, NoteOn(0, 60, 100)}}}));
        ASSERT_TRUE(song);
        ASSERT_EQ(song->events.size(), 1u);
        EXPECT_EQ(song->events[0].timeUs, c.noteUs);
    }
}

TEST(StandardMidiFile, KeepsWholeSystemExclusiveMessagesInPlace)
{
    const Bytes gmOn = {0x7E, 0x7F, 0x09, 0x01};
    const Bytes drumPart = {0x41, 0x10, 0x42, 0x12, 0x40, 0x13, 0x15, 0x01, 0x17};
    // The length counts the closing F7 as well as the body, hence the + 1: the four bytes of gmOn
    // are written as F0 05, the body, F7.
    auto message = [](const Bytes& body) {
        return Join({{0xF0}, VarLen(std::uint32_t(body.size() + 1)), body, {0xF7}});
    };
    auto song = ReadStandardMidiFile(
        File(1, 480, {{{0, message(gmOn)}, {480, NoteOn(0, 60, 100)}}, {{240, message(drumPart)}, {0, {0xC2, 0x10}}}}));
    ASSERT_TRUE(song.has_value());
    ASSERT_EQ(song->sysEx.size(), 2u);
    EXPECT_EQ(song->sysEx[0], gmOn) << "the body, without F0 and F7";
    EXPECT_EQ(song->sysEx[1], drumPart);
    MidiEvent first = At(0, {0xF0}), second = At(250'000, {0xF0});
    // The field is an index into song->sysEx. The first event keeps the default, which has to mean
    // entry 0 for the comparison to hold.
    second.sysEx = 1;
    EXPECT_EQ(song->events,
              (std::vector<MidiEvent>{first, second, At(250'000, {0xC2, 0x10}), At(500'000, NoteOn(0, 60, 100))}))
        << "in time order, with the program change after the switch it follows";
}

TEST(StandardMidiFile, RefusesBrokenFiles)
{
    const Bytes tune = ShortTune();
    // The track's length field still states the full size, so the chunk now claims three bytes
    // more than the file holds.
    const Bytes truncated(tune.begin(), tune.end() - 3);
    struct Case {
        const char* name;
        Bytes file;
    };
    // Chunk writes a correct length around whatever it is given, which keeps the fault to the one
    // named: the meta event claims 5 bytes where 1 is left, the system exclusive 127. The
    // five-byte number is written by hand because a MIDI variable-length number has at most four.
    // In the last case one tick is a quarter of about 16.8 seconds, and 0x0FFFFFFF of them come to
    // more than a century.
    const Case cases[] = {
        {"empty", {}},
        {"not a MIDI file", Chunk("RIFF", {0, 0, 0, 1, 0, 96})},
        {"header shorter than six bytes", Join({Chunk("MThd", {0, 0, 0, 1}), Track({})})},
        {"header cut off", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}},
        {"format 3", File(3, 96, {{}})},
        {"no tracks", Header(1, 0, 96)},
        {"format 0 with two tracks", File(0, 96, {{}, {}})},
        {"division 0", File(0, 0, {{{0, NoteOn(0, 60, 1)}}})},
        {"SMPTE at 23 frames", File(0, 0xE928, {{}})},
        {"SMPTE with no ticks per frame", File(0, 0xE700, {{}})},
        {"fewer tracks than the header says", Join({Header(1, 2, 96), Track({})})},
        {"track longer than the file", truncated},
        {"number of five bytes", Join({Header(0, 1, 96), Chunk("MTrk", {0x81, 0x81, 0x81, 0x81, 0x01, 0xC0, 0})})},
        {"data byte with its top bit set", File(0, 96, {{{0, {0x90, 60, 0x80}}}})},
        {"data byte before any status", File(0, 96, {{{0, {60, 100}}}})},
        {"running status after a meta event",
         File(0, 96, {{{0, NoteOn(0, 60, 1)}, {0, {0xFF, 0x01, 0x00}}, {0, {61, 1}}}})},
        {"meta event longer than its track", Join({Header(0, 1, 96), Chunk("MTrk", {0x00, 0xFF, 0x01, 0x05, 'a'})})},
        {"system exclusive longer than its track", Join({Header(0, 1, 96), Chunk("MTrk", {0x00, 0xF0, 0x7F, 0x01})})},
        {"system common message in a track", File(0, 96, {{{0, {0xF2, 0x00, 0x00}}}})},
        {"tempo event of two bytes", File(0, 96, {{{0, {0xFF, 0x51, 0x02, 0x07, 0xA1}}}})},
        {"note cut off at the end of its track", Join({Header(0, 1, 96), Chunk("MTrk", {0x00, 0x90, 60})})},
        {"longer than a day", File(0, 1, {{{0, TempoEvent(0xFFFFFF)}, {0x0FFFFFFF, NoteOn(0, 60, 1)}}})},
    };
    // EXPECT lets the loop go on after a failure, so one run names all the broken files that were
    // accepted.
    for (const Case& c : cases)
        EXPECT_FALSE(ReadStandardMidiFile(c.file).has_value()) << c.name;
}

} // namespace
