// controls.h - the window procedures of the standard control classes (EDIT, LISTBOX,
// BUTTON, STATIC, COMBOBOX) and the few calls that the tools library's classes make on
// them beside their messages.
#pragma once

#include "platform/platform.h"

namespace w16 {

namespace controls {
LRESULT editProc(HWND, uint16_t message, WPARAM, LPARAM);
LRESULT listBoxProc(HWND, uint16_t message, WPARAM, LPARAM);
LRESULT buttonProc(HWND, uint16_t message, WPARAM, LPARAM);
LRESULT staticProc(HWND, uint16_t message, WPARAM, LPARAM);
LRESULT comboBoxProc(HWND, uint16_t message, WPARAM, LPARAM);

// The combo box whose drop-down list a list box is (it never takes the focus and tells
// the combo box what was chosen), or 0.
void setComboOwner(HWND list, HWND combo);
}  // namespace controls

// A list box's entries changed (the tools library's ordinal 104): the list clamps its top
// index so that its last page is full, sets its scroll range from its entries and the
// entries it shows, and is painted again. Any other window is only painted again.
W16INTERNAL void ListBoxEntriesChanged(HWND);

}  // namespace w16
