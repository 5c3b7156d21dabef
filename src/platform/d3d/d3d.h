// Direct3D 7 in software: the device interfaces, descriptions and states the engine uses.
#pragma once

#include "platform/com.h"
#include "platform/ddraw/ddraw.h"
#include "platform/types.h"

// ---- identifiers ----------------------------------------------------------------------------
extern const IID IID_IDirect3D7;
// Device classes, passed to CreateDevice as deviceClass to choose the kind of device.
extern const IID IID_IDirect3DHALDevice;
extern const IID IID_IDirect3DTnLHalDevice;
extern const IID IID_IDirect3DRGBDevice;

// ---- results ----------------------------------------------------------------------------------
constexpr HRESULT D3D_OK = 0;
constexpr HRESULT D3DERR_INVALIDCALL = MakeDDResult(2156);
constexpr HRESULT D3DERR_NOTINBEGIN = MakeDDResult(720); // draw outside BeginScene/EndScene
// The first code stands for a BeginScene while a scene is open, the next for an EndScene without
// one.
constexpr HRESULT D3DERR_SCENE_IN_SCENE = MakeDDResult(731);
constexpr HRESULT D3DERR_SCENE_NOT_IN_SCENE = MakeDDResult(732);
constexpr HRESULT D3DERR_INVALIDPRIMITIVETYPE = MakeDDResult(692);
constexpr HRESULT D3DERR_INVALIDVERTEXTYPE = MakeDDResult(693);
constexpr HRESULT D3DERR_NOTAVAILABLE = MakeDDResult(2154);

// Cancel is 0, the same value as D3D_OK, so an enumeration callback that returns D3D_OK out of
// habit stops after the first format. It must return DDENUMRET_OK to see the rest.
constexpr HRESULT DDENUMRET_CANCEL = 0;
constexpr HRESULT DDENUMRET_OK = 1;

// ---- states -----------------------------------------------------------------------------------
enum D3DRENDERSTATETYPE : DWORD {
    // The numbers are sparse keys, not a running index: a table indexed directly by state needs
    // 140 entries to reach D3DRENDERSTATE_AMBIENT.
    D3DRENDERSTATE_ANTIALIAS = 2,
    D3DRENDERSTATE_TEXTUREPERSPECTIVE = 4,
    D3DRENDERSTATE_ZENABLE = 7,
    D3DRENDERSTATE_SHADEMODE = 9,
    D3DRENDERSTATE_ALPHATESTENABLE = 15,
    D3DRENDERSTATE_SRCBLEND = 19,
    D3DRENDERSTATE_DESTBLEND = 20,
    // The alpha test compares a pixel's alpha with this reference through the D3DCMPFUNC set as
    // ALPHAFUNC, and drops the pixel when the comparison fails. It matters only while
    // ALPHATESTENABLE is on.
    D3DRENDERSTATE_ALPHAREF = 24,
    D3DRENDERSTATE_ALPHAFUNC = 25,
    D3DRENDERSTATE_DITHERENABLE = 26,
    D3DRENDERSTATE_ALPHABLENDENABLE = 27,
    D3DRENDERSTATE_SPECULARENABLE = 29,
    D3DRENDERSTATE_EDGEANTIALIAS = 40,
    D3DRENDERSTATE_AMBIENT = 139,
};

// A stage joins its two arguments with its operation, separately for colour and for alpha, so
// setting COLOROP leaves the alpha result unchanged.
enum D3DTEXTURESTAGESTATETYPE : DWORD {
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_TEXCOORDINDEX = 11,
    D3DTSS_MAGFILTER = 16,
    D3DTSS_MINFILTER = 17,
};

constexpr DWORD D3DTA_DIFFUSE = 0;
// The result of the stage before; in stage 0, which has none before it, this means the diffuse
// colour.
constexpr DWORD D3DTA_CURRENT = 1;
constexpr DWORD D3DTA_TEXTURE = 2;

// As a stage's COLOROP this ends the chain: that stage and the ones after it do not contribute.
constexpr DWORD D3DTOP_DISABLE = 1;
constexpr DWORD D3DTOP_SELECTARG1 = 2;
constexpr DWORD D3DTOP_SELECTARG2 = 3;
// Multiplies the arguments as fractions of full intensity, so 128 with 128 gives about 64, and
// white leaves the other argument unchanged.
constexpr DWORD D3DTOP_MODULATE = 4;

