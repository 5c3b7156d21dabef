// Direct3D test hooks: process-wide overrides, armed failures and counters.
#include "platform/d3d/test_hooks.h"

#include "platform/d3d/d3d_testing.h"

#include <map>
#include <optional>
#include <string>

namespace platform::d3d {
namespace {

// Keeps one process-wide Hooks object that the d3d_testing setters fill and the platform::d3d
// queries consult. Without an override the queries answer D3D_OK or the caller's own default, so
// drawing code runs as usual. CountDraw adds up draws in the same object until ResetTestHooks
// clears everything. Access is not locked, so setters and queries must not run at the same time.
struct ArmedFailure {
    HRESULT result = D3D_OK;
    int times = 0;
};

struct Hooks {
    std::optional<DWORD> textureCaps;
    std::optional<std::vector<DDPIXELFORMAT>> textureFormats;
    std::vector<std::pair<IID, HRESULT>> deviceFailures;
    // std::less<> lets find take a const char* without building a std::string.
    std::map<std::string, ArmedFailure, std::less<>> failures;
    d3d_testing::DrawCounters counters;
};

Hooks& TheHooks()
{
    static Hooks hooks;
    return hooks;
}

} // namespace

HRESULT InjectedFailure(const char* operation)
{
    auto& failures = TheHooks().failures;
    if (failures.empty())
        return D3D_OK;
    auto it = failures.find(operation);
    if (it == failures.end())
        return D3D_OK;
    // Copied before the erase below destroys the entry. An entry armed with times 2 fails two
    // calls and is then gone; 0 still fails one.
    const HRESULT result = it->second.result;
    if (--it->second.times <= 0)
        failures.erase(it);
    return result;
}

HRESULT InjectedCreateDeviceFailure(const IID& deviceClass)
{
    // The earliest entry for a class wins, and a match does not use it up.
    for (const auto& [iid, result] : TheHooks().deviceFailures)
        if (iid == deviceClass)
            return result;
    return D3D_OK;
}

DWORD TextureCaps(DWORD deviceDefault)
{
    return TheHooks().textureCaps.value_or(deviceDefault);
}

const std::vector<DDPIXELFORMAT>& TextureFormats(const std::vector<DDPIXELFORMAT>& deviceDefault)
{
    const auto& formats = TheHooks().textureFormats;
    // An override holding an empty list still counts and hides the defaults.
    return formats ? *formats : deviceDefault;
}

void CountDraw(int triangles, long pixels)
{
    auto& c = TheHooks().counters;
    ++c.drawCalls;
    c.triangles += triangles;
    c.pixels += pixels;
}

} // namespace platform::d3d

namespace platform::d3d_testing {

void SetTextureCaps(DWORD textureCaps)
{
    d3d::TheHooks().textureCaps = textureCaps;
}

void SetTextureFormats(std::vector<DDPIXELFORMAT> formats)
{
    d3d::TheHooks().textureFormats = std::move(formats);
}

void FailCreateDevice(const IID& deviceClass, HRESULT result)
{
    d3d::TheHooks().deviceFailures.emplace_back(deviceClass, result);
}

void FailCall(std::string_view operation, HRESULT result, int times)
{
    d3d::TheHooks().failures[std::string(operation)] = {result, times};
}

DrawCounters Counters()
{
    return d3d::TheHooks().counters;
}

void ResetTestHooks()
{
    d3d::TheHooks() = {};
}

} // namespace platform::d3d_testing
