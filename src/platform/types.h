// Basic Windows-style types shared by the platform layer and the engine.
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using UINT = std::uint32_t;
using BOOL = std::int32_t;
using SHORT = std::int16_t;
using HRESULT = std::int32_t;
using COLORREF = std::uint32_t;

// BOOL is a 32-bit integer, so a nonzero value such as 2 tests as true yet differs from TRUE.
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Rectangles are (left, top, right, bottom) with right and bottom exclusive.
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;

    // Nothing orders the edges: left 30 and right 10 give -20.
    constexpr LONG Width() const { return right - left; }
    constexpr LONG Height() const { return bottom - top; }
    friend constexpr bool operator==(const RECT&, const RECT&) = default;
};

struct POINT {
    LONG x = 0;
    LONG y = 0;
    friend constexpr bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
    friend constexpr bool operator==(const SIZE&, const SIZE&) = default;
};

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    // Red takes the lowest byte: RGB(0x12, 0x34, 0x56) is 0x563412. The top byte stays zero.
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c)
{
    return BYTE(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c)
{
    return BYTE((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c)
{
    // The mask drops whatever the top byte holds, so only blue is left after the shift.
    return BYTE((c >> 16) & 0xFF);
}

// Opaque handles. Each points at an object owned by the platform layer.
struct WindowObject;
// Each handle type is a separate struct, so the compiler rejects a window passed as a device
// context; HBITMAP and HGDIOBJ share this one and mix freely.
struct GdiObject;
struct DeviceContextObject;
struct ModuleObject;
struct ResourceObject;

using HWND = WindowObject*;
using HGDIOBJ = GdiObject*;
using HBITMAP = GdiObject*;
using HANDLE = void*;
using HDC = DeviceContextObject*;
using HINSTANCE = ModuleObject*;
using HMODULE = ModuleObject*;
using HRSRC = ResourceObject*;
using HGLOBAL = ResourceObject*;

constexpr bool SUCCEEDED(HRESULT hr)
{
    // Only the sign decides, so S_FALSE, which is 1, counts as success too.
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr)
{
    return hr < 0;
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
// The cast from unsigned wraps to a negative number, which is what FAILED tests: 0x80004001
// becomes -2147467263.
constexpr HRESULT E_NOTIMPL = HRESULT(0x80004001u);
constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);
constexpr HRESULT E_POINTER = HRESULT(0x80004003u);
constexpr HRESULT E_FAIL = HRESULT(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = HRESULT(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057u);
