// request_guard.cpp - the Host, token and Origin checks of every request.
#include "display/web/request_guard.h"

#include "display/web/token.h"

namespace w16web {

// Judges a request by its header texts and URL token alone, and gives a refusal its status and a
// text for the user. check() runs its tests in a fixed order, Host, token, origin, and the first
// that fails decides the verdict. The members do not change after construction, so server threads
// can call check() at the same time. port_ is declared before cookieName_ and so is ready when the
// name is built: port 8080 gives w16web-8080.
RequestGuard::RequestGuard(std::string token, uint16_t port)
    : token_(std::move(token)), port_(std::to_string(port)), cookieName_("w16web-" + port_) {}

// The match is exact: for port 8080, "localhost:8080" passes, while "localhost" and
// "LOCALHOST:8080" do not.
bool RequestGuard::loopbackHost(std::string_view host) const {
    for (const std::string_view name : {std::string_view("127.0.0.1:"), std::string_view("localhost:")})
        if (host.size() == name.size() + port_.size() && host.substr(0, name.size()) == name &&
            host.substr(name.size()) == port_)
            return true;
    return false;
}

// Returns the value of the first pair with this display's cookie name, or an empty view. The view
// points into the header text, which must outlive it.
std::string_view RequestGuard::cookieToken(std::string_view header) const {
    while (!header.empty()) {
        const std::size_t end = std::min(header.find(';'), header.size());
        std::string_view pair = header.substr(0, end);
        // After the last pair, end is the header's size; the bound then removes just what is left
        // and ends the loop.
        header.remove_prefix(std::min(end + 1, header.size()));
        while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
        const std::size_t equals = pair.find('=');
        if (equals != std::string_view::npos && pair.substr(0, equals) == cookieName_) return pair.substr(equals + 1);
    }
    return {};
}

Verdict RequestGuard::check(const RequestFacts& request) const {
    if (!loopbackHost(request.host)) return Verdict::ForeignHost;
    const std::string_view fromCookie = cookieToken(request.cookie);
    // A cookie with an empty value counts as no cookie.
    if (fromCookie.empty() && request.queryToken.empty()) return Verdict::NoToken;
    if (!fromCookie.empty() && !SameToken(fromCookie, token_)) return Verdict::WrongToken;
    if (!request.queryToken.empty() && !SameToken(request.queryToken, token_)) return Verdict::WrongToken;
    const bool changing = request.method != "GET" && request.method != "HEAD";
    if (changing && (request.origin.size() != 7 + request.host.size() || request.origin.substr(0, 7) != "http://" ||
                     request.origin.substr(7) != request.host))
        return Verdict::ForeignOrigin;
    return Verdict::Allowed;
}

std::string RequestGuard::cookie() const {
    return cookieName_ + "=" + token_ + "; HttpOnly; SameSite=Strict; Path=/";
}

int RequestGuard::status(Verdict verdict) {
    switch (verdict) {
        case Verdict::Allowed: return 200;
        case Verdict::ForeignHost: return 421;
        case Verdict::NoToken: return 401;
        case Verdict::WrongToken:
        case Verdict::ForeignOrigin: return 403;
    }
    return 403;
}

const char* RequestGuard::reason(Verdict verdict) {
    switch (verdict) {
        case Verdict::Allowed: return "";
        case Verdict::ForeignHost: return "this display answers only to 127.0.0.1 and localhost on its own port\n";
        case Verdict::NoToken: return "open the address that the program printed, with its token\n";
        case Verdict::WrongToken: return "the token does not match: open the address that the program printed\n";
        case Verdict::ForeignOrigin: return "requests that change anything are taken only from the display's own page\n";
    }
    return "";
}

}  // namespace w16web
