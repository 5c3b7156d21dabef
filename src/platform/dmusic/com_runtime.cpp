// Per-thread COM start-up and the class table that makes the DirectMusic objects.
#include "platform/dmusic/com_runtime.h"

#include "platform/dmusic/dmusic.h"
#include "platform/dmusic/loader.h"
#include "platform/dmusic/performance.h"

namespace {

// Successful CoInitialize calls not yet undone on this thread.
thread_local int comDepth = 0;

struct ClassEntry {
    const CLSID& classId;
    IUnknown* (*make)();
};

const ClassEntry kClasses[] = {
    {CLSID_DirectMusicPerformance,
     []() -> IUnknown* { return static_cast<IDirectMusicPerformance*>(new platform::dmusic::Performance); }},
    {CLSID_DirectMusicLoader,
     []() -> IUnknown* { return static_cast<IDirectMusicLoader*>(new platform::dmusic::Loader); }},
};

} // namespace

namespace platform::dmusic {

int ComDepth()
{
    return comDepth;
}

} // namespace platform::dmusic

HRESULT CoInitialize(void* reserved)
{
    if (reserved)
        return E_INVALIDARG;
    return comDepth++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    if (comDepth > 0)
        --comDepth;
}

HRESULT CoCreateInstance(REFCLSID classId, IUnknown* outer, DWORD context, REFIID interfaceId, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (comDepth == 0)
        return CO_E_NOTINITIALIZED;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    if (!(context & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    for (const ClassEntry& entry : kClasses) {
        if (!(entry.classId == classId))
            continue;
        // The new object's own reference goes once the asked-for interface holds one.
        ComPtr<IUnknown> made = ComPtr<IUnknown>::Adopt(entry.make());
        return made->QueryInterface(interfaceId, object);
    }
    return REGDB_E_CLASSNOTREG;
}
