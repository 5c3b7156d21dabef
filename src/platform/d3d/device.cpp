// The software device: state storage and checking, the scene bracket, and DrawPrimitive,
// which rasterises at once so quads land in call order between DirectDraw blits.
#include "platform/d3d/device.h"

#include "platform/d3d/device_caps.h"
#include "platform/d3d/test_hooks.h"
#include "platform/ddraw/ddraw_internal.h"
#include "platform/rect_ops.h"

namespace platform::d3d {
namespace {

// Stores and checks the state of a software Direct3D 7 device and turns it into pixels as soon as
// a primitive is drawn. Setters refuse bad values before storing them, so a draw can cast stored
// blend and compare states straight to their enums. A draw must fall between BeginScene and
// EndScene. It resolves the render states and texture stage 0 into pipeline_, converts the bound
// texture into texels_ if the pipeline uses it, starts the rasteriser and feeds it triangles.
// Nothing is queued, so a state change affects later draws only.
bool InRange(DWORD value, DWORD first, DWORD last)
{
    return value >= first && value <= last;
}

// Which values a state accepts; states the device does not interpret take anything.
bool ValidRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    // ResolvePipeline casts the stored blend and compare values to enums without a range check, so
    // bad ones have to be stopped here. The blend range starts at 1, which refuses 0, and ends
    // before the two BOTH factors.
    switch (state) {
    case D3DRENDERSTATE_SRCBLEND:
    case D3DRENDERSTATE_DESTBLEND:
        return InRange(value, D3DBLEND_ZERO, D3DBLEND_SRCALPHASAT);
    case D3DRENDERSTATE_ALPHAFUNC:
        return InRange(value, D3DCMP_NEVER, D3DCMP_ALWAYS);
    case D3DRENDERSTATE_SHADEMODE:
        return InRange(value, D3DSHADE_FLAT, 3); // 3 (Phong) shades as Gouraud
    default:
        return true;
    }
}

bool ValidArgument(DWORD value)
{
    // Compares whole values, so an argument combined with a modifier flag such as D3DTA_COMPLEMENT
    // is refused.
    return value == D3DTA_DIFFUSE || value == D3DTA_CURRENT || value == D3DTA_TEXTURE;
}

bool ValidStageState(D3DTEXTURESTAGESTATETYPE state, DWORD value)
{
    switch (state) {
    case D3DTSS_COLOROP:
    case D3DTSS_ALPHAOP:
        // These four operations are the ones StageTerm can express. Widening the range needs a new
        // case there, because its default branch treats whatever is left as disabled.
        return InRange(value, D3DTOP_DISABLE, D3DTOP_MODULATE);
    case D3DTSS_COLORARG1:
    case D3DTSS_COLORARG2:
    case D3DTSS_ALPHAARG1:
    case D3DTSS_ALPHAARG2:
        return ValidArgument(value);
    case D3DTSS_MAGFILTER:
        return InRange(value, D3DTFG_POINT, D3DTFG_LINEAR);
    case D3DTSS_MINFILTER:
        return InRange(value, D3DTFN_POINT, D3DTFN_LINEAR);
    default:
        return true;
    }
}

// What one stage operation gives. In stage 0 the current colour is the diffuse colour.
// Nothing for MODULATE of an argument with itself.
bool StageTerm(DWORD op, DWORD arg1, DWORD arg2, Term& term)
{
    // Whatever is not the texture counts as diffuse, which makes D3DTA_CURRENT and D3DTA_DIFFUSE
    // interchangeable here.
    auto isTexture = [](DWORD arg) { return arg == D3DTA_TEXTURE; };
    switch (op) {
    case D3DTOP_SELECTARG1:
        term = isTexture(arg1) ? Term::Texture : Term::Diffuse;
        return true;
    case D3DTOP_SELECTARG2:
        term = isTexture(arg2) ? Term::Texture : Term::Diffuse;
        return true;
    case D3DTOP_MODULATE:
        term = Term::Product;
        // Exactly one argument must be the texture, in either order: TEXTURE with CURRENT works,
        // DIFFUSE with CURRENT does not. The term is already written when this returns false, so
        // callers must go by the result.
        return isTexture(arg1) != isTexture(arg2);
    default: // D3DTOP_DISABLE
        term = Term::Diffuse;
        return true;
    }
}

} // namespace

