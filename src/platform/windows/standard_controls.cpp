// standard_controls.cpp - the layer's start-up calls RegisterStandardControls; the
// standard control classes (windows/controls/) define it. This weak definition keeps the
// layer whole without them: it registers nothing.
#include "platform/windows/window_object.h"

namespace w16 {

__attribute__((weak)) void RegisterStandardControls() {}

}  // namespace w16
