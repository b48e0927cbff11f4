// error_dialog.cpp - the error dialogs: the message of an error code under the formula
// text, with the offending span selected in the text, which the user can read but not
// change.
//
// The dialog keeps its state library-wide (one error dialog at a time). The correction
// mode's one-second timer may open the load error dialog while an error dialog of a save
// is still open; each run therefore keeps the state of the run it interrupts and gives it
// back when it ends. The instance thunk of the subclass procedure is released once the
// dialog's windows are gone, so that the text field's last messages never reach a
// released procedure.
#include "editor/error_dialog.h"

#include <algorithm>
#include <cstring>

#include "common/library.h"
#include "editor/editor_state.h"

namespace zef::editor {
namespace {

constexpr int16_t kErrorText = 200;
constexpr int16_t kErrorMessage = 201;
constexpr int16_t kErrorOk = 202;
constexpr uint16_t kSelectSpan = WM_USER + 1;
constexpr int kMessageRoom = 200;
constexpr char kHelpKeyword[] = "Error messages";

struct ErrorDialogState {
    const char* text = "";
    bool firstPaint = false;
    FARPROC editThunk = 0;
    FARPROC replacedEditProc = 0;
};

ErrorDialogState errorDialog;

void fillDialog(HWND dialog) {
    char message[kMessageRoom + 1];
    LoadString(library().instance, uint16_t(errorRecord().code), message, sizeof message);
    SetDlgItemText(dialog, kErrorMessage, message);
    SetDlgItemText(dialog, kErrorText, errorDialog.text);
    errorDialog.editThunk = MakeProcInstance(reinterpret_cast<void (*)(void)>(&ZEFERROREDITPROC), library().instance);
    errorDialog.replacedEditProc =
        FARPROC(SetWindowLong(GetDlgItem(dialog, kErrorText), GWL_WNDPROC, int32_t(errorDialog.editThunk)));
}

// The error's span in the text; a span beyond the end of the text selects up to the end.
void selectSpan(HWND dialog) {
    HWND edit = GetDlgItem(dialog, kErrorText);
    SetFocus(edit);
    const ZEFERROR& error = errorRecord();
    int length = int(std::strlen(errorDialog.text));
    int start = std::clamp<int>(error.start, 0, length);
    int end = std::clamp<int>(start + error.length, start, length);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(start, end));
}

int16_t runErrorDialog(HWND owner, const char* text, const ZEFERROR* error, const char* templateName) {
    if (error != nullptr) errorRecord() = *error;
    ErrorDialogState interrupted = errorDialog;
    errorDialog = {text != nullptr ? text : "", false, 0, 0};
    int16_t result = DialogBoxParam(library().instance, templateName, owner, &ZEFERRORDLGPROC, 0);
    releaseThunk(errorDialog.editThunk);
    errorDialog = interrupted;
    return result;
}

}  // namespace

void showLoadError(HWND owner, const char* text, const ZEFERROR& error) {
    MessageBeep(0);
    runErrorDialog(owner, text, &error, "DLGFERROR");
}

}  // namespace zef::editor

using namespace zef;
using namespace zef::editor;

extern "C" {

int16_t ZEFERRORDISPLAY(HWND owner, const char* text, const ZEFERROR* error) {
    return runErrorDialog(owner, text, error, "DLGERROR");
}

int16_t ZEFERRORDLGPROC(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            errorDialog.firstPaint = true;
            fillDialog(dialog);
            return FALSE;
        case WM_PAINT:
            if (errorDialog.firstPaint) {
                errorDialog.firstPaint = false;
                PostMessage(dialog, kSelectSpan, 0, 0);
            }
            return FALSE;
        case kSelectSpan:
            selectSpan(dialog);
            return TRUE;
        case WM_COMMAND:
            if (wParam != kErrorOk && wParam != IDCANCEL) return FALSE;
            EndDialog(dialog, 1);
            return TRUE;
        case kHelpMessage:
            if (lParam != 0) reinterpret_cast<W16HELPROC>(lParam)(HELP_KEY, reinterpret_cast<uintptr_t>(kHelpKeyword));
            return TRUE;
        default:
            return FALSE;
    }
}

LRESULT ZEFERROREDITPROC(HWND edit, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return readOnlyText(errorDialog.replacedEditProc, edit, message, wParam, lParam);
}

}  // extern "C"
