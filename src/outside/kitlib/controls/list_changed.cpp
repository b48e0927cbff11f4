// list_changed.cpp - ordinal 104 of the tools library, KITLISTBOXCHANGED: a list box's
// entries changed.
#include "kitlib21.h"
#include "platform/windows/controls/controls.h"

extern "C" void KITLISTBOXCHANGED(HWND listBox) {
    if (IsWindow(listBox)) w16::ListBoxEntriesChanged(listBox);
}
