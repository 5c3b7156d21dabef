// Descriptive texts for the DirectDraw and Direct3D result codes our platform layer answers.
#pragma once

#include "platform/types.h"

#include <span>

// The text that explains `code`, or "Unrecognized Error" for a code the table lacks.
const char* DXErrorText(HRESULT code);

// The codes the table explains, for checks that every one of them has its own text.
struct TDXErrorEntry {
    HRESULT Code;
    const char* Name;
    const char* Text;
};
std::span<const TDXErrorEntry> DXErrorTable();
