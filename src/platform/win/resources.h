// Resources embedded in the executable, reached through the module-handle functions.
#pragma once

#include "platform/types.h"

#include <cstddef>

namespace platform {

// One entry of a generated resource table. The size is `end - data` unless `size` is set.
struct EmbeddedResource {
    const char* name;
    const char* type;
    const unsigned char* data;
    std::size_t size;
    const unsigned char* end;
};

// Adds a null-name-terminated table to the program's resources; answers true so that a
// generated file can call it from a static initialiser.
bool RegisterEmbeddedResources(const EmbeddedResource* table);

} // namespace platform

// Resource types are small integers passed in the name pointer, as on Windows.
#define MAKEINTRESOURCEA(i) (reinterpret_cast<const char*>(static_cast<std::size_t>(i)))
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_RCDATA MAKEINTRESOURCEA(10)

// The module handle of the executable (name null) or null for any other name.
HMODULE GetModuleHandleA(const char* moduleName);
// Looks a resource up by name (case-insensitive) and type; null when there is none.
HRSRC FindResourceA(HMODULE module, const char* name, const char* type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
const void* LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// Says the caller is done with the bytes for now. Bytes that lie in the executable's
// read-only image give their memory pages back (the pages inside the resource only); a
// later LockResource reads the same bytes, brought in again from the file. Other bytes
// (a table registered from the heap) are left as they are. Answers whether pages were
// given back.
BOOL FreeResource(HGLOBAL data);
