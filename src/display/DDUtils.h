// Bitmaps into DirectDraw surfaces: loading, reloading after loss, and the 8-bit palette.
#pragma once

#include "platform/ddraw/ddraw.h"

#include <string>

// A new off-screen surface holding the bitmap Name (Name.BMP, then Name.DAT, in the data
// folder, then the same files in the current folder, then the resource Name), scaled to
// DX x DY; empty when no bitmap loads. An empty name makes a blank
// DX x DY surface.
void LoadBitmapSurface(IDirectDraw7* directDraw, const std::string& name, int dx, int dy, bool systemMemory,
                       ComPtr<IDirectDrawSurface7>& surface);

// Puts the bitmap back into an existing surface (the data folder's Name.BMP or Name.DAT,
// then the resource Name, then Name.BMP in the current folder);
// leaves the surface as it is when neither loads.
void ReloadBitmapSurface(IDirectDrawSurface7* surface, const std::string& name);

// Puts the bitmap Name back into an existing surface after its file was saved again, by the
// same search as the first load; false, with the surface as it was and "<file>: <why>" in
// `problem`, when the file is there but does not load (a save caught half-way, a damaged
// picture): the built-in picture taking its place would look like the edit itself.
bool RefreshBitmapSurface(IDirectDrawSurface7* surface, const std::string& name, std::string& problem);

// The file that stands for the bitmap Name (Name.BMP, else Name.DAT, in the data folder, else
// beside the program); empty when the built-in picture is used.
std::string LooseBitmapFile(const std::string& name);

// Stretches the rectangle (X, Y, DX, DY) of the bitmap over the whole surface; 0 for DX or
// DY means the bitmap's own width or height.
void CopyBitmapToSurface(IDirectDrawSurface7* surface, HBITMAP bitmap, int x, int y, int dx, int dy);

// A 256-entry palette: a 3-3-2 colour cube overlaid with the colour table of the bitmap
// Name (the data folder's Name.BMP or Name.DAT, then the resource, then Name.BMP in the
// current folder). A missing file raises EInOutError.
void LoadPalette(IDirectDraw7* directDraw, const std::string& name, ComPtr<IDirectDrawPalette>& palette);

// The 3-3-2 cube entry for index i (red and green 3 bits, blue 2 bits, scaled to 0..255).
PALETTEENTRY CubeEntry(int index);
