// clipboard.cpp - the text clipboard (CF_TEXT). SetClipboardData hands the global memory
// block to the clipboard, which frees it when it is emptied or replaced; GetClipboardData
// lends it.
#include "platform/windows/layer.h"

namespace w16::layer {
namespace {

struct Clipboard {
    bool open = false;
    HWND openedBy = 0;
    HGLOBAL text = 0;
};
Clipboard& clipboard() {
    static Clipboard* c = new Clipboard;
    return *c;
}

void freeText(Clipboard& c) {
    if (c.text != 0) GlobalFree(c.text);
    c.text = 0;
}

}  // namespace

}  // namespace w16::layer

using namespace w16;
using namespace w16::layer;

extern "C" {

int16_t OpenClipboard(HWND hwnd) {
    Clipboard& c = clipboard();
    if (c.open) return 0;
    c.open = true;
    c.openedBy = hwnd;
    return 1;
}

int16_t CloseClipboard(void) {
    Clipboard& c = clipboard();
    if (!c.open) return 0;
    c.open = false;
    c.openedBy = 0;
    return 1;
}

int16_t EmptyClipboard(void) {
    Clipboard& c = clipboard();
    if (!c.open) return 0;
    freeText(c);
    return 1;
}

HGLOBAL SetClipboardData(uint16_t format, HGLOBAL data) {
    Clipboard& c = clipboard();
    if (!c.open || format != CF_TEXT || data == 0) return 0;
    if (c.text != data) freeText(c);
    c.text = data;
    return data;
}

HGLOBAL GetClipboardData(uint16_t format) {
    Clipboard& c = clipboard();
    return c.open && format == CF_TEXT ? c.text : 0;
}

int16_t IsClipboardFormatAvailable(uint16_t format) { return format == CF_TEXT && clipboard().text != 0; }

}  // extern "C"
