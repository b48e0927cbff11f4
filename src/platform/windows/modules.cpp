// modules.cpp - module handles of the window layer's calls: the host program (registered
// when first asked for, with its real path), the libraries by name, and the layer itself.
#include <dlfcn.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "platform/windows/layer.h"

namespace w16::layer {

std::span<const NamedResource> LayerResources();  // layer.rc

namespace {

std::string& hostPath() {
    static std::string* path = [] {
        char buffer[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        return new std::string(n > 0 ? std::string(buffer, size_t(n)) : std::string());
    }();
    return *path;
}

std::string& layerPath() {
    static std::string* path = [] {
        Dl_info info{};
        bool found = dladdr(reinterpret_cast<void*>(&LayerInstance), &info) != 0 && info.dli_fname != nullptr;
        return new std::string(found ? info.dli_fname : "libw16.so");
    }();
    return *path;
}

}  // namespace

HINSTANCE LayerInstance() {
    static const HINSTANCE instance = [] {
        HINSTANCE h = RegisterModule(layerPath().c_str(), {}, {});
        AddNamedResources(h, LayerResources());
        return h;
    }();
    return instance;
}

HINSTANCE HostInstance() {
    static const HINSTANCE instance = RegisterModule(hostPath().c_str(), {}, {});
    return instance;
}

}  // namespace w16::layer

extern "C" {

// NULL names the host program; a name is a module's file name without its directory,
// extension and "lib" prefix, in any case ("ZEF21" for libzef21.so).
HINSTANCE GetModuleHandle(const char* name) {
    if (name == nullptr) return w16::layer::HostInstance();
    return w16::FindModule(name);
}

int16_t GetModuleFileName(HINSTANCE instance, char* buffer, int16_t size) {
    if (buffer == nullptr || size <= 0) return 0;
    const char* path = w16::GetModuleFileName(instance);
    size_t n = std::min(std::strlen(path), size_t(size - 1));
    std::memcpy(buffer, path, n);
    buffer[n] = 0;
    return int16_t(n);
}

}  // extern "C"
