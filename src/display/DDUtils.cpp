// Bitmap surface loading through GDI stretch copies, and palettes from bitmap colour tables.
#include "display/DDUtils.h"

#include "catalogue/DataFiles.h"
#include "platform/gdi/bitmap_file.h"
#include "platform/gdi/gdi.h"
#include "platform/rtl/data_folder.h"
#include "platform/win/resources.h"
#include "platform/win/sysutils.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

namespace {

// Finds pictures by name, a loose file before a resource of the program, and copies them onto
// DirectDraw surfaces or takes a palette from their colour table. LoadBitmapSurface creates the
// surface, while ReloadBitmapSurface and RefreshBitmapSurface fill an existing one. All three pass
// the bitmap to CopyBitmapToSurface, which does not take ownership, and delete it themselves
// afterwards.
HBITMAP LoadBitmapFile(const std::string& path, int dx, int dy)
{
    return static_cast<HBITMAP>(
        LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, dx, dy, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

// The file that takes the place of the resource Name: Name.BMP, else Name.DAT, in the data
// folder, else beside the program; empty when there is none.
std::string LooseBitmap(const std::string& name)
{
    return platform::FindDataFile({name + data_files::kBitmapExtension, name + data_files::kBitmapOtherExtension});
}

// Gives null both when there is no loose file and when it does not load, so callers fall back to
// the resource in either case.
HBITMAP LoadLooseBitmap(const std::string& name, int dx, int dy)
{
    const std::string path = LooseBitmap(name);
    return path.empty() ? nullptr : LoadBitmapFile(path, dx, dy);
}

// The bitmap is a copy of its own: the resource's bytes are not needed again until the
// surface is lost, so their pages go back to the system.
void ReleaseResourceBytes(const std::string& name)
{
    HMODULE module = GetModuleHandleA(nullptr);
    if (HRSRC resource = FindResourceA(module, name.c_str(), RT_BITMAP))
        FreeResource(LoadResource(module, resource));
}

HBITMAP LoadBitmapResource(const std::string& name, int dx, int dy)
{
    auto* bitmap = static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), name.c_str(), IMAGE_BITMAP, dx, dy, LR_CREATEDIBSECTION));
    // The bytes are let go only once LoadImageA has made its copy.
    if (bitmap)
        ReleaseResourceBytes(name);
    return bitmap;
}

// The number of colour-table entries a header announces, at most 256.
DWORD ColourCount(WORD bitCount, DWORD coloursUsed)
{
    // Without an explicit count the bit depth decides: 4 bits give 16 entries. Limiting the depth
    // to 8 keeps the shift within range for true-colour headers, and an announced 300 is cut to
    // 256.
    DWORD n = coloursUsed != 0 ? coloursUsed : (DWORD(1) << std::min<WORD>(bitCount, 8));
    return std::min<DWORD>(n, 256);
}

} // namespace

// Spreads the index over three bits of red, three of green and two of blue, each scaled to 0..255.
// Index 100 has parts 3, 1 and 0, giving (109, 36, 0).
PALETTEENTRY CubeEntry(int i)
{
    return {BYTE(((i >> 5) & 7) * 255 / 7), BYTE(((i >> 2) & 7) * 255 / 7), BYTE((i & 3) * 255 / 3), 0};
}

// Stretches the source rectangle over the whole surface, whatever the surface's size. A zero dx or
// dy stands for the bitmap's full width or height.
void CopyBitmapToSurface(IDirectDrawSurface7* surface, HBITMAP bitmap, int x, int y, int dx, int dy)
{
    if (!surface || !bitmap)
        return;
    // A lost surface hands out no device context, so it is restored before one is asked for.
    surface->Restore();
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BITMAP info{};
    GetObjectA(bitmap, sizeof(info), &info);
    if (dx == 0)
        dx = info.bmWidth;
    if (dy == 0)
        dy = info.bmHeight;
    DDSURFACEDESC2 desc{};
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    surface->GetSurfaceDesc(&desc);
    HDC target = nullptr;
    if (surface->GetDC(&target) == DD_OK && target) {
        StretchBlt(target, 0, 0, int(desc.dwWidth), int(desc.dwHeight), memory, x, y, dx, dy, SRCCOPY);
        surface->ReleaseDC(target);
    }
    // The bitmap has to be out of the device context before the caller can delete it.
    SelectObject(memory, previous);
    DeleteDC(memory);
}

