// request_guard.h - who may talk to the display: the checks every request passes before
// the display looks at what it asks.
//
// 1. The Host header must be 127.0.0.1 or localhost with the display's port: a page of
//    another site that has its name resolve to 127.0.0.1 (DNS rebinding) sends its own name.
// 2. The token must come with the request, from the cookie the display set or from the
//    "token" parameter of the URL; a request that brings both must bring the same one.
// 3. A request that may change anything (every method but GET and HEAD) must carry an
//    Origin header that is the origin of the page it was loaded from, http://<Host>.
//    Browsers send it on every such request, so a form or a script of another page
//    cannot post input even where it could reach the port.
// The cookie is HttpOnly (the page's script never reads the token) and SameSite=Strict
// (no other site's request carries it); its name holds the port, so that two displays on
// one machine keep their own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace w16web {

struct RequestFacts {
    std::string_view method;
    std::string_view host;        // the Host header
    std::string_view origin;      // the Origin header; empty when there is none
    std::string_view cookie;      // the Cookie header; empty when there is none
    std::string_view queryToken;  // the URL's token parameter; empty when there is none
};

enum class Verdict { Allowed, ForeignHost, NoToken, WrongToken, ForeignOrigin };

class RequestGuard {
public:
    RequestGuard(std::string token, uint16_t port);

    Verdict check(const RequestFacts& request) const;
    // The Set-Cookie value that hands the token to the page.
    std::string cookie() const;
    // The HTTP status of a refusal: 421 a foreign host, 401 no token, 403 a wrong token or
    // a foreign origin.
    static int status(Verdict verdict);
    static const char* reason(Verdict verdict);

private:
    bool loopbackHost(std::string_view host) const;
    std::string_view cookieToken(std::string_view header) const;

    std::string token_;
    std::string port_;
    std::string cookieName_;
};

}  // namespace w16web
