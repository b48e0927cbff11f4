// dialog_template.h - a dialog template as the dialog manager uses it: read from the
// platform's binary layout (DLGTEMPLATE and DLGITEMTEMPLATE, as tools/rc writes them), or
// built in memory (the message boxes, whose layout is in pixels).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "w16.h"

namespace w16::layer {

struct DialogItem {
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint16_t id = 0;
    uint32_t style = 0;
    std::string className;
    std::string text;
};

struct DialogTemplate {
    uint32_t style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string className;            // empty: the standard dialog class
    std::string caption;
    uint16_t pointSize = 0;           // with DS_SETFONT
    std::string face;
    std::vector<DialogItem> items;
    bool inPixels = false;            // coordinates in pixels, the position on the screen
};

// False when the bytes are not a whole template.
bool ReadDialogTemplate(const uint8_t* bytes, uint32_t size, DialogTemplate& out);

}  // namespace w16::layer