// An empty name makes a surface of dx by dy with nothing copied into it. A name that finds no
// picture leaves `surface` null, which is how the caller learns of the failure.
void LoadBitmapSurface(IDirectDraw7* directDraw, const std::string& name, int dx, int dy, bool systemMemory,
                       ComPtr<IDirectDrawSurface7>& surface)
{
    HBITMAP bitmap = nullptr;
    int width = dx;
    int height = dy;
    if (!name.empty()) {
        bitmap = LoadLooseBitmap(name, dx, dy);
        if (!bitmap)
            bitmap = LoadBitmapResource(name, dx, dy);
        if (!bitmap) {
            surface = nullptr;
            return;
        }
        BITMAP info{};
        GetObjectA(bitmap, sizeof(info), &info);
        // The surface takes the size of the bitmap actually loaded, which covers a dx or dy of 0.
        width = info.bmWidth;
        height = info.bmHeight;
    }
    // Drops the caller's old surface before the new one is created.
    surface = nullptr;
    DDSURFACEDESC2 desc{};
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = DWORD(width);
    desc.dwHeight = DWORD(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | (systemMemory ? DDSCAPS_SYSTEMMEMORY : 0);
    if (directDraw && directDraw->CreateSurface(&desc, surface.ReleaseAndGetAddressOf(), nullptr) != DD_OK)
        surface = nullptr;
    if (bitmap) {
        // Does nothing when no surface could be made; the bitmap is deleted either way.
        CopyBitmapToSurface(surface.Get(), bitmap, 0, 0, 0, 0);
        DeleteObject(bitmap);
    }
}

void ReloadBitmapSurface(IDirectDrawSurface7* surface, const std::string& name)
{
    // The same search as the first load: a surface lost and restored shows what the first
    // load put there, not the built-in sheet.
    HBITMAP bitmap = LoadLooseBitmap(name, 0, 0);
    if (!bitmap)
        bitmap = LoadBitmapResource(name, 0, 0);
    // With no picture found, the surface is left as it was and nothing is reported.
    if (!bitmap)
        return;
    CopyBitmapToSurface(surface, bitmap, 0, 0, 0, 0);
    DeleteObject(bitmap);
}

// Unlike ReloadBitmapSurface, this does not fall back to the resource when a loose file exists but
// cannot be read: it returns false, with `problem` naming the file.
bool RefreshBitmapSurface(IDirectDrawSurface7* surface, const std::string& name, std::string& problem)
{
    const std::string path = LooseBitmap(name);
    if (!surface) {
        problem = name + ": there is no surface for the picture";
        return false;
    }
    std::string why;
    HBITMAP bitmap = path.empty() ? LoadBitmapResource(name, 0, 0) : platform::ReadBitmapFile(path, why);
    if (!bitmap) {
        // Names the file if one was found, else the picture, and prefers the reader's own reason
        // to the general one.
        problem = (path.empty() ? name : path) + ": " + (why.empty() ? "the picture does not load" : why);
        return false;
    }
    CopyBitmapToSurface(surface, bitmap, 0, 0, 0, 0);
    DeleteObject(bitmap);
    return true;
}

std::string LooseBitmapFile(const std::string& name)
{
    return LooseBitmap(name);
}

// Builds a 256-entry palette from the picture's colour table and raises EInOutError when neither a
// loose file nor a resource can be opened, as with an empty name.
void LoadPalette(IDirectDraw7* directDraw, const std::string& name, ComPtr<IDirectDrawPalette>& palette)
{
    std::array<PALETTEENTRY, 256> entries;
    for (int i = 0; i < 256; ++i)
        entries[std::size_t(i)] = CubeEntry(i);

    // The colours of the sheet the surfaces show: the loose bitmap when there is one.
    const std::string loose = name.empty() ? std::string() : LooseBitmap(name);
    HMODULE module = GetModuleHandleA(nullptr);
    // Left null when a loose file exists, which sends the search to the file branch below.
    HRSRC resource = name.empty() || !loose.empty() ? nullptr : FindResourceA(module, name.c_str(), RT_BITMAP);
    if (resource) {
        const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
        std::size_t size = SizeofResource(module, resource);
        BITMAPINFOHEADER header{};
        if (data && size >= sizeof(header))
            std::memcpy(&header, data, sizeof(header));
        DWORD n = 0;
        if (data && size >= sizeof(header) && header.biSize >= 40 && header.biBitCount <= 8)
            n = ColourCount(header.biBitCount, header.biClrUsed);
        // Never read past the resource, whatever its header claims.
        n = std::min<DWORD>(n, DWORD(size >= 40 ? (size - 40) / 4 : 0));
        for (DWORD i = 0; i < n; ++i) {
            const BYTE* quad = data + 40 + 4 * i;
            // Bitmap tables store blue first and palette entries red first, so the bytes are
            // picked in reverse.
            entries[i] = {quad[2], quad[1], quad[0], 0};
        }
    } else {
        std::ifstream file;
        if (!loose.empty())
            file.open(loose, std::ios::binary);
        if (!file.is_open())
            throw EInOutError("File not found", 2);
        BITMAPFILEHEADER fileHeader{};
        BITMAPINFOHEADER header{};
        file.read(reinterpret_cast<char*>(&fileHeader), sizeof(fileHeader));
        file.read(reinterpret_cast<char*>(&header), sizeof(header));
        file.read(reinterpret_cast<char*>(entries.data()), sizeof(entries));
        DWORD n = 0;
        if (header.biSize == 40 && header.biBitCount <= 8)
            n = ColourCount(header.biBitCount, header.biClrUsed);
        // The table was read straight into the palette entries, blue first, so red and blue change
        // places here.
        for (DWORD i = 0; i < n; ++i)
            std::swap(entries[i].peRed, entries[i].peBlue);
    }
    // The old palette is released first, so `palette` stays null when there is no DirectDraw
    // object.
    palette = nullptr;
    if (directDraw)
        directDraw->CreatePalette(DDPCAPS_8BIT, entries.data(), palette.ReleaseAndGetAddressOf(), nullptr);
}
