// tool_classes.h - the tools library's window classes: the control classes KXEdit21,
// KXListBox21, KXCommandButton21, KXOptionButton21, KXStatic21, KXGroupBox21 and the
// dialog class BorDlgKXDialog21.
//
// The control classes are superclasses of the layer's standard controls: each takes the
// class of its base (GetClassInfo), registers it under its own name as a global class and
// hands every message to the base procedure, except what it changes: KXGroupBox21 is a
// BUTTON of the group-box kind and KXOptionButton21 a BUTTON of the radio kind whatever
// style the template gives, and the option button draws its own look (option_button.cpp).
// BorDlgKXDialog21 is the layer's dialog class under another name, plus the help request
// of the F1 key (dialog_class.cpp).
//
// The classes are registered once, when the library is loaded; registering relies only on
// the layer's own tables, which the layer makes on first use, so the order in which the
// libraries' start-up routines run does not matter.
#pragma once

#include <cstdint>

#include "w16.h"

namespace kit {

enum ToolClass : uint8_t { kEditClass, kListBoxClass, kCommandButtonClass, kStaticClass, kGroupBoxClass,
                           kOptionButtonClass, kToolClassCount };

void registerToolClasses();
// The procedure of the standard class that a control class is built on.
WNDPROC baseProcedure(ToolClass);
HINSTANCE toolsInstance();
// Makes a button window one of the given kind (BS_GROUPBOX, BS_RADIOBUTTON), keeping its
// other style bits.
void forceButtonType(HWND, uint32_t type);

// The option button's window procedure (option_button.cpp).
LRESULT optionButtonProc(HWND, uint16_t message, WPARAM, LPARAM);

// The dialog class (dialog_class.cpp): the message it sends for F1, and the message filter
// that finds F1 in its dialogs.
constexpr uint16_t kHelpMessage = 0x83FF;
void installHelpFilter();

}  // namespace kit
