// gallery.h - the control gallery: a dialog (template GALLERY of gallery.rc) with every
// control class of the window layer and of the tools library, its module, and a dialog
// procedure that fills its lists, draws its owner-drawn list and button as the editor
// draws its formulas list, and records what the dialog was told. The tests, the fuzz
// target of the controls and the picture tool share it.
#pragma once

#include <cstdint>
#include <vector>

#include "w16.h"

namespace gallery {

enum ControlId : int16_t {
    kName = 101,        // EDIT, single line
    kText = 102,        // EDIT, multi-line with a scroll bar
    kItems = 103,       // LISTBOX, sorted
    kFormulas = 104,    // LISTBOX, owner-drawn with strings, entries in the order given
    kChoice = 105,      // COMBOBOX, drop-down list, sorted
    kCheck = 106,       // BUTTON, automatic check box
    kRadioOne = 107,    // BUTTON, automatic radio buttons of one group
    kRadioTwo = 108,
    kToolEdit = 109,    // KXEdit21
    kSums = 110,        // KXOptionButton21 "Sums|sums|0x00c0c0c0"
    kSpan = 111,        // KXOptionButton21 "Span|span|0x00c0c0c0"
    kApply = 112,       // KXCommandButton21
    kToolList = 113,    // KXListBox21, sorted
    kDrawn = 114,       // BUTTON, owner-drawn
    kDisabled = 115,    // BUTTON, disabled
    kHelp = 116,        // KXCommandButton21
};

// The module that holds the template and the option buttons' bitmaps SUMS and SPAN.
HINSTANCE Module();

// What the dialog procedure saw.
struct DrawRecord {
    uint16_t controlType, controlId;
    int16_t item;
    uint16_t action, state;
};
struct Command {
    uint16_t id, code;
};
struct HelpRequest {
    HWND focus;
    W16HELPROC routine;
};
struct Record {
    std::vector<DrawRecord> draws;
    std::vector<Command> commands;
    std::vector<HelpRequest> helps;
    int measures = 0;
    bool initialised = false;
};
Record& Seen();

// The dialog procedure: WM_INITDIALOG fills the lists and the combo box and sets the
// check marks; WM_MEASUREITEM answers the dialog font's height and external leading;
// WM_DRAWITEM draws list 104's entries and button 114; WM_COMMAND is recorded (IDOK and
// IDCANCEL end the dialog with their ids); message 0x83FF is recorded.
int16_t DialogProc(HWND, uint16_t message, WPARAM, LPARAM);

}  // namespace gallery
