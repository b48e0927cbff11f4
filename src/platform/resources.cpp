// resources.cpp - modules with their string tables, binary resources and named resources
// (dialog templates and bitmaps).
#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "platform.h"

namespace w16 {
namespace {

// Keeps the registered modules in one list and looks up their strings, binary resources and named
// resources. A handle is the module's position in the list plus one, so 0 can mean none, and
// modules are never removed, so a handle stays good. The tables are held as spans and the file
// name as a pointer, not copied, so the registering library must keep them alive. Lookups return
// pointers straight into that data.
struct Module {
    const char* fileName;
    std::span<const StringResource> strings;
    std::span<const BinaryResource> resources;
    std::vector<std::span<const NamedResource>> named;
};

// Function-local so that libraries may register from their load-time constructors in any
// order.
std::vector<Module>& modules() {
    static std::vector<Module> list;
    return list;
}

// The pointer leads into the vector, so it is good only until the next RegisterModule, which may
// move the elements.
const Module* moduleOf(HINSTANCE instance) {
    auto& list = modules();
    if (instance == 0 || instance > list.size()) return nullptr;
    return &list[instance - 1];
}

// A module's name: its file name without directory, extension and "lib" prefix.
std::string moduleName(const char* fileName) {
    std::string name = fileName;
    size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    // Cuts at the first dot, not the last, so that a versioned name loses its whole tail:
    // "/opt/libabc.so.2" becomes "libabc.so.2", then "libabc", then "abc".
    size_t dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot);
    // The length test keeps a module called just "lib" from ending up with an empty name.
    if (name.size() > 3 && strncasecmp(name.c_str(), "lib", 3) == 0) name.erase(0, 3);
    return name;
}

}  // namespace

HINSTANCE RegisterModule(const char* fileName, std::span<const StringResource> strings,
                         std::span<const BinaryResource> resources) {
    modules().push_back({fileName, strings, resources, {}});
    return HINSTANCE(modules().size());
}

const char* FindString(HINSTANCE instance, uint16_t id) {
    const Module* m = moduleOf(instance);
    if (m == nullptr) return nullptr;
    // Binary search for the first entry whose id is not below the wanted one; in an unsorted table
    // it could miss strings that are there.
    auto it = std::lower_bound(m->strings.begin(), m->strings.end(), id,
                               [](const StringResource& s, uint16_t key) { return s.id < key; });
    return it != m->strings.end() && it->id == id ? it->text : nullptr;
}

int LoadString(HINSTANCE instance, uint16_t id, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    const char* text = FindString(instance, id);
    if (text == nullptr) {
        buffer[0] = 0;
        return 0;
    }
    // One byte is kept for the terminator: "Monday" with size 5 copies 4 characters, "Mond", and
    // returns 4.
    size_t n = std::min(std::strlen(text), size_t(size - 1));
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
    return int(n);
}

const void* FindResource(HINSTANCE instance, uint16_t type, uint16_t id, uint32_t* size) {
    const Module* m = moduleOf(instance);
    if (size != nullptr) *size = 0;
    if (m == nullptr) return nullptr;
    for (const BinaryResource& r : m->resources) {
        if (r.type == type && r.id == id) {
            if (size != nullptr) *size = r.size;
            return r.data;
        }
    }
    return nullptr;
}

HINSTANCE FindModule(const char* name) {
    if (name == nullptr) return 0;
    // The argument is reduced in the same way as the registered names, so a full path and a bare
    // name find the same module. If two modules share a name, the one registered first is
    // returned.
    std::string wanted = moduleName(name);
    auto& list = modules();
    for (size_t i = 0; i < list.size(); ++i) {
        if (strcasecmp(moduleName(list[i].fileName).c_str(), wanted.c_str()) == 0) return HINSTANCE(i + 1);
    }
    return 0;
}

const char* GetModuleFileName(HINSTANCE instance) {
    const Module* m = moduleOf(instance);
    return m == nullptr ? "" : m->fileName;
}

void AddNamedResources(HINSTANCE instance, std::span<const NamedResource> resources) {
    auto& list = modules();
    if (instance != 0 && instance <= list.size()) list[instance - 1].named.push_back(resources);
}

const void* FindNamedResource(HINSTANCE instance, uint16_t type, const char* name, uint32_t* size) {
    const Module* m = moduleOf(instance);
    if (size != nullptr) *size = 0;
    if (m == nullptr || name == nullptr) return nullptr;
    // Spans are searched in the order they were added, so an earlier resource hides a later one of
    // the same type and name.
    for (auto span : m->named) {
        for (const NamedResource& r : span) {
            if (r.type == type && strcasecmp(r.name, name) == 0) {
                if (size != nullptr) *size = r.size;
                return r.data;
            }
        }
    }
    return nullptr;
}

}  // namespace w16

extern "C" int16_t LoadString(HINSTANCE instance, uint16_t id, char* buffer, int16_t size) {
    // The narrowing loses nothing, since the count is at most size - 1.
    return int16_t(w16::LoadString(instance, id, buffer, size));
}
