// standard_controls.cpp - registers the standard control classes EDIT, LISTBOX, BUTTON,
// STATIC and COMBOBOX as global classes of the layer's module, once.
#include "platform/windows/controls/controls.h"
#include "platform/windows/layer.h"
#include "platform/windows/window_object.h"

namespace w16 {

void RegisterStandardControls() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    struct Standard {
        const char* name;
        WNDPROC proc;
    };
    static constexpr Standard kClasses[] = {
        {"EDIT", controls::editProc},       {"LISTBOX", controls::listBoxProc},
        {"BUTTON", controls::buttonProc},   {"STATIC", controls::staticProc},
        {"COMBOBOX", controls::comboBoxProc},
    };
    for (const Standard& standard : kClasses) {
        WNDCLASS wc{};
        wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
        wc.lpfnWndProc = standard.proc;
        wc.hInstance = layer::LayerInstance();
        wc.lpszClassName = standard.name;
        RegisterClass(&wc);
    }
}

}  // namespace w16