// Direct3D 7 names the minifying (TFN) and magnifying (TFG) filters apart; point and linear have
// the same numbers in both.
constexpr DWORD D3DTFN_POINT = 1;
constexpr DWORD D3DTFN_LINEAR = 2;
constexpr DWORD D3DTFG_POINT = 1;
constexpr DWORD D3DTFG_LINEAR = 2;

constexpr DWORD D3DZB_FALSE = 0;
constexpr DWORD D3DZB_TRUE = 1;
constexpr DWORD D3DANTIALIAS_NONE = 0;
// Flat gives a whole triangle the colour of one vertex; Gouraud blends the colours of all three
// across it.
constexpr DWORD D3DSHADE_FLAT = 1;
constexpr DWORD D3DSHADE_GOURAUD = 2;

// Factors for SRCBLEND and DESTBLEND: the pixel becomes source times one factor plus destination
// times the other. With SRCALPHA and INVSRCALPHA, a source of 200 at alpha 0.25 over 100 gives 50
// + 75 = 125.
enum D3DBLEND : DWORD {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    D3DBLEND_SRCALPHASAT = 11,
};

// The value less one is the position of the matching capability bit: NEVER is bit 0 and ALWAYS bit
// 7, which is why D3DPCMPCAPS_ALL is 0xFF.
enum D3DCMPFUNC : DWORD {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
};

