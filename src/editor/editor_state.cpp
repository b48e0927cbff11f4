// editor_state.cpp - the editor's state record and the small helpers on its controls.
#include "editor/editor_state.h"

#include <algorithm>
#include <vector>

#include "store/expressions.h"

namespace zef::editor {

// Keeps the editor's shared state record and wraps the Windows calls that the rest of the editor
// uses on its controls, texts and owned windows. The string helpers make room for a terminating
// zero, let the call fill the buffer and return the text without it, so a failed read gives an
// empty string. Helpers that need the container take it from the state record, which must
// therefore be filled in first.
const ModeTexts& modeTexts(int mode) {
    static const ModeTexts kTexts[3] = {
        {201, 232, 203, 217, 235, 238, 206, 216},
        {210, 233, 241, 218, 236, 239, 243, 214},
        {211, 234, 242, 219, 237, 240, 244, 215},
    };
    // A mode out of range takes the nearest row: -1 reads the formula texts, 5 the set texts.
    return kTexts[std::clamp(mode, 0, 2)];
}

// The record is built on the first call and lives until the process ends, so its fields outlast
// the dialog's windows.
EditorState& editorState() {
    static EditorState state;
    return state;
}

// Callers test the result for null before they read the container.
ExpressionContainer* editedContainer() { return containerOf(editorState().container); }

int formulaEntryHeight() { return editorState().dialogFont.tmHeight + editorState().dialogFont.tmExternalLeading; }

bool modesOffered() {
    const ExpressionContainer* c = editedContainer();
    return c != nullptr && c->listValuesCallback != 0 && editorState().correctionMode == 0;
}

int categoryOf(HEXP hexp) {
    const ExpressionRecord* e = expressionRecord(editorState().container, hexp);
    return e == nullptr ? kCategoryFormula : categoryOfRoot(e->root);
}

namespace {

// The length excludes the terminating zero while the copy call is given the full buffer size: a
// name of 5 characters gets a buffer of 6 and is cut back to 5. A length of zero or less returns
// before anything is copied.
template <typename Length, typename Copy>
std::string expressionString(HEXP hexp, Length length, Copy copy) {
    EC ec = editorState().container;
    int16_t n = length(ec, hexp);
    if (n <= 0) return {};
    std::string text(size_t(n) + 1, '\0');
    copy(ec, hexp, int16_t(text.size()), text.data());
    text.resize(size_t(n));
    return text;
}

}  // namespace

std::string nameOf(HEXP hexp) { return expressionString(hexp, ZEFGETEXPRESSIONNAMELENGTH, ZEFGETEXPRESSIONNAME); }

std::string textOf(HEXP hexp) { return expressionString(hexp, ZEFGETEXPRESSIONTEXTLENGTH, ZEFGETEXPRESSIONTEXT); }

std::string loadText(uint16_t id, int room) {
    // The buffer starts out zeroed, so an id that loads nothing yields an empty string.
    std::vector<char> buffer(size_t(room) + 1);
    LoadString(library().instance, id, buffer.data(), int16_t(buffer.size()));
    return buffer.data();
}

std::string windowText(HWND window) {
    std::string text(size_t(std::max<int16_t>(GetWindowTextLength(window), 0)) + 1, '\0');
    int16_t length = GetWindowText(window, text.data(), int16_t(text.size()));
    text.resize(size_t(std::max<int16_t>(length, 0)));
    return text;
}

std::string controlText(HWND dialog, int16_t id) { return windowText(GetDlgItem(dialog, id)); }

std::string listEntryText(HWND list, int index) {
    LRESULT length = SendMessage(list, LB_GETTEXTLEN, WPARAM(index), 0);
    // LB_GETTEXTLEN answers LB_ERR, which is negative, for an index that has no row.
    if (length < 0) return {};
    std::string text(size_t(length) + 1, '\0');
    LRESULT copied = SendMessage(list, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(size_t(std::clamp<LRESULT>(copied, 0, length)));
    return text;
}

// The cast to 16 bits keeps LB_ERR as -1, so callers can test for a negative index when nothing is
// selected.
int listSelection(HWND dialog, int16_t id) { return int16_t(SendDlgItemMessage(dialog, id, LB_GETCURSEL, 0, 0)); }

// EM_GETSEL packs both ends into one value, start in the low word and end in the high word:
// 0x00050002 means 2 to 5. selectInEdit packs them the same way, so positions are limited to 16
// bits.
Selection editSelection(HWND edit) {
    LRESULT range = SendMessage(edit, EM_GETSEL, 0, 0);
    return {LOWORD(range), HIWORD(range)};
}

void selectInEdit(HWND edit, int start, int end) { SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(start, end)); }

bool isModified(HWND dialog, int16_t id) { return SendDlgItemMessage(dialog, id, EM_GETMODIFY, 0, 0) != 0; }

void setModified(HWND dialog, int16_t id, bool modified) {
    SendDlgItemMessage(dialog, id, EM_SETMODIFY, modified ? 1 : 0, 0);
}

void enableControl(HWND dialog, int16_t id, bool enable) { EnableWindow(GetDlgItem(dialog, id), enable ? 1 : 0); }

// On success the caller's variable owns the thunk and must hand it to releaseThunk once the window
// is gone. On failure it is freed here and left at 0.
HWND openOwnedWindow(HWND owner, const char* templateName, DLGPROC procedure, FARPROC& thunk) {
    thunk = MakeProcInstance(reinterpret_cast<void (*)(void)>(procedure), library().instance);
    HWND window = CreateDialogParam(library().instance, templateName, owner, procedure, 0);
    if (window == 0) releaseThunk(thunk);
    return window;
}

void releaseThunk(FARPROC& thunk) {
    if (thunk != 0) FreeProcInstance(thunk);
    // Clearing the variable makes a second release of it do nothing.
    thunk = 0;
}

LRESULT readOnlyText(FARPROC replaced, HWND edit, uint16_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
            // Only the key-down of Return passes. Its WM_CHAR is swallowed below, so no line break
            // gets into the text. Messages such as EM_SETSEL still go through, which lets the
            // program select a span.
            if (wParam == VK_RETURN) break;
            return 0;
        case WM_CHAR:
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
            return 0;
        default:
            break;
    }
    return CallWindowProc(replaced, edit, message, wParam, lParam);
}

}  // namespace zef::editor
