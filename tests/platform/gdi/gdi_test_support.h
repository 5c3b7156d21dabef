// Test helper: owners for GDI handles and a temporary working directory.
#pragma once

#include "platform/gdi/gdi.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace gdi_test {

struct BitmapDeleter {
    void operator()(GdiObject* bitmap) const { DeleteObject(bitmap); }
};
using BitmapPtr = std::unique_ptr<GdiObject, BitmapDeleter>;

struct DcDeleter {
    void operator()(DeviceContextObject* dc) const { DeleteDC(dc); }
};
using DcPtr = std::unique_ptr<DeviceContextObject, DcDeleter>;

inline BitmapPtr AdoptBitmap(HANDLE handle)
{
    return BitmapPtr(static_cast<HBITMAP>(handle));
}

// A fresh directory made current for the test's lifetime, for loads by relative name.
class ScratchDirectory {
  public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

} // namespace gdi_test
