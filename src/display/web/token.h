// token.h - the display's secret: a random token that every request must carry.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace w16web {

// 256 bits from the kernel's random source (getrandom), as 64 lower-case hex digits;
// nothing when the system gives no random bytes.
std::optional<std::string> MakeToken();

// Compares in a time that does not depend on where the texts first differ, so that the
// answer times of refused requests tell nothing about the token.
bool SameToken(std::string_view given, std::string_view token);

}  // namespace w16web
