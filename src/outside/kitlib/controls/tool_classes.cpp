// tool_classes.cpp - registers the tools library's control classes as superclasses of the
// standard controls, and its dialog class, when the library is loaded.
#include "outside/kitlib/controls/tool_classes.h"

#include "platform/platform.h"

namespace kit {
namespace {

// Registers six control classes built on standard Windows classes, plus a dialog class, under the
// library's own names. Registration runs from a load-time constructor: the module handle is
// obtained first, then each base class is looked up, its procedure saved and a copy registered
// with a replacement procedure. Messages later reach that replacement, which passes them on
// through the saved pointer. The class table, the saved pointers and the procedure table share one
// index, the ToolClass value, so their order must match the enum.
constexpr uint32_t kButtonTypeMask = 0x0F;
constexpr uint32_t kKeepType = 0xFFFFFFFF;

struct ToolClassInfo {
    const char* name;
    const char* base;
    uint32_t buttonType;  // the button kind forced on every window, or kKeepType
};

constexpr ToolClassInfo kToolClasses[kToolClassCount] = {
    {"KXEdit21", "EDIT", kKeepType},
    {"KXListBox21", "LISTBOX", kKeepType},
    {"KXCommandButton21", "BUTTON", kKeepType},
    {"KXStatic21", "STATIC", kKeepType},
    {"KXGroupBox21", "BUTTON", BS_GROUPBOX},
    {"KXOptionButton21", "BUTTON", kKeepType},  // its own procedure makes it a radio button
};

WNDPROC baseProcedures[kToolClassCount];
HINSTANCE instance = 0;

template <ToolClass Class>
LRESULT superclassProc(HWND hwnd, uint16_t message, WPARAM wParam, LPARAM lParam) {
    // Resolved at compile time, so classes with kKeepType carry no check. The kind is set before
    // the base procedure handles the creation message, so the base already sees the forced style.
    if constexpr (kToolClasses[Class].buttonType != kKeepType) {
        if (message == WM_NCCREATE || message == WM_CREATE) forceButtonType(hwnd, kToolClasses[Class].buttonType);
    }
    return baseProcedures[Class](hwnd, message, wParam, lParam);
}

constexpr WNDPROC kProcedures[kToolClassCount] = {
    superclassProc<kEditClass>,     superclassProc<kListBoxClass>,  superclassProc<kCommandButtonClass>,
    superclassProc<kStaticClass>,   superclassProc<kGroupBoxClass>, optionButtonProc,
};

void registerControlClass(ToolClass index) {
    const ToolClassInfo& info = kToolClasses[index];
    WNDCLASS wc{};
    if (!GetClassInfo(0, info.base, &wc)) return;
    // Saved before RegisterClass, because superclassProc calls through this slot from a window's
    // first message on. If the base lookup fails, the slot stays null and the class is not
    // registered.
    baseProcedures[index] = wc.lpfnWndProc;
    wc.lpfnWndProc = kProcedures[index];
    wc.style |= CS_GLOBALCLASS;
    wc.hInstance = instance;
    wc.lpszClassName = info.name;
    RegisterClass(&wc);
}

// The layer's dialog class under the tools library's name.
void registerDialogClass() {
    WNDCLASS wc{};
    if (!GetClassInfo(0, WC_DIALOG, &wc)) return;
    wc.style |= CS_GLOBALCLASS;
    wc.hInstance = instance;
    wc.lpszClassName = "BorDlgKXDialog21";
    RegisterClass(&wc);
}

__attribute__((constructor)) void registerAtLoad() { registerToolClasses(); }

}  // namespace

void registerToolClasses() {
    static bool registered = false;
    if (registered) return;
    // Set before the work starts, so a second call returns at once, whether it comes from the
    // constructor or from a host.
    registered = true;
    // Must precede the registrations, which copy this handle into hInstance.
    instance = w16::RegisterModule("KITLIB21.DLL", {}, {});
    for (int index = 0; index < kToolClassCount; ++index) registerControlClass(ToolClass(index));
    registerDialogClass();
    installHelpFilter();
}

WNDPROC baseProcedure(ToolClass index) { return baseProcedures[index]; }

void forceButtonType(HWND hwnd, uint32_t type) {
    uint32_t style = uint32_t(GetWindowLong(hwnd, GWL_STYLE));
    // Replaces the low four bits and writes only on a difference: 0x50010000 with BS_GROUPBOX (7)
    // becomes 0x50010007.
    if ((style & kButtonTypeMask) != type) SetWindowLong(hwnd, GWL_STYLE, int32_t((style & ~kButtonTypeMask) | type));
}

HINSTANCE toolsInstance() { return instance; }

}  // namespace kit
