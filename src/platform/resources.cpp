// resources.cpp - modules with their string tables and binary resources.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform.h"

namespace w16 {
namespace {

struct Module {
    const char* fileName;
    std::span<const StringResource> strings;
    std::span<const BinaryResource> resources;
};

// Function-local so that libraries may register from their load-time constructors in any
// order.
std::vector<Module>& modules() {
    static std::vector<Module> list;
    return list;
}

const Module* moduleOf(HINSTANCE instance) {
    auto& list = modules();
    if (instance == 0 || instance > list.size()) return nullptr;
    return &list[instance - 1];
}

}  // namespace

HINSTANCE RegisterModule(const char* fileName, std::span<const StringResource> strings,
                         std::span<const BinaryResource> resources) {
    modules().push_back({fileName, strings, resources});
    return HINSTANCE(modules().size());
}

const char* FindString(HINSTANCE instance, uint16_t id) {
    const Module* m = moduleOf(instance);
    if (m == nullptr) return nullptr;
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

const char* GetModuleFileName(HINSTANCE instance) {
    const Module* m = moduleOf(instance);
    return m == nullptr ? "" : m->fileName;
}

}  // namespace w16

extern "C" int16_t LoadString(HINSTANCE instance, uint16_t id, char* buffer, int16_t size) {
    return int16_t(w16::LoadString(instance, id, buffer, size));
}
