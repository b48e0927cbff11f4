// window_object.h - how a window class written in C++ keeps its state with its windows.
//
// The standard controls (EDIT, LISTBOX, BUTTON, STATIC, COMBOBOX) and the dialog manager
// keep a C++ object per window instead of window extra bytes (a pointer does not fit a
// 32-bit window long). The layer destroys the object after the window's WM_NCDESTROY. A
// control also describes its state for displays (screen.h): an edit its selection, a list
// its entries, a button its check state, and the standard class it is (baseClass, for a
// control and every class built on it); the layer fills the rest of the WindowView first.
#pragma once

#include <memory>

#include "platform/windows/screen.h"

namespace w16 {

class WindowObject {
public:
    virtual ~WindowObject() = default;
    // Fills the control part of a snapshot's view of this window (selection, check state,
    // entries, caret ...). Must not send messages or change anything.
    virtual void describe(WindowView&) const {}
};

// Attaches an object to a window, replacing (and destroying) one attached before.
W16INTERNAL void SetWindowObject(HWND, std::unique_ptr<WindowObject>);
// The object attached to a window, or nullptr.
W16INTERNAL WindowObject* GetWindowObject(HWND);
// A control's state that displays read (describe) changed without a paint: displays see
// a new paintSerial.
W16INTERNAL void WindowStateChanged(HWND);

template <class T>
T* WindowObjectAs(HWND hwnd) {
    return dynamic_cast<T*>(GetWindowObject(hwnd));
}

// The layer's standard control classes: registered once, as global classes of the layer's
// own module, when the layer starts (the dialog manager's templates name them).
W16INTERNAL void RegisterStandardControls();

}  // namespace w16