// The type decides how a vertex count turns into primitives: six vertices make two triangles as a
// list, but four as a strip or a fan.
enum D3DPRIMITIVETYPE : DWORD {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

constexpr DWORD D3DFVF_XYZRHW = 0x004;
constexpr DWORD D3DFVF_DIFFUSE = 0x040;
constexpr DWORD D3DFVF_SPECULAR = 0x080;
// Part of a field that counts texture coordinate sets, not a lone flag; here it says one set.
constexpr DWORD D3DFVF_TEX1 = 0x100;
// Adds up to 0x1C4 and describes the layout of D3DTLVERTEX below; the two must change together.
constexpr DWORD D3DFVF_TLVERTEX = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

constexpr DWORD D3DPTEXTURECAPS_PERSPECTIVE = 0x1;
// POW2 and SQUAREONLY are restrictions, unlike the bits beside them: when set, texture sizes must
// be powers of two, or width and height must be equal.
constexpr DWORD D3DPTEXTURECAPS_POW2 = 0x2;
constexpr DWORD D3DPTEXTURECAPS_ALPHA = 0x4;
constexpr DWORD D3DPTEXTURECAPS_SQUAREONLY = 0x20;

// ---- descriptions -----------------------------------------------------------------------------
using D3DVALUE = float;
using D3DCOLOR = DWORD; // 0xAARRGGBB

// The defaults describe an empty rectangle with no depth range, so a caller fills in the size and
// dvMaxZ before SetViewport.
struct D3DVIEWPORT7 {
    DWORD dwX = 0;
    DWORD dwY = 0;
    DWORD dwWidth = 0;
    DWORD dwHeight = 0;
    D3DVALUE dvMinZ = 0;
    D3DVALUE dvMaxZ = 0;
};

struct D3DCOLORVALUE {
    D3DVALUE r = 0, g = 0, b = 0, a = 0;
};

// Input to lighting, which vertices that arrive already lit do not go through.
struct D3DMATERIAL7 {
    D3DCOLORVALUE diffuse;
    D3DCOLORVALUE ambient;
    D3DCOLORVALUE specular;
    D3DCOLORVALUE emissive;
    D3DVALUE power = 0;
};

struct D3DPRIMCAPS {
    // Filled in by default, so a fresh structure already carries its size: 14 fields of four
    // bytes, 56 in all.
    DWORD dwSize = sizeof(D3DPRIMCAPS);
    DWORD dwMiscCaps = 0;
    DWORD dwRasterCaps = 0;
    DWORD dwZCmpCaps = 0;
    DWORD dwSrcBlendCaps = 0;
    DWORD dwDestBlendCaps = 0;
    DWORD dwAlphaCmpCaps = 0;
    DWORD dwShadeCaps = 0;
    DWORD dwTextureCaps = 0;
    DWORD dwTextureFilterCaps = 0;
    DWORD dwTextureBlendCaps = 0;
    DWORD dwTextureAddressCaps = 0;
    DWORD dwStippleWidth = 0;
    DWORD dwStippleHeight = 0;
};

struct D3DDEVICEDESC7 {
    DWORD dwDevCaps = 0;
    D3DPRIMCAPS dpcLineCaps;
    D3DPRIMCAPS dpcTriCaps;
    // A mask of DDBD_ bits, not a number of bits: 16-bit support shows as 0x400, so test it with a
    // bitwise and.
    DWORD dwDeviceRenderBitDepth = 0;
    DWORD dwDeviceZBufferBitDepth = 0;
    DWORD dwMinTextureWidth = 0;
    DWORD dwMinTextureHeight = 0;
    DWORD dwMaxTextureWidth = 0;
    DWORD dwMaxTextureHeight = 0;
    DWORD dwMaxTextureRepeat = 0;
    DWORD dwMaxTextureAspectRatio = 0;
    DWORD dwMaxAnisotropy = 0;
    D3DVALUE dvGuardBandLeft = 0;
    D3DVALUE dvGuardBandTop = 0;
    D3DVALUE dvGuardBandRight = 0;
    D3DVALUE dvGuardBandBottom = 0;
    D3DVALUE dvExtentsAdjust = 0;
    DWORD dwStencilCaps = 0;
    DWORD dwFVFCaps = 0;
    DWORD dwTextureOpCaps = 0;
    WORD wMaxTextureBlendStages = 0;
    WORD wMaxSimultaneousTextures = 0;
    DWORD dwMaxActiveLights = 0;
    D3DVALUE dvMaxVertexW = 0;
    GUID deviceGUID;
    WORD wMaxUserClipPlanes = 0;
    WORD wMaxVertexBlendMatrices = 0;
    DWORD dwVertexProcessingCaps = 0;
    DWORD dwReserved1 = 0;
    DWORD dwReserved2 = 0;
    DWORD dwReserved3 = 0;
    DWORD dwReserved4 = 0;
};

// A pre-transformed, lit vertex (D3DFVF_TLVERTEX).
struct D3DTLVERTEX {
    // sx and sy are already screen positions in pixels; no transform is applied to them.
    D3DVALUE sx = 0;
    D3DVALUE sy = 0;
    D3DVALUE sz = 0;
    // The reciprocal of the homogeneous w, needed for perspective-correct texturing; 1 at all
    // corners gives plain linear mapping.
    D3DVALUE rhw = 0;
    D3DCOLOR color = 0;
    D3DCOLOR specular = 0;
    // Texture coordinates are fractions of the texture's size: 0 to 1 spans it once, whatever its
    // width in texels.
    D3DVALUE tu = 0;
    D3DVALUE tv = 0;
};
// DrawPrimitive takes an untyped pointer, so the eight four-byte fields must lie without padding
// in the order the vertex format implies.
static_assert(sizeof(D3DTLVERTEX) == 32);

// Called once per texture format of the device, in the device's order, until it answers
// DDENUMRET_CANCEL.
using LPD3DENUMPIXELFORMATSCALLBACK = HRESULT (*)(DDPIXELFORMAT* format, void* context);

// ---- interfaces -------------------------------------------------------------------------------
struct IDirect3DDevice7;

struct IDirect3D7 : IUnknown {
    // Makes a device of the class `deviceClass` rendering into `renderTarget`.
    virtual HRESULT CreateDevice(REFCLSID deviceClass, IDirectDrawSurface7* renderTarget,
                                 IDirect3DDevice7** device) = 0;
};

struct IDirect3DDevice7 : IUnknown {
    virtual HRESULT GetCaps(D3DDEVICEDESC7* desc) = 0;
    virtual HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) = 0;
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    // By COM's rule the interface handed out carries a reference for the caller to release;
    // ComPtr's ReleaseAndGetAddressOf suits such out-parameters, here and in GetRenderTarget and
    // GetTexture.
    virtual HRESULT GetDirect3D(IDirect3D7** direct3D) = 0;
    // Points the device at another surface of the same DirectDraw object (after the display
    // has made its surfaces anew).
    virtual HRESULT SetRenderTarget(IDirectDrawSurface7* surface, DWORD flags) = 0;
    virtual HRESULT GetRenderTarget(IDirectDrawSurface7** surface) = 0;
    virtual HRESULT SetViewport(D3DVIEWPORT7* viewport) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT7* viewport) = 0;
    virtual HRESULT SetMaterial(D3DMATERIAL7* material) = 0;
    virtual HRESULT GetMaterial(D3DMATERIAL7* material) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;
    virtual HRESULT SetTexture(DWORD stage, IDirectDrawSurface7* texture) = 0;
    virtual HRESULT GetTexture(DWORD stage, IDirectDrawSurface7** texture) = 0;
    virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) = 0;
    virtual HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD* value) = 0;
    // count is the number of vertices, not of primitives: two separate triangles as a list take 6.
    // Calls belong between BeginScene and EndScene.
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, void* vertices, DWORD count,
                                  DWORD flags) = 0;
};

