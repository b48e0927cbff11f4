// resources.h - the named resources of ZEF21 (dialog templates and bitmaps), compiled at
// build time from resources/zef21.rc; the library registers them when it starts.
#pragma once

#include <span>

#include "platform/platform.h"

namespace zef::editor {

std::span<const w16::NamedResource> namedResources();

}  // namespace zef::editor
