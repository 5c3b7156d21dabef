// The 256-entry palette of 8-bit surfaces.
#include "platform/ddraw/palette.h"

namespace platform::ddraw {

// Keeps the palette in two forms, the entries as given and packed colours for pixel views.
// SetEntries writes both together, and the constructor goes through it too, so they cannot drift
// apart.
Palette* Palette::From(IDirectDrawPalette* palette)
{
    return dynamic_cast<Palette*>(palette);
}

Palette::Palette(const PALETTEENTRY* entries)
{
    SetEntries(0, 0, 256, entries);
}

HRESULT Palette::QueryInterface(REFIID, void** object)
{
    if (object)
        *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT Palette::GetEntries(DWORD, DWORD base, DWORD count, PALETTEENTRY* entries)
{
    // Subtracting avoids the overflow that base + count could have: base 250 allows 6 entries, and
    // base 256 allows none.
    if (!entries || base > 256 || count > 256 - base)
        return DDERR_INVALIDPARAMS;
    for (DWORD i = 0; i < count; ++i)
        entries[i] = entries_[base + i];
    return DD_OK;
}

HRESULT Palette::SetEntries(DWORD, DWORD base, DWORD count, const PALETTEENTRY* entries)
{
    if (!entries || base > 256 || count > 256 - base)
        return DDERR_INVALIDPARAMS;
    for (DWORD i = 0; i < count; ++i) {
        const PALETTEENTRY& e = entries[i];
        entries_[base + i] = e;
        // Red 0x12, green 0x34 and blue 0x56 give 0x123456; peFlags is left out.
        rgb_[base + i] = (std::uint32_t(e.peRed) << 16) | (std::uint32_t(e.peGreen) << 8) | e.peBlue;
    }
    return DD_OK;
}

} // namespace platform::ddraw