// Expects a target that has passed CheckRenderTarget, as CreateDevice ensures, since a constructor
// cannot return an error. States not set below keep the zero of their array initialisers.
Device::Device(Direct3D* direct3D, IDirectDrawSurface7* renderTarget) : direct3D_(direct3D), target_(renderTarget)
{
    // The defaults of Direct3D 7.
    renderStates_[D3DRENDERSTATE_TEXTUREPERSPECTIVE] = TRUE;
    renderStates_[D3DRENDERSTATE_SHADEMODE] = D3DSHADE_GOURAUD;
    renderStates_[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
    renderStates_[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ZERO;
    renderStates_[D3DRENDERSTATE_ALPHAFUNC] = D3DCMP_ALWAYS;
    renderStates_[D3DRENDERSTATE_AMBIENT] = 0;
    for (DWORD stage = 0; stage < kStageCount; ++stage) {
        auto& s = stageStates_[stage];
        // Stage 0 starts as texture times diffuse for colour and texture alone for alpha; the
        // other stages start disabled.
        s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        s[D3DTSS_TEXCOORDINDEX] = stage;
        s[D3DTSS_MAGFILTER] = D3DTFG_POINT;
        s[D3DTSS_MINFILTER] = D3DTFN_POINT;
    }
    ResetViewport();
}

// Makes the viewport cover the whole target with depth 0 to 1. It reads target_, so it has to run
// after the target is set.
void Device::ResetViewport()
{
    const PixelView pixels = SurfacePixels(target_.Get());
    viewport_ = D3DVIEWPORT7{};
    viewport_.dwWidth = DWORD(pixels.width);
    viewport_.dwHeight = DWORD(pixels.height);
    viewport_.dvMaxZ = 1.0f;
}

HRESULT Device::QueryInterface(REFIID, void** object)
{
    // The out pointer is cleared before the refusal, so the caller is not left holding a stale
    // one.
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT Device::GetCaps(D3DDEVICEDESC7* desc)
{
    if (!desc)
        return DDERR_INVALIDPARAMS;
    // A non-zero result from the test hook is returned in place of the real work; zero lets the
    // call go on.
    if (HRESULT injected = InjectedFailure("GetCaps"))
        return injected;
    *desc = DeviceCaps();
    return D3D_OK;
}

HRESULT Device::EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, void* context)
{
    if (!callback)
        return DDERR_INVALIDPARAMS;
    if (HRESULT injected = InjectedFailure("EnumTextureFormats"))
        return injected;
    for (const DDPIXELFORMAT& format : DeviceTextureFormats()) {
        DDPIXELFORMAT copy = format; // the callback may scribble on what it is given
        // A callback that cancels ends the listing early, and the call still succeeds.
        if (callback(&copy, context) == DDENUMRET_CANCEL)
            break;
    }
    return D3D_OK;
}

HRESULT Device::BeginScene()
{
    // Scenes do not nest: a second BeginScene fails and leaves the first one open.
    if (inScene_)
        return D3DERR_SCENE_IN_SCENE;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene()
{
    if (!inScene_)
        return D3DERR_SCENE_NOT_IN_SCENE;
    inScene_ = false;
    return D3D_OK;
}

HRESULT Device::GetDirect3D(IDirect3D7** direct3D)
{
    if (!direct3D)
        return DDERR_INVALIDPARAMS;
    // The caller receives its own reference and must release it.
    direct3D_->AddRef();
    *direct3D = direct3D_.Get();
    return D3D_OK;
}

HRESULT Device::SetRenderTarget(IDirectDrawSurface7* surface, DWORD)
{
    // Applies the same check as device creation. On failure the old target and its viewport stay
    // as they were.
    if (HRESULT usable = CheckRenderTarget(direct3D_->DirectDrawObject(), surface))
        return usable;
    target_ = surface;
    // The old rectangle could reach past a smaller surface, so a viewport set earlier is dropped
    // and must be set again.
    ResetViewport();
    return D3D_OK;
}

HRESULT Device::GetRenderTarget(IDirectDrawSurface7** surface)
{
    if (!surface)
        return DDERR_INVALIDPARAMS;
    target_->AddRef();
    *surface = target_.Get();
    return D3D_OK;
}

HRESULT Device::SetViewport(D3DVIEWPORT7* viewport)
{
    if (!viewport)
        return DDERR_INVALIDPARAMS;
    if (HRESULT injected = InjectedFailure("SetViewport"))
        return injected;
    const PixelView pixels = SurfacePixels(target_.Get());
    // The sums are made in 64 bits because they could wrap in 32: dwX 0xFFFFFFFF with width 2
    // would give 1 and pass, but here gives 4294967297 and is refused.
    const std::uint64_t right = std::uint64_t(viewport->dwX) + viewport->dwWidth;
    const std::uint64_t bottom = std::uint64_t(viewport->dwY) + viewport->dwHeight;
    // An empty viewport is refused, and so is one that leaves the target. Touching the edge is
    // allowed: on a target 640 wide, x 600 with width 40 gives exactly 640.
    if (viewport->dwWidth == 0 || viewport->dwHeight == 0 || right > std::uint64_t(pixels.width) ||
        bottom > std::uint64_t(pixels.height))
        return DDERR_INVALIDPARAMS;
    viewport_ = *viewport;
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT7* viewport)
{
    if (!viewport)
        return DDERR_INVALIDPARAMS;
    *viewport = viewport_;
    return D3D_OK;
}

HRESULT Device::SetMaterial(D3DMATERIAL7* material)
{
    if (!material)
        return DDERR_INVALIDPARAMS;
    material_ = *material; // kept for GetMaterial; pre-lit vertices never use it
    return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL7* material)
{
    if (!material)
        return DDERR_INVALIDPARAMS;
    *material = material_;
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    // The bound is tested first because the state is used directly as an index into the array.
    if (state >= kRenderStateCount || !ValidRenderState(state, value))
        return DDERR_INVALIDPARAMS;
    renderStates_[state] = value;
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value)
{
    if (state >= kRenderStateCount || !value)
        return DDERR_INVALIDPARAMS;
    *value = renderStates_[state];
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirectDrawSurface7* texture)
{
    if (stage >= kStageCount)
        return DDERR_INVALIDPARAMS;
    // A null texture is accepted and empties the stage.
    if (texture) {
        const PixelView pixels = SurfacePixels(texture);
        // A surface without pixel rows is refused here, since DrawPrimitive converts the bound
        // texture without testing for that. Loss is tested at draw time instead, because it can
        // happen after binding.
        if (!pixels.rows)
            return DDERR_INVALIDOBJECT;
    }
    textures_[stage] = texture;
    return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirectDrawSurface7** texture)
{
    if (stage >= kStageCount || !texture)
        return DDERR_INVALIDPARAMS;
    *texture = textures_[stage].Get();
    // An empty stage gives a null pointer and D3D_OK, so there may be nothing to add a reference
    // to.
    if (*texture)
        (*texture)->AddRef();
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value)
{
    if (stage >= kStageCount || state >= kStageStateCount || !ValidStageState(state, value))
        return DDERR_INVALIDPARAMS;
    // All eight stages can be set and read back, but ResolvePipeline draws from stage 0 alone.
    stageStates_[stage][state] = value;
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD* value)
{
    if (stage >= kStageCount || state >= kStageStateCount || !value)
        return DDERR_INVALIDPARAMS;
    *value = stageStates_[stage][state];
    return D3D_OK;
}

// The pipeline passed in is reused from draw to draw, so each field that the rasteriser reads must
// be set again on every successful path. After a false result it may be half updated and must not
// be drawn with.
bool Device::ResolvePipeline(Pipeline& p, bool& textured)
{
    const auto& s = stageStates_[0];
    const auto& rs = renderStates_;
    const bool colourOk = StageTerm(s[D3DTSS_COLOROP], s[D3DTSS_COLORARG1], s[D3DTSS_COLORARG2], p.colour);
    // A disabled colour operation switches the whole stage off, alpha included.
    const bool alphaOk = s[D3DTSS_COLOROP] == D3DTOP_DISABLE
                             ? StageTerm(D3DTOP_DISABLE, 0, 0, p.alpha)
                             : StageTerm(s[D3DTSS_ALPHAOP], s[D3DTSS_ALPHAARG1], s[D3DTSS_ALPHAARG2], p.alpha);
    if (!colourOk || !alphaOk)
        return false;
    // A bound texture that neither term uses counts as untextured, which spares the draw its loss
    // check and conversion.
    textured = textures_[0] && (p.colour != Term::Diffuse || p.alpha != Term::Diffuse);
    p.gouraud = rs[D3DRENDERSTATE_SHADEMODE] != D3DSHADE_FLAT;
    p.magnify = s[D3DTSS_MAGFILTER] == D3DTFG_LINEAR ? Filter::Linear : Filter::Point;
    p.minify = s[D3DTSS_MINFILTER] == D3DTFN_LINEAR ? Filter::Linear : Filter::Point;
    if (rs[D3DRENDERSTATE_ALPHABLENDENABLE]) {
        p.source = D3DBLEND(rs[D3DRENDERSTATE_SRCBLEND]);
        p.destination = D3DBLEND(rs[D3DRENDERSTATE_DESTBLEND]);
    } else {
        // Source times one plus destination times zero is a plain overwrite, so the rasteriser
        // needs no separate case for blending switched off.
        p.source = D3DBLEND_ONE;
        p.destination = D3DBLEND_ZERO;
    }
    p.alphaTest = false;
    if (rs[D3DRENDERSTATE_ALPHATESTENABLE]) {
        const auto func = D3DCMPFUNC(rs[D3DRENDERSTATE_ALPHAFUNC]);
        // Only the low eight bits count: a stored 0x1FF tests against 255.
        const int reference = int(rs[D3DRENDERSTATE_ALPHAREF] & 0xFF);
        // Every draw asks again, mostly with the same test: the table is kept until it changes.
        if (func != alphaTable_.func || reference != alphaTable_.reference) {
            // Tries all 256 alphas once. With GREATER and reference 127, entries 0 to 127 fail,
            // 128 to 255 pass, and rejects becomes true.
            alphaTable_.func = func;
            alphaTable_.reference = reference;
            alphaTable_.rejects = false;
            for (int a = 0; a < 256; ++a) {
                alphaTable_.passes[std::size_t(a)] = AlphaComparePasses(func, a, reference);
                alphaTable_.rejects = alphaTable_.rejects || !alphaTable_.passes[std::size_t(a)];
            }
        }
        // A test that rejects nothing, such as GREATEREQUAL with 0, is treated as no test. The
        // rasteriser then skips saving and restoring pixels and may use its unscaled span.
        p.alphaTest = alphaTable_.rejects;
        if (p.alphaTest)
            p.alphaPasses = alphaTable_.passes;
    }
    return true;
}

// Returns the pixels written and sets the number of triangles submitted, including those that
// cover nothing. The rasteriser's Begin must have succeeded first.
long Device::DrawTriangles(D3DPRIMITIVETYPE type, const D3DTLVERTEX* v, DWORD count, int& triangles)
{
    long pixels = 0;
    triangles = 0;
    if (count < 3)
        return 0;
    auto draw = [&](const D3DTLVERTEX& a, const D3DTLVERTEX& b, const D3DTLVERTEX& c) {
        pixels += rasteriser_.DrawTriangle(a, b, c);
        ++triangles;
    };
    // Tries a four-vertex strip as one unscaled rectangle. A refusal leaves the pixel count at
    // zero, so the strip can still be drawn as triangles below; success counts as the two
    // triangles it replaces.
    if (type == D3DPT_TRIANGLESTRIP && count == 4 && rasteriser_.DrawAlignedQuad(v, pixels)) {
        triangles = 2;
        return pixels;
    }
    switch (type) {
    // Leftover vertices are ignored: seven vertices give two triangles and the last is not used.
    case D3DPT_TRIANGLELIST:
        for (DWORD i = 0; i + 2 < count; i += 3)
            draw(v[i], v[i + 1], v[i + 2]);
        break;
    case D3DPT_TRIANGLESTRIP:
        // Every other triangle is taken in reverse order so all keep one winding; the
        // first vertex (used by flat shading) stays first.
        for (DWORD i = 0; i + 2 < count; ++i) {
            // Five vertices give (0,1,2), (1,3,2) and (2,3,4).
            if (i % 2 == 0)
                draw(v[i], v[i + 1], v[i + 2]);
            else
                draw(v[i], v[i + 2], v[i + 1]);
        }
        break;
    default: // D3DPT_TRIANGLEFAN
        // The shared vertex goes last, so flat shading takes its colour from v[i]. Five vertices
        // give (1,2,0), (2,3,0) and (3,4,0).
        for (DWORD i = 1; i + 1 < count; ++i)
            draw(v[i], v[i + 1], v[0]);
        break;
    }
    return pixels;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, void* vertices, DWORD count, DWORD)
{
    if (HRESULT injected = InjectedFailure("DrawPrimitive"))
        return injected;
    // Drawing happens only inside a scene, as the hardware devices demand.
    if (!inScene_)
        return D3DERR_NOTINBEGIN;
    if (type != D3DPT_TRIANGLELIST && type != D3DPT_TRIANGLESTRIP && type != D3DPT_TRIANGLEFAN)
        return D3DERR_INVALIDPRIMITIVETYPE;
    // The cast to D3DTLVERTEX further down relies on this check.
    if (vertexFormat != D3DFVF_TLVERTEX)
        return D3DERR_INVALIDVERTEXTYPE;
    if (!vertices)
        return DDERR_INVALIDPARAMS;
    if (SurfaceIsLost(target_.Get()))
        return DDERR_SURFACELOST;
    bool textured = false;
    if (!ResolvePipeline(pipeline_, textured))
        return D3DERR_INVALIDCALL;
    // Stays null when the pipeline ignores the texture, which sends the rest of the call down the
    // untextured path.
    IDirectDrawSurface7* texture = textured ? textures_[0].Get() : nullptr;
    if (texture && SurfaceIsLost(texture))
        return DDERR_SURFACELOST;

    const PixelView target = SurfacePixels(target_.Get());
    const RECT viewport{LONG(viewport_.dwX), LONG(viewport_.dwY), LONG(viewport_.dwX + viewport_.dwWidth),
                        LONG(viewport_.dwY + viewport_.dwHeight)};
    // The rasteriser limits its rows and columns by this rectangle alone, so it must not reach
    // outside the target.
    const RECT clip = Intersect(viewport, RECT{0, 0, target.width, target.height});
    if (texture)
        texels_.Convert(SurfacePixels(texture));
    // Begin reads the texture's size, so the conversion has to come first. It also keeps pointers
    // to pipeline_ and texels_, which must not change until the triangles are drawn. It fails when
    // no blend routine fits the target's layout and factors.
    if (!rasteriser_.Begin(target, clip, pipeline_, texture ? &texels_ : nullptr))
        return D3DERR_INVALIDCALL;
    int triangles = 0;
    const long pixels = DrawTriangles(type, static_cast<const D3DTLVERTEX*>(vertices), count, triangles);
    // A draw that was clipped away or fully rejected leaves the surface unmarked, though it is
    // still counted below.
    if (pixels > 0)
        SurfaceContentsChanged(target_.Get());
    CountDraw(triangles, pixels);
    return D3D_OK;
}

} // namespace platform::d3d
