// The result-code texts: one table, looked up linearly (it is only read when an error box is shown).
#include "effects3d/DXErrorText.h"

#include "platform/d3d/d3d.h"
#include "platform/ddraw/ddraw.h"

namespace {

// Turns DirectDraw and Direct3D result codes into English sentences for an error message.
// DXErrorText searches this table from the top and DXErrorTable exposes the same rows, so a row
// added here reaches both without further changes. Each row pairs the code with its symbolic name
// and its explanation; the lookup uses only the code and the explanation. The table is a
// compile-time constant, so it needs no set-up call and can be read at any time, even during
// static initialisation.
constexpr TDXErrorEntry kErrorTexts[] = {
    {DD_OK, "DD_OK", "The request completed successfully."},
    {DDERR_GENERIC, "DDERR_GENERIC", "There is an undefined error condition."},
    {DDERR_INVALIDPARAMS, "DDERR_INVALIDPARAMS", "One or more of the parameters passed to the method are incorrect."},
    {DDERR_OUTOFMEMORY, "DDERR_OUTOFMEMORY", "DirectDraw does not have enough memory to perform the operation."},
    {DDERR_UNSUPPORTED, "DDERR_UNSUPPORTED", "The operation is not supported."},
    {E_NOINTERFACE, "E_NOINTERFACE", "The object does not support the requested interface."},
    {E_POINTER, "E_POINTER", "A pointer passed to the method is not valid."},
    {DDERR_INVALIDCAPS, "DDERR_INVALIDCAPS",
     "One or more of the capability bits passed to the callback function are incorrect."},
    {DDERR_INVALIDMODE, "DDERR_INVALIDMODE", "DirectDraw does not support the requested mode."},
    {DDERR_INVALIDOBJECT, "DDERR_INVALIDOBJECT",
     "DirectDraw received a pointer that was an invalid DirectDraw object."},
    {DDERR_INVALIDPIXELFORMAT, "DDERR_INVALIDPIXELFORMAT", "The pixel format was invalid as specified."},
    {DDERR_INVALIDRECT, "DDERR_INVALIDRECT", "The provided rectangle was invalid."},
    {DDERR_LOCKEDSURFACES, "DDERR_LOCKEDSURFACES", "One or more surfaces are locked, preventing the operation."},
    {DDERR_NOCLIPLIST, "DDERR_NOCLIPLIST", "No clip list is available."},
    {DDERR_NOCOLORKEY, "DDERR_NOCOLORKEY", "The surface does not currently have a color key."},
    {DDERR_NOEXCLUSIVEMODE, "DDERR_NOEXCLUSIVEMODE",
     "The operation requires the application to have exclusive mode, but the application does not have exclusive "
     "mode."},
    {DDERR_NOTFOUND, "DDERR_NOTFOUND", "The requested item was not found."},
    {DDERR_SURFACEBUSY, "DDERR_SURFACEBUSY",
     "Access to the surface is refused because the surface is locked by another thread."},
    {DDERR_SURFACELOST, "DDERR_SURFACELOST",
     "Access to this surface is being refused because the surface is gone. The DIRECTDRAWSURFACE object "
     "representing this surface should have Restore called on it."},
    {DDERR_WASSTILLDRAWING, "DDERR_WASSTILLDRAWING",
     "The previous blit operation that is transferring information to or from this surface is incomplete."},
    {DDERR_PRIMARYSURFACEALREADYEXISTS, "DDERR_PRIMARYSURFACEALREADYEXISTS",
     "This process has already created a primary surface."},
    {DDERR_NOCLIPPERATTACHED, "DDERR_NOCLIPPERATTACHED", "No DirectDrawClipper object is attached to the surface."},
    {DDERR_NOPALETTEATTACHED, "DDERR_NOPALETTEATTACHED", "No palette object is attached to this surface."},
    {DDERR_NOTFLIPPABLE, "DDERR_NOTFLIPPABLE", "An attempt has been made to flip a surface that cannot be flipped."},
    {DDERR_NOTLOCKED, "DDERR_NOTLOCKED", "An attempt was made to unlock a surface that was not locked."},
    {DDERR_WRONGMODE, "DDERR_WRONGMODE", "This surface cannot be restored because it was created in a different mode."},
    {DDERR_CANTCREATEDC, "DDERR_CANTCREATEDC", "Windows cannot create any more device contexts for this surface."},
    {DDERR_NODC, "DDERR_NODC", "No device context has ever been created for this surface."},
    {DDERR_DCALREADYCREATED, "DDERR_DCALREADYCREATED",
     "A device context has already been returned for this surface. Only one device context can be retrieved for "
     "each surface."},
    {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL",
     "The method call is invalid. For example, a method's parameter might have an invalid value."},
    {D3DERR_NOTINBEGIN, "D3DERR_NOTINBEGIN",
     "The requested rendering operation could not be completed because scene rendering has not begun. Call "
     "BeginScene to begin rendering, and then try the operation again."},
    {D3DERR_SCENE_IN_SCENE, "D3DERR_SCENE_IN_SCENE",
     "Scene rendering could not begin because a previous scene was not completed by a call to EndScene."},
    {D3DERR_SCENE_NOT_IN_SCENE, "D3DERR_SCENE_NOT_IN_SCENE",
     "Scene rendering could not be completed because a scene was not started by a previous call to BeginScene."},
    {D3DERR_INVALIDPRIMITIVETYPE, "D3DERR_INVALIDPRIMITIVETYPE",
     "The primitive type specified by the application is invalid."},
    {D3DERR_INVALIDVERTEXTYPE, "D3DERR_INVALIDVERTEXTYPE", "The vertex type specified by the application is invalid."},
    {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE", "The requested device or operation is not available."},
};

} // namespace

// Answers with a pointer to a string literal, so the caller must not free or change it, and it
// stays valid for the whole run. The result is never null and can go straight into a message.
// Success is covered too: DD_OK gives "The request completed successfully."
const char* DXErrorText(HRESULT code)
{
    // The whole 32-bit value has to match, with no fallback by severity or facility. The first
    // match wins, so a second row with the same code would never be reached. Several DirectDraw
    // names are aliases of general COM codes, so E_FAIL finds the DDERR_GENERIC row.
    for (const TDXErrorEntry& entry : kErrorTexts)
        if (entry.Code == code)
            return entry.Text;
    // Reached by success codes other than DD_OK as well: S_FALSE, which is 1, has no row and ends
    // up here.
    return "Unrecognized Error";
}

// The span views the table itself and copies nothing. Its length follows the array, so a loop over
// it takes in new rows by itself, and it remains valid after the call because the table has static
// storage.
std::span<const TDXErrorEntry> DXErrorTable()
{
    return kErrorTexts;
}
