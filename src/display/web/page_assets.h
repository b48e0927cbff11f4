// page_assets.h - the page and its assets (page/), built into the library.
#pragma once

#include <cstddef>
#include <span>

namespace w16web {

struct PageAsset {
    const char* path;  // as requested: "/", "/display.js", ...
    const char* type;  // the Content-Type
    const unsigned char* data;
    std::size_t size;
};

// Generated at build time from the files of page/ (cmake/embed_assets.cmake).
std::span<const PageAsset> PageAssets();

}  // namespace w16web
