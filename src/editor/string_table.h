// string_table.h - the string table of ZEF21, sorted by id.
#pragma once

#include <span>

#include "platform/platform.h"

namespace zef {

extern const std::span<const w16::StringResource> stringTable;

}  // namespace zef
