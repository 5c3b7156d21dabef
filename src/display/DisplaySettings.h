// The display settings record handed to the display device.
#pragma once

#include <cstdint>
#include <string>

struct TDisplaySettings {
    bool FullScreen = false;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    // Full screen: bytes per pixel of the mode to set. Window: Setup puts the desktop's in.
    std::int32_t BytesPerPixel = 0;
    // False keeps the flip chain, window back buffer and pictures in system memory.
    bool VideoMemory = false;
    bool WaitVSync = false;
    std::string SheetName;       // "Parola" gives Parola1 ... Parola8
    std::int32_t SheetCount = 0; // 0..8
    std::string AuxName;         // "Aux" gives Aux1
    std::int32_t AuxCount = 0;   // 0..4
};
