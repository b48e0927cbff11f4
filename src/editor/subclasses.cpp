// subclasses.cpp - what the editor adds to its controls: the edit buttons follow the
// formula text, the lists insert on the space key, the formulas list drives Select,
// Delete, Show text and the "Formula Text" window, and the status line never takes the
// focus or the mouse.
#include "editor/subclasses.h"

#include "editor/editor_dialog.h"
#include "editor/editor_lists.h"
#include "editor/editor_state.h"
#include "editor/text_insertion.h"
#include "editor/text_view.h"

namespace zef::editor {
namespace {

// Puts a procedure of the editor in front of five dialog controls and reacts to their keys, clicks
// and selection changes. installSubclasses records each control's thunk and former procedure in
// the editor state, and callReplaced forwards messages through that record. The handlers mostly
// forward first and act afterwards, so they see the control as the message left it. The thunks
// must stay valid for as long as the controls can receive messages.
struct Installation {
    int16_t control;
    Subclass slot;
    WNDPROC procedure;
};

const Installation kInstallations[] = {
    {kFormulaText, kEditSub, &EDITSUBPROC},   {kStatusLine, kStatusSub, &STATUSSUBPROC},
    {kFormulas, kFormsSub, &LBFORMSSUBPROC},  {kDataItems, kVarsSub, &LBVARSSUBPROC},
    {kFunctions, kFuncsSub, &LBFUNCSSUBPROC},
};

LRESULT callReplaced(Subclass slot, HWND hwnd, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProc(editorState().subclasses[slot].replaced, hwnd, message, wParam, lParam);
}

// The selection of list 114 changed by the mouse or the arrow keys.
void formulaSelectionChanged(HWND dialog) {
    // Select stays disabled while a stored formula is being corrected.
    enableControl(dialog, kSelect, editorState().correctionMode == 0);
    applyDeleteRule(dialog);
    // An open text window is brought up to date at once. When it is closed, the button is enabled
    // only for a row above 0, since the new-entry row has no text to show.
    if (editorState().textView != 0) {
        showText(dialog);
    } else {
        enableControl(dialog, kShowText, listSelection(dialog, kFormulas) > 0);
    }
    setSelectLabels(dialog);
}

// A right double click selects the entry under the mouse and shows it in the "Formula
// Text" window, which it opens when it is closed.
void showEntryUnderMouse(HWND list, WPARAM wParam, LPARAM lParam) {
    HWND dialog = GetParent(list);
    // The list box is given a left click at the same point, which moves its selection there before
    // anything below reads it. These calls bypass formulasListMessage, so formulaSelectionChanged
    // does not run and the follow-up work is done here.
    callReplaced(kFormsSub, list, WM_LBUTTONDOWN, wParam, lParam);
    callReplaced(kFormsSub, list, WM_LBUTTONUP, wParam, lParam);
    enableControl(dialog, kSelect, editorState().correctionMode == 0);
    applyDeleteRule(dialog);
    showText(dialog);
    setSelectLabels(dialog);
}

LRESULT insertOnSpace(Subclass slot, int16_t listId, HWND list, uint16_t message, WPARAM wParam, LPARAM lParam) {
    // The list handles the character first; the insertion then uses whatever row is selected, and
    // the list's own result is returned.
    LRESULT result = callReplaced(slot, list, message, wParam, lParam);
    if (message == WM_CHAR && wParam == ' ') insertListEntry(GetParent(list), listId);
    return result;
}

}  // namespace

void installSubclasses(HWND dialog) {
    for (const Installation& installation : kInstallations) {
        SubclassEntry& entry = editorState().subclasses[installation.slot];
        entry.thunk = MakeProcInstance(reinterpret_cast<void (*)(void)>(installation.procedure), library().instance);
        // SetWindowLong returns the procedure that was in place, which callReplaced needs for
        // forwarding. The thunk is kept beside it so that it can be released later.
        entry.replaced = FARPROC(SetWindowLong(GetDlgItem(dialog, installation.control), GWL_WNDPROC, int32_t(entry.thunk)));
    }
}

// The controls' former procedures are not put back here, so this may run only after the controls
// are gone; a later message would reach a released thunk.
void releaseSubclassThunks() {
    for (SubclassEntry& entry : editorState().subclasses) {
        releaseThunk(entry.thunk);
        entry.replaced = 0;
    }
}

LRESULT formulaTextMessage(HWND edit, uint16_t message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = callReplaced(kEditSub, edit, message, wParam, lParam);
    // The edit control has already moved its caret or selection by now, so the buttons are set
    // from the new state.
    if (message == WM_KEYDOWN || message == WM_LBUTTONUP) updateEditButtons(GetParent(edit));
    return result;
}

LRESULT formulasListMessage(HWND list, uint16_t message, WPARAM wParam, LPARAM lParam) {
    // The right double click is dealt with completely here and is not forwarded as such.
    if (message == WM_RBUTTONDBLCLK) {
        showEntryUnderMouse(list, wParam, lParam);
        return 0;
    }
    // Forwarding comes first so that the code below reads the new selection, not the one before
    // the key or click.
    LRESULT result = callReplaced(kFormsSub, list, message, wParam, lParam);
    HWND dialog = GetParent(list);
    switch (message) {
        case WM_KEYUP:
            if (wParam == VK_UP || wParam == VK_DOWN) formulaSelectionChanged(dialog);
            break;
        case WM_LBUTTONUP: formulaSelectionChanged(dialog); break;
        case WM_CHAR:
            if (wParam == ' ') insertListEntry(dialog, kFormulas);
            break;
        // A selection set by the program refreshes the labels alone; the Delete button and the
        // text window are left to the code that set it.
        case LB_SETCURSEL: setSelectLabels(dialog); break;
        default: break;
    }
    return result;
}

}  // namespace zef::editor

