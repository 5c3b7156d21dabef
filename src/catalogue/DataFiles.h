// The game's data files, each named here once: the world, the display, the shell and the
// replay's data check take their names from this table.
#pragma once

namespace data_files {

// The town map: "Parola" with the map reader's extension, Parola.HMp.
inline constexpr const char* kMap = "Parola";
inline constexpr const char* kMapExtension = ".HMp";
// The character archive, Byul.Dat.
inline constexpr const char* kArchive = "Byul";
inline constexpr const char* kArchiveExtension = ".Dat";
// The tile sheets Parola1 … Parola8 and the background picture Aux1: bitmap resources of
// the program under those names, or files of them with either extension.
inline constexpr const char* kSheets = "Parola";
inline constexpr int kSheetCount = 8;
inline constexpr const char* kAux = "Aux";
inline constexpr int kAuxCount = 1;
inline constexpr const char* kBitmapExtension = ".BMP";
inline constexpr const char* kBitmapOtherExtension = ".DAT";
// The ice ball's glow, a bitmap resource and file of this name.
inline constexpr const char* kIceBall = "ice_ball.bmp";
// The title tune, a standard MIDI file; built into the program under this name too.
inline constexpr const char* kTitleTune = "Title.MID";

} // namespace data_files