// ---- capability bits (what GetCaps of the software device reports) -------------------------
constexpr DWORD D3DDEVCAPS_FLOATTLVERTEX = 0x1;
constexpr DWORD D3DDEVCAPS_TEXTURESYSTEMMEMORY = 0x100;
constexpr DWORD D3DDEVCAPS_DRAWPRIMTLVERTEX = 0x400;

constexpr DWORD DDBD_32 = 0x100;
constexpr DWORD DDBD_24 = 0x200;
constexpr DWORD DDBD_16 = 0x400;

// Each bit is 1 shifted left by the D3DBLEND value less one: SRCALPHA is 5, so its bit is 0x10.
constexpr DWORD D3DPBLENDCAPS_ZERO = 0x1;
constexpr DWORD D3DPBLENDCAPS_ONE = 0x2;
constexpr DWORD D3DPBLENDCAPS_SRCCOLOR = 0x4;
constexpr DWORD D3DPBLENDCAPS_INVSRCCOLOR = 0x8;
constexpr DWORD D3DPBLENDCAPS_SRCALPHA = 0x10;
constexpr DWORD D3DPBLENDCAPS_INVSRCALPHA = 0x20;
constexpr DWORD D3DPBLENDCAPS_DESTALPHA = 0x40;
constexpr DWORD D3DPBLENDCAPS_INVDESTALPHA = 0x80;
constexpr DWORD D3DPBLENDCAPS_DESTCOLOR = 0x100;
constexpr DWORD D3DPBLENDCAPS_INVDESTCOLOR = 0x200;
constexpr DWORD D3DPBLENDCAPS_SRCALPHASAT = 0x400;

constexpr DWORD D3DPCMPCAPS_ALL = 0xFF; // NEVER (0x1) through ALWAYS (0x80)

constexpr DWORD D3DPSHADECAPS_COLORFLATRGB = 0x2;
constexpr DWORD D3DPSHADECAPS_COLORGOURAUDRGB = 0x8;

constexpr DWORD D3DPTFILTERCAPS_NEAREST = 0x1;
constexpr DWORD D3DPTFILTERCAPS_LINEAR = 0x2;
constexpr DWORD D3DPTFILTERCAPS_MINFPOINT = 0x100;
constexpr DWORD D3DPTFILTERCAPS_MINFLINEAR = 0x200;
constexpr DWORD D3DPTFILTERCAPS_MAGFPOINT = 0x1000000;
constexpr DWORD D3DPTFILTERCAPS_MAGFLINEAR = 0x2000000;

// Coordinates outside 0 to 1 repeat the texture, so 1.25 reads the same place as 0.25.
constexpr DWORD D3DPTADDRESSCAPS_WRAP = 0x1;

// The same rule links these bits to the D3DTOP_ values: MODULATE is 4, so its bit is 0x8.
constexpr DWORD D3DTEXOPCAPS_DISABLE = 0x1;
constexpr DWORD D3DTEXOPCAPS_SELECTARG1 = 0x2;
constexpr DWORD D3DTEXOPCAPS_SELECTARG2 = 0x4;
constexpr DWORD D3DTEXOPCAPS_MODULATE = 0x8;
