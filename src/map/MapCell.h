// The map file's cell and header as the engine names them, and the layer numbers of its cell access.
#pragma once

#include "files/map_format.h"

#include <cstdint>

// The layout is the file's (files/map_format.h); the engine speaks of it by these names.
using orvo_files::kFlagCrossing;
using orvo_files::kFlagFenceOff;
using orvo_files::kFlagKind4;
using orvo_files::kFlagKind7;
using orvo_files::kFlagKinds1To3;
using orvo_files::kMapHeaderSize;
using orvo_files::kMapHeightOffset;
using orvo_files::kMapMaxLevel;
using orvo_files::kMapWidthOffset;
using orvo_files::TMapCell;
using orvo_files::TMapHeader;

// Layer numbers by which GetCell and SetCell address a cell's fields; 7 is the Marks byte,
// which lives beside the cells rather than in them.
enum TMapLayer : std::uint8_t {
    LayerGround = 0,
    LayerLevel = 1,
    LayerDoorState = 2,
    LayerOverlay = 3,
    LayerExtraWord = 4,
    LayerExtraByte = 5,
    LayerFlags = 6,
    LayerMarks = 7,
};
