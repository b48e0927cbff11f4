// token.cpp - the display's random token.
#include "display/web/token.h"

#include <cerrno>
#include <sys/random.h>

namespace w16web {

// Makes the token as text that fits a URL and a cookie unescaped, and compares a given text with
// it.
std::optional<std::string> MakeToken() {
    unsigned char bytes[32];
    std::size_t filled = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal; the loop goes on
    // until all 32 are there.
    while (filled < sizeof bytes) {
        const ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        filled += static_cast<std::size_t>(got);
    }
    static const char digits[] = "0123456789abcdef";
    std::string token;
    for (const unsigned char byte : bytes) {
        token += digits[byte >> 4];
        token += digits[byte & 15];
    }
    return token;
}

bool SameToken(std::string_view given, std::string_view token) {
    // Unequal sizes count as a difference from the start, so a longer text that begins with the
    // token does not match.
    unsigned difference = given.size() == token.size() ? 0 : 1;
    for (std::size_t i = 0; i < token.size(); ++i)
        difference |= static_cast<unsigned char>(i < given.size() ? given[i] : 0) ^ static_cast<unsigned char>(token[i]);
    return difference == 0;
}

}  // namespace w16web
