// The game's data files, each named here once: the world, the display, the shell, the
// replay's data check and the file converter take their names from this table.
#pragma once

#include <string>
#include <vector>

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
// Every sheet and the background are this size: the display makes their surfaces so.
inline constexpr int kPictureWidth = 640;
inline constexpr int kPictureHeight = 480;
// The ice ball's glow, a bitmap resource and file of this name.
inline constexpr const char* kIceBall = "ice_ball.bmp";
// The title tune, a standard MIDI file; built into the program under this name too.
inline constexpr const char* kTitleTune = "Title.MID";

// The map's and the archive's file names as their readers complete them (neither base name
// has a full stop of its own): Parola.HMp and Byul.Dat.
inline std::string MapFile()
{
    return std::string(kMap) + kMapExtension;
}
inline std::string ArchiveFile()
{
    return std::string(kArchive) + kArchiveExtension;
}

// One picture of a numbered set as the display asks for it: ("Parola", 3) gives Parola3.
inline std::string NumberedName(const std::string& base, int number)
{
    return base + std::to_string(number);
}

// A picture the display loads. Tile sheets are drawn with the black colour key and share the
// 8-bit display's colour table; the background may be true colour.
struct TPicture {
    std::string Name;
    bool TileSheet = true;
};

// Every picture the display loads, in its order: Parola1 … Parola8, then Aux1.
inline std::vector<TPicture> Pictures()
{
    std::vector<TPicture> pictures;
    for (int i = 1; i <= kSheetCount; ++i)
        pictures.push_back({NumberedName(kSheets, i), true});
    for (int i = 1; i <= kAuxCount; ++i)
        pictures.push_back({NumberedName(kAux, i), false});
    return pictures;
}

} // namespace data_files
