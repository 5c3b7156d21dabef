// The command line: each option, their combinations and the lines that are refused.
#include "app/ProgramOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The words as they were typed, for the failure messages.
std::string CommandLine(const std::vector<std::string>& words)
{
    std::string line;
    for (const std::string& w : words)
        line += w + " ";
    return line;
}

// Takes its own copy of the words because argv needs writable characters. The pointers go straight
// into these strings, so the program name has to be inserted before the first pointer is taken: an
// insertion moves the strings, and short ones carry their characters with them.
TParsedOptions Parse(std::vector<std::string> words)
{
    words.insert(words.begin(), "OrvoNew");
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    // The closing null is not part of the count: for the single word --stats the count is 2 and
    // argv has three entries.
    argv.push_back(nullptr);
    return ParseProgramOptions(int(words.size()), argv.data());
}

} // namespace

// Every row checks all the listed fields, so an option that disturbs a neighbour's value fails as
// well as one that is not read.
TEST(ProgramOptions, ReadsEachOptionAndTheirCombinations)
{
    struct Case {
        std::vector<std::string> words;
        TOptionsOutcome outcome;
        bool waitVSync;
        int frameLimit;
        bool stats;
        // Defaults to empty, so only the rows about --data have to give it.
        std::string dataFolder = {};
    };
    // A value may follow as the next word or after an equals sign. When an option is repeated the
    // last value wins: --frames 5 --frames 7 gives 7. Help keeps what was read before it, so
    // --no-vsync --help still has the wait turned off. A frame limit of 0 means none was given,
    // since a typed 0 is refused.
    const Case cases[] = {
        {{}, TOptionsOutcome::Run, true, 0, false},
        {{"--no-vsync"}, TOptionsOutcome::Run, false, 0, false},
        {{"--frames", "600"}, TOptionsOutcome::Run, true, 600, false},
        {{"--frames=1"}, TOptionsOutcome::Run, true, 1, false},
        {{"--stats"}, TOptionsOutcome::Run, true, 0, true},
        {{"--frames", "600", "--stats", "--no-vsync"}, TOptionsOutcome::Run, false, 600, true},
        {{"--stats", "--frames", "5", "--frames", "7"}, TOptionsOutcome::Run, true, 7, true},
        {{"-h"}, TOptionsOutcome::Help, true, 0, false},
        {{"--help"}, TOptionsOutcome::Help, true, 0, false},
        {{"--no-vsync", "--help"}, TOptionsOutcome::Help, false, 0, false},
        {{"--data", "town"}, TOptionsOutcome::Run, true, 0, false, "town"},
        {{"--data=my town/"}, TOptionsOutcome::Run, true, 0, false, "my town/"},
        {{"--data", "--frames"}, TOptionsOutcome::Run, true, 0, false, "--frames"}, // the value is taken whole
        {{"--data", "a", "--frames", "5", "--data", "b"}, TOptionsOutcome::Run, true, 5, false, "b"},
        // Not looked at while reading the line: a folder that is not there is the start's to refuse.
        {{"--data", "/no/such/folder"}, TOptionsOutcome::Run, true, 0, false, "/no/such/folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CommandLine(c.words));
        const TParsedOptions parsed = Parse(c.words);
        // An expectation, not an assertion, so the remaining fields and rows are still checked
        // after a mismatch.
        EXPECT_EQ(parsed.Outcome, c.outcome) << parsed.Problem;
        EXPECT_EQ(parsed.Options.WaitVSync, c.waitVSync);
        EXPECT_EQ(parsed.Options.FrameLimit, c.frameLimit);
        EXPECT_EQ(parsed.Options.Stats, c.stats);
        EXPECT_EQ(parsed.Options.DataFolder, c.dataFolder);
    }
}

// Covers the options that depend on each other in their accepted forms; the refused pairings are
// in the table of bad lines.
TEST(ProgramOptions, ReadsTheRecordingAndReplayOptions)
{
    struct Case {
        std::vector<std::string> words;
        std::string record, replay;
        bool headless;
        std::string shots;
        int every;
        bool noAvx2;
    };
    // The headless rows each have a replay or a frame limit, without which the line would be
    // refused. Shots without --every leave the interval at 0, which cannot be typed, so 0 there
    // tells that no interval was asked for.
    const Case cases[] = {
        {{"--record", "play.orvorec"}, "play.orvorec", "", false, "", 0, false},
        {{"--replay=play.orvorec", "--headless"}, "", "play.orvorec", true, "", 0, false},
        {{"--replay", "a", "--shots", "out", "--every", "60"}, "", "a", false, "out", 60, false},
        {{"--shots", "out"}, "", "", false, "out", 0, false},
        {{"--record", "r", "--shots", "s", "--every=1", "--no-avx2"}, "r", "", false, "s", 1, true},
        {{"--headless", "--frames", "10"}, "", "", true, "", 0, false},
        {{"--frames=3", "--record", "r", "--headless"}, "r", "", true, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CommandLine(c.words));
        const TParsedOptions parsed = Parse(c.words);
        // Stops the whole test at the first refused row, since the options of a refused line are
        // not worth comparing; the trace names the row.
        ASSERT_EQ(parsed.Outcome, TOptionsOutcome::Run) << parsed.Problem;
        EXPECT_EQ(parsed.Options.RecordPath, c.record);
        EXPECT_EQ(parsed.Options.ReplayPath, c.replay);
        EXPECT_EQ(parsed.Options.Headless, c.headless);
        EXPECT_EQ(parsed.Options.ShotsFolder, c.shots);
        EXPECT_EQ(parsed.Options.ShotEvery, c.every);
        EXPECT_EQ(parsed.Options.NoAvx2, c.noAvx2);
    }
}

// The window and its scale are read independently of each other: --scale 3 alone gives a scale of
// 3 and leaves Window false.
TEST(ProgramOptions, ReadsTheWindowOptions)
{
    struct Case {
        std::vector<std::string> words;
        bool window;
        int scale;
    };
    // A scale of 0 stands for not given, because a typed 0 is refused. Repeating the option keeps
    // the last value, so 2 followed by 4 ends as 4.
    const Case cases[] = {
        {{}, false, 0},
        {{"--window"}, true, 0},
        {{"--scale", "3"}, false, 3},
        {{"--scale=1", "--window"}, true, 1},
        {{"--window", "--scale", "2", "--scale", "4"}, true, 4},
        {{"--window", "--record", "r"}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CommandLine(c.words));
        const TParsedOptions parsed = Parse(c.words);
        ASSERT_EQ(parsed.Outcome, TOptionsOutcome::Run) << parsed.Problem;
        EXPECT_EQ(parsed.Options.Window, c.window);
        EXPECT_EQ(parsed.Options.WindowScale, c.scale);
    }
}

TEST(ProgramOptions, ReadsTheWatch)
{
    struct Case {
        std::vector<std::string> words;
        bool watch;
    };
    // Each row names the folder d, because a watch without a data folder is refused and the loop
    // compares the folder with that one name. In some rows --watch comes before --data, so the
    // need for a folder can only be judged once the whole line is read.
    const Case cases[] = {
        {{"--data", "d"}, false},
        {{"--data", "d", "--watch"}, true},
        {{"--watch", "--data=d", "--window"}, true},
        {{"--watch", "--data", "d", "--headless", "--frames", "600"}, true},
        {{"--watch", "--data", "d", "--shots", "s"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CommandLine(c.words));
        const TParsedOptions parsed = Parse(c.words);
        ASSERT_EQ(parsed.Outcome, TOptionsOutcome::Run) << parsed.Problem;
        EXPECT_EQ(parsed.Options.Watch, c.watch);
        EXPECT_EQ(parsed.Options.DataFolder, "d");
    }
}

// Both the outcome and the text matter: the message has to point at the word or the pairing that
// caused the refusal.
TEST(ProgramOptions, RefusesBadLinesAndNamesWhatIsWrong)
{
    struct Case {
        std::vector<std::string> words;
        // Quotes are part of the match where a value is echoed, so '0' is not satisfied by a 0
        // elsewhere in the message. It must not be empty, as an empty text is found in any
        // message.
        std::string named; // a part of the problem text
    };
    // Numbers must be whole, above zero and used up to the last character: 12x fails although it
    // starts with digits, and 99999999999 is more than a 32-bit int holds. Switches take no value,
    // so --stats=yes is refused as a whole. Asking for help does not excuse a later unknown
    // option, and a bare word stays refused even after a double dash. Pairings are refused in
    // either order, as the two --watch and --replay rows show.
    const Case cases[] = {
        {{"--frames"}, "--frames"},
        {{"--frames", "0"}, "'0'"},
        {{"--frames", "-3"}, "'-3'"},
        {{"--frames", "12x"}, "'12x'"},
        {{"--frames", ""}, "''"},
        {{"--frames", "99999999999"}, "'99999999999'"},
        {{"--vsync"}, "--vsync"},
        {{"-x"}, "-x"},
        {{"--stats=yes"}, "--stats=yes"},
        {{"town"}, "'town'"},
        {{"--stats", "--", "town"}, "'town'"},
        {{"--help", "--bogus"}, "--bogus"},
        {{"--data"}, "--data needs a value"},
        {{"--data", ""}, "--data wants a folder, not ''"},
        {{"--data="}, "--data wants a folder, not ''"},
        {{"--data", "town", "extra"}, "'extra'"},
        {{"--record", "a", "--replay", "b"}, "--record and --replay cannot be used together"},
        {{"--replay"}, "--replay needs a value"},
        {{"--record="}, "--record wants a file name, not ''"},
        {{"--shots", ""}, "--shots wants a folder, not ''"},
        {{"--every", "5"}, "--every needs --shots DIR"},
        {{"--shots", "s", "--every", "0"}, "'0'"},
        {{"--shots", "s", "--every", "x"}, "'x'"},
        {{"--headless=1"}, "--headless=1"},
        // No window, so no Esc: only a replay's end or a frame limit closes the run.
        {{"--headless"}, "--headless needs --replay FILE or --frames N"},
        {{"--headless", "--record", "r"}, "--headless needs --replay FILE or --frames N"},
        {{"--headless", "--shots", "s", "--every", "5"}, "--headless needs --replay FILE or --frames N"},
        {{"--scale"}, "--scale needs a value"},
        {{"--scale", "0"}, "--scale wants a whole number above 0, not '0'"},
        {{"--scale", "-2"}, "'-2'"},
        {{"--scale", "1.5"}, "'1.5'"},
        {{"--scale", "two"}, "'two'"},
        {{"--window=yes"}, "--window=yes"},
        // The watch reads the data folder again; a replay and a recording need fixed data.
        {{"--watch"}, "--watch needs --data DIR"},
        {{"--watch", "--frames", "5"}, "--watch needs --data DIR"},
        {{"--watch", "--data", "d", "--replay", "r"}, "--watch cannot be used with --replay"},
        {{"--replay", "r", "--data", "d", "--watch"}, "--watch cannot be used with --replay"},
        {{"--watch", "--data", "d", "--record", "r"}, "--watch cannot be used with --record"},
        {{"--watch=1", "--data", "d"}, "--watch=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CommandLine(c.words));
        const TParsedOptions parsed = Parse(c.words);
        EXPECT_EQ(parsed.Outcome, TOptionsOutcome::Bad);
        // Looks for a part of the text, so the wording around it may change without touching the
        // table.
        EXPECT_NE(parsed.Problem.find(c.named), std::string::npos) << parsed.Problem;
    }
}

TEST(ProgramOptions, UsageNamesEveryOption)
{
    const std::string usage = ProgramUsage();
    // This list is kept by hand: a new option is checked only once it is added here. Options with
    // a value are looked up together with their placeholder, so --frames without its N would not
    // pass. Each missing one is reported by name, as the loop goes on after a failure.
    for (const char* option :
         {"--no-vsync", "--frames N", "--stats", "--data DIR", "--record FILE", "--replay FILE", "--headless",
          "--shots DIR", "--every K", "--no-avx2", "--window", "--scale N", "--watch", "-h, --help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_EQ(usage.back(), '\n');
}
