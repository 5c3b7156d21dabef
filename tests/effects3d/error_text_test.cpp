// Result-code texts and the error box that shows them.
#include "effects3d/DXErrorText.h"
#include "effects3d/UGxDx3D.h"
#include "platform/win/system.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Checks the text lookup for DirectDraw and Direct3D result codes and the message box built from
// it. A list of result codes goes through the lookup one at a time, the entry table is checked for
// repeated codes, and the box test catches what ReportError shows by putting its own message box
// handler in place. kUnknown is the fallback text, so a listed code that yields it has no text of
// its own.
constexpr const char* kUnknown = "Unrecognized Error";

// Every failure our DirectDraw and Direct3D layers can answer.
const HRESULT kLayerResults[] = {
    DDERR_GENERIC,
    DDERR_INVALIDPARAMS,
    DDERR_OUTOFMEMORY,
    DDERR_UNSUPPORTED,
    DDERR_INVALIDCAPS,
    DDERR_INVALIDMODE,
    DDERR_INVALIDOBJECT,
    DDERR_INVALIDPIXELFORMAT,
    DDERR_INVALIDRECT,
    DDERR_LOCKEDSURFACES,
    DDERR_NOCLIPLIST,
    DDERR_NOCOLORKEY,
    DDERR_NOEXCLUSIVEMODE,
    DDERR_NOTFOUND,
    DDERR_SURFACEBUSY,
    DDERR_SURFACELOST,
    DDERR_WASSTILLDRAWING,
    DDERR_PRIMARYSURFACEALREADYEXISTS,
    DDERR_NOCLIPPERATTACHED,
    DDERR_NOPALETTEATTACHED,
    DDERR_NOTFLIPPABLE,
    DDERR_NOTLOCKED,
    DDERR_WRONGMODE,
    DDERR_CANTCREATEDC,
    DDERR_NODC,
    DDERR_DCALREADYCREATED,
    D3DERR_INVALIDCALL,
    D3DERR_NOTINBEGIN,
    D3DERR_SCENE_IN_SCENE,
    D3DERR_SCENE_NOT_IN_SCENE,
    D3DERR_INVALIDPRIMITIVETYPE,
    D3DERR_INVALIDVERTEXTYPE,
    D3DERR_NOTAVAILABLE,
    E_NOINTERFACE,
    E_POINTER,
};

TEST(DXErrorTextTest, EveryResultOfOurLayersHasItsOwnText)
{
    // insert answers false in second when the text is already there, so two codes sharing one text
    // fail at the later of them.
    std::set<std::string> seen;
    for (HRESULT code : kLayerResults) {
        const std::string text = DXErrorText(code);
        EXPECT_NE(text, kUnknown) << std::hex << code;
        EXPECT_FALSE(text.empty()) << std::hex << code;
        EXPECT_TRUE(seen.insert(text).second) << "text shared by another code: " << text;
    }
}

TEST(DXErrorTextTest, TableHoldsEachCodeOnce)
{
    // The same check by code instead of by text: a repeated code fails and the message names the
    // second entry.
    std::set<HRESULT> codes;
    for (const TDXErrorEntry& entry : DXErrorTable())
        EXPECT_TRUE(codes.insert(entry.Code).second) << entry.Name;
}

TEST(DXErrorTextTest, LostSurfaceSaysToRestoreIt)
{
    EXPECT_STREQ(DXErrorText(DDERR_SURFACELOST),
                 "Access to this surface is being refused because the surface is gone. The DIRECTDRAWSURFACE object "
                 "representing this surface should have Restore called on it.");
}

TEST(DXErrorTextTest, UnknownCodesAreUnrecognized)
{
    // 42 has no failure bit set, yet it gets the fallback text like the negative values do.
    for (HRESULT code : {HRESULT(0x88760001u), HRESULT(0x80001234u), HRESULT(-1), HRESULT(42)})
        EXPECT_STREQ(DXErrorText(code), kUnknown) << std::hex << code;
}

TEST(ReportErrorTest, ShowsOperationColonCarriageReturnAndTextInAnErrorBox)
{
    std::vector<std::string> texts;
    std::vector<UINT> types;
    platform::testing::SetMessageBoxHandler([&](const std::string& text, const std::string&, UINT type) {
        texts.push_back(text);
        types.push_back(type);
        return IDOK;
    });
    TGxDirect3D::ReportError(DDERR_SURFACELOST, "DD7.CreateSurface");
    TGxDirect3D::ReportError(HRESULT(0x80001234u), "Not D3D");
    // The handler holds references to the local vectors, so it has to go before they do. Removing
    // it ahead of the ASSERT also covers the early return that a failed ASSERT makes.
    platform::testing::SetMessageBoxHandler(nullptr);

    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], std::string("DD7.CreateSurface: \r") + DXErrorText(DDERR_SURFACELOST));
    EXPECT_EQ(texts[1], "Not D3D: \rUnrecognized Error");
    EXPECT_EQ(types[0], UINT(MB_ICONERROR));
}

} // namespace
