// LoadImageA: bitmaps from files or from the program's bitmap resources.
#include "files/bmp_reader.h"
#include "platform/diagnostics.h"
#include "platform/gdi/bitmap_loader.h"
#include "platform/gdi/gdi.h"
#include "platform/win/resources.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Bigger files are not pictures we could take anyway.
constexpr std::streamoff kMaxFileSize = std::streamoff(orvo_image::kLargestBmpFileSize);

bool IsIntegerName(const char* name)
{
    return reinterpret_cast<std::uintptr_t>(name) < 0x10000;
}

// A picture that was there but refused says why: a null handle alone leaves a person guessing.
HBITMAP Reported(const char* name, HBITMAP bitmap)
{
    if (!bitmap)
        platform::ReportProblem(std::string(name) + ": " + platform::LastBitmapRefusal());
    return bitmap;
}

HBITMAP LoadFromFile(const char* path, int cx, int cy)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return nullptr;
    const std::streamoff size = file.tellg();
    if (size <= 0 || size > kMaxFileSize)
        return nullptr;
    std::vector<char> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(bytes.data(), size))
        return nullptr;
    return Reported(path, platform::LoadBitmapFromMemory(bytes.data(), bytes.size(), cx, cy));
}

HBITMAP LoadFromResource(HINSTANCE instance, const char* name, int cx, int cy)
{
    // No instance means our own executable: it is the only module there is.
    HMODULE module = instance ? instance : GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, name, RT_BITMAP);
    if (!resource)
        return nullptr;
    const void* data = LockResource(LoadResource(module, resource));
    const DWORD size = SizeofResource(module, resource);
    if (!data || size == 0)
        return nullptr;
    return Reported(name, platform::LoadBitmapFromResourceBytes(data, size, cx, cy));
}

} // namespace

HANDLE LoadImageA(HINSTANCE instance, const char* name, UINT type, int cx, int cy, UINT flags)
{
    if (type != IMAGE_BITMAP || name == nullptr)
        return nullptr;
    // Every bitmap we make is a DIB section, so LR_CREATEDIBSECTION changes nothing.
    if (flags & LR_LOADFROMFILE)
        return IsIntegerName(name) ? nullptr : LoadFromFile(name, cx, cy);
    return LoadFromResource(instance, name, cx, cy);
}
