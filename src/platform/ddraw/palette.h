// The 256-entry palette of 8-bit surfaces.
#pragma once

#include "platform/ddraw/ddraw.h"

#include <array>
#include <cstdint>

namespace platform::ddraw {

class Palette final : public RefCounted<IDirectDrawPalette> {
  public:
    static Palette* From(IDirectDrawPalette* palette);
    explicit Palette(const PALETTEENTRY* entries);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    HRESULT GetEntries(DWORD flags, DWORD base, DWORD count, PALETTEENTRY* entries) override;
    HRESULT SetEntries(DWORD flags, DWORD base, DWORD count, const PALETTEENTRY* entries) override;

    // The entries as 0x00RRGGBB, the form pixel views use.
    const std::uint32_t* Rgb() const { return rgb_.data(); }

  private:
    std::array<PALETTEENTRY, 256> entries_{};
    std::array<std::uint32_t, 256> rgb_{};
};

} // namespace platform::ddraw
