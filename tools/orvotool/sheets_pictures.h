// The nine pictures the display loads (the tile sheets and the auxiliary picture), read the
// way the game reads them: from a bitmap file or from the program's own resources.
#pragma once

#include "files/image.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orvotool {

// One picture the display loads.
struct SheetSlot {
    std::string name; // the resource name, and the file name without ".BMP"
    // Tile sheets are drawn with the black colour key and share the 8-bit display's colour
    // table, so they are 8-bit pictures; the auxiliary (background) picture may be true colour.
    bool tileSheet = true;
};

// PAROLA1 ... PAROLA8, then AUX1.
std::vector<SheetSlot> SheetSlots();

// A picture as loaded: 8 bits a pixel with its colour table, or true colour.
struct SheetPicture {
    std::string name;
    bool tileSheet = true;
    bool trueColour = false;
    orvo_image::IndexedImage indexed; // when not trueColour
    orvo_image::RgbaImage colour;     // when trueColour
    int Width() const { return trueColour ? colour.width : indexed.width; }
    int Height() const { return trueColour ? colour.height : indexed.height; }
};

// Every picture must have the size the display makes its surfaces.
int SheetWidth();
int SheetHeight();

// A bitmap file's picture, pixels as stored: 8-bit (also what the loader widens from 1 or 4
// bits) with its colour table, or 24-bit. The game's own loader decides what is a bitmap.
// Throws ToolError naming `origin` for anything it refuses and for other depths.
SheetPicture DecodeSheetFile(const std::vector<std::uint8_t>& bytes, const std::string& origin);

// The same from the bitmap resource `name` built into the program.
SheetPicture BuiltInSheet(const std::string& name);

} // namespace orvotool
