// exports.cpp - the C interface of libw16web (w16web.h).
#include <cstring>
#include <exception>

#include "display/web/web_display.h"
#include "w16web.h"

// Wraps a WebDisplay in an opaque handle for C callers. Starting allocates it over the real window
// layer, the calls between forward to it, and closing deletes it. Each call that takes the handle
// accepts null and then returns zero or null, or does nothing.
struct W16WEB {
    w16web::WebDisplay display;
    explicit W16WEB(const W16WEBOPTIONS& options) : display(options, w16web::LayerLink::real()) {}
};

extern "C" {

W16WEBAPI W16WEB* W16WEBSTART(const W16WEBOPTIONS* options) {
    const W16WEBOPTIONS none{};
    try {
        return new W16WEB(options ? *options : none);
    } catch (const std::exception&) {
        return nullptr;
    }
}

W16WEBAPI int16_t W16WEBURL(const W16WEB* web, char* buffer, int16_t size) {
    if (!web || !buffer || size <= 0) return 0;
    const std::string url = web->display.url();
    // The terminating zero needs room too: a URL of 21 characters fits a size of 22, while 21
    // writes nothing and returns 0.
    if (url.size() + 1 > static_cast<std::size_t>(size)) return 0;
    std::memcpy(buffer, url.c_str(), url.size() + 1);
    return static_cast<int16_t>(url.size());
}

W16WEBAPI uint16_t W16WEBPORT(const W16WEB* web) { return web ? web->display.port() : 0; }

W16WEBAPI const W16DISPLAY* W16WEBDISPLAY(W16WEB* web) { return web ? web->display.display() : nullptr; }

W16WEBAPI void W16WEBSTOP(W16WEB* web) {
    if (web) web->display.stop();
}

W16WEBAPI void W16WEBCLOSE(W16WEB* web) { delete web; }

}  // extern "C"
