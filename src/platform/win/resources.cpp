// The program's embedded resources: a registry of generated tables, searched by name.
#include "platform/win/resources.h"

#include <strings.h>

#include <cstdint>
#include <deque>

struct ModuleObject {};
struct ResourceObject {
    platform::EmbeddedResource entry;
};

namespace {

ModuleObject gExecutable;

// A deque keeps every entry at a fixed address, so handed-out handles stay valid.
std::deque<ResourceObject>& Registry()
{
    static std::deque<ResourceObject> registry;
    return registry;
}

bool SameType(const char* a, const char* b)
{
    auto ia = reinterpret_cast<std::uintptr_t>(a);
    auto ib = reinterpret_cast<std::uintptr_t>(b);
    // Integer types (below 64 K) compare by value, named types by text.
    if (ia < 0x10000 || ib < 0x10000)
        return ia == ib;
    return strcasecmp(a, b) == 0;
}

} // namespace

namespace platform {

bool RegisterEmbeddedResources(const EmbeddedResource* table)
{
    for (; table && table->name; ++table) {
        ResourceObject& object = Registry().emplace_back(ResourceObject{*table});
        if (object.entry.size == 0 && object.entry.end)
            object.entry.size = std::size_t(object.entry.end - object.entry.data);
    }
    return true;
}

} // namespace platform

HMODULE GetModuleHandleA(const char* moduleName)
{
    return moduleName == nullptr ? &gExecutable : nullptr;
}

HRSRC FindResourceA(HMODULE module, const char* name, const char* type)
{
    if (module != &gExecutable || name == nullptr || reinterpret_cast<std::uintptr_t>(name) < 0x10000)
        return nullptr;
    // Later registrations win, so a test can put its own picture over a built-in one.
    auto& registry = Registry();
    for (auto it = registry.rbegin(); it != registry.rend(); ++it) {
        if (strcasecmp(it->entry.name, name) == 0 && SameType(it->entry.type, type))
            return &*it;
    }
    return nullptr;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource)
{
    return module == &gExecutable ? resource : nullptr;
}

const void* LockResource(HGLOBAL data)
{
    return data ? data->entry.data : nullptr;
}

DWORD SizeofResource(HMODULE module, HRSRC resource)
{
    return module == &gExecutable && resource ? DWORD(resource->entry.size) : 0;
}
