// The loader: reads standard MIDI files from its search directory (or memory) into segments.
#pragma once

#include "platform/dmusic/dmusic.h"
#include "platform/dmusic/test_state.h"

#include <string>

namespace platform::dmusic {

class Loader final : public RefCounted<IDirectMusicLoader> {
  public:
    // Bigger files are refused unread: a tune is a few kilobytes.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    HRESULT GetObject(DMUS_OBJECTDESC* description, REFIID riid, void** object) override;
    HRESULT SetSearchDirectory(REFGUID objectClass, const WCHAR* path, BOOL clear) override;

  private:
    std::string searchDirectory_; // host path; empty for the current directory
    LiveObject live_;
};

} // namespace platform::dmusic
