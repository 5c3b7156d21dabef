// The program's embedded resources: a registry of generated tables, searched by name.
#include "platform/win/resources.h"

#include <strings.h>
#if !defined(__EMSCRIPTEN__)
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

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

#if defined(__EMSCRIPTEN__)

// The browser's program has no file image: its data lives in the page's one memory, which
// only grows, so nothing of it can be given back.
bool GiveBackPages(std::uintptr_t, std::uintptr_t)
{
    return false;
}

#else

// True when [begin, end) lies in a loaded segment that is never writable: the image of a
// file, whose pages can be dropped and read again unchanged. (Relocated read-only data is
// written once at start and is part of a writable segment, so it does not count.)
bool InReadOnlyImage(std::uintptr_t begin, std::uintptr_t end)
{
    struct Range {
        std::uintptr_t begin, end;
        bool found;
    } range{begin, end, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* r = static_cast<Range*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W))
                    continue;
                const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
                // Only the part backed by the file: the rest of a segment is zero pages.
                if (r->begin >= start && r->end <= start + segment.p_filesz) {
                    r->found = true;
                    return 1;
                }
            }
            return 0;
        },
        &range);
    return range.found;
}

// Gives back the whole pages inside [begin, end) when they lie in the read-only image.
bool GiveBackPages(std::uintptr_t begin, std::uintptr_t end)
{
    if (!InReadOnlyImage(begin, end))
        return false;
    // Whole pages inside the resource only: the pages at its ends may hold other data
    // that is still in use, and dropping them would only cost a read again.
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
    const std::uintptr_t last = end & ~(page - 1);
    if (last <= first)
        return false;
    return madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) == 0;
}

#endif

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

BOOL FreeResource(HGLOBAL data)
{
    if (!data || !data->entry.data || data->entry.size == 0)
        return FALSE;
    const auto begin = reinterpret_cast<std::uintptr_t>(data->entry.data);
    return GiveBackPages(begin, begin + data->entry.size) ? TRUE : FALSE;
}
