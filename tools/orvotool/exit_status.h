// orvotool's exit statuses, the same as the game's; the README lists them.
#pragma once

namespace orvotool {

// Everything was done.
inline constexpr int kExitDone = 0;
// The input is wrong: a file orvotool reads is missing, damaged or not of its kind (a Tiled map
// with errors, a picture refused), or one it must write cannot be written.
inline constexpr int kExitBadInput = 1;
// The command line is wrong: an unknown command or option, an argument missing or too many, a
// bad value; and files kept for want of --force, since the command must change to replace them.
inline constexpr int kExitBadCommandLine = 2;

} // namespace orvotool