using namespace zef::editor;

extern "C" {

LRESULT EDITSUBPROC(HWND edit, uint16_t message, WPARAM wParam, LPARAM lParam) {
    // Memory can run out after the edit control has handled the message, while the buttons are
    // being updated. The control's result is then lost and 0 is returned, but the change in the
    // control stands.
    return skippingOnExhaustion<LRESULT>(0, [&] { return formulaTextMessage(edit, message, wParam, lParam); });
}

LRESULT LBFORMSSUBPROC(HWND list, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return skippingOnExhaustion<LRESULT>(0, [&] { return formulasListMessage(list, message, wParam, lParam); });
}

LRESULT LBVARSSUBPROC(HWND list, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return skippingOnExhaustion<LRESULT>(0, [&] { return insertOnSpace(kVarsSub, kDataItems, list, message, wParam, lParam); });
}

LRESULT LBFUNCSSUBPROC(HWND list, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return skippingOnExhaustion<LRESULT>(0, [&] { return insertOnSpace(kFuncsSub, kFunctions, list, message, wParam, lParam); });
}

LRESULT STATUSSUBPROC(HWND status, uint16_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETFOCUS: {
            HWND dialog = GetParent(status);
            HWND lost = HWND(wParam);
            // For WM_SETFOCUS, wParam is the window that lost the focus, or 0. The focus goes back
            // to it if it is another direct child of this dialog. Otherwise, as when the focus
            // comes from another window, the formula text gets it.
            SetFocus(lost != 0 && lost != status && GetParent(lost) == dialog ? lost : GetDlgItem(dialog, kFormulaText));
            return 0;
        }
        // These messages end here, so the control's former procedure never acts on keys or the
        // mouse.
        case WM_KEYDOWN:
        case WM_CHAR:
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_SETCURSOR:
            return 0;
        default:
            return callReplaced(kStatusSub, status, message, wParam, lParam);
    }
}

}  // extern "C"
