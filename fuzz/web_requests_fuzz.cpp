// web_requests_fuzz.cpp - arbitrary bytes as a page's input batch and as the headers of a
// request: reading them never crashes or reads past them, a batch that is taken holds only
// input messages within their ranges, and the guard lets nothing through without the
// token, the loopback Host and, for changes, the page's origin.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "display/web/input_batch.h"
#include "display/web/request_guard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto batch = w16web::ReadInputBatch(bytes)) {
        if (batch->page.empty() || batch->events.size() > w16web::kMaxEventsPerBatch) std::abort();
        for (const W16INPUTEVENT& e : batch->events)
            if (e.message < WM_KEYDOWN || e.message > WM_MOUSEWHEEL) std::abort();
    }

    static const std::string token(64, 'a');
    static const w16web::RequestGuard guard(token, 8021);
    // The bytes cut in five parts at the zero bytes: method, Host, Origin, Cookie, token.
    std::string_view parts[5];
    std::string_view rest = bytes;
    for (std::string_view& part : parts) {
        const std::size_t end = std::min(rest.find('\0'), rest.size());
        part = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    const w16web::RequestFacts facts{parts[0], parts[1], parts[2], parts[3], parts[4]};
    if (guard.check(facts) == w16web::Verdict::Allowed) {
        const bool tokenGiven = parts[4] == token || parts[3].find("w16web-8021=" + token) != std::string_view::npos;
        const bool hostOk = parts[1] == "127.0.0.1:8021" || parts[1] == "localhost:8021";
        const bool reads = parts[0] == "GET" || parts[0] == "HEAD";
        if (!tokenGiven || !hostOk || (!reads && parts[2] != "http://" + std::string(parts[1]))) std::abort();
    }
    return 0;
}
