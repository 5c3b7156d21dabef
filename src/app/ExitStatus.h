// OrvoNew's exit statuses, the same as orvotool's for what both can meet; the README lists them.
#pragma once

// The game ended as asked: the player quit, a replay or a frame limit reached its end.
inline constexpr int kExitDone = 0;
// The input is wrong or the run failed: a file the game reads is missing, damaged or does not
// fit (a data folder it cannot use, a damaged recording, one made on other data), a file it
// must write cannot be written, or the display or a frame failed while it ran.
inline constexpr int kExitBadInput = 1;
// The command line is wrong: an unknown option, a missing or extra argument, a bad value, or
// options that do not go together.
inline constexpr int kExitBadCommandLine = 2;
// A replay whose world came out other than the recording's.
inline constexpr int kExitWorldDiffers = 3;
