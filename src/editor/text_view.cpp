// text_view.cpp - the modeless "Formula Text" window, owned by the editor, that follows
// the editor's formulas list, and VIEWEDITSUBPROC, which lets its text be scrolled but
// neither edited nor selected.
#include "editor/text_view.h"

#include "editor/editor_state.h"

namespace zef::editor {
namespace {

constexpr int16_t kViewText = 100;
constexpr int kCaptionRoom = 128;

void startTextView(HWND window) {
    EditorState& state = editorState();
    state.viewEditThunk = MakeProcInstance(reinterpret_cast<void (*)(void)>(&VIEWEDITSUBPROC), library().instance);
    // The old procedure must be kept, since VIEWEDITSUBPROC passes it on with every message. The
    // thunk has to outlive the edit control and is therefore released only at WM_NCDESTROY.
    state.viewEditReplaced =
        FARPROC(SetWindowLong(GetDlgItem(window, kViewText), GWL_WNDPROC, int32_t(state.viewEditThunk)));
    ShowWindow(window, SW_SHOWNORMAL);
}

void showExpression(HWND window, HEXP hexp) {
    std::string caption = loadText(modeTexts(categoryOf(hexp)).textCaption, kCaptionRoom) + " - " + nameOf(hexp);
    SetWindowText(window, caption.c_str());
    SetDlgItemText(window, kViewText, textOf(hexp).c_str());
}

// DestroyWindow delivers WM_NCDESTROY before it returns, so textView is already 0 when the button
// is enabled again. Index 0 is the new-entry item, which has no text to show, hence the test for
// more than 0.
void closeTextView(HWND window) {
    EditorState& state = editorState();
    DestroyWindow(window);
    if (state.showTextButton != 0) {
        HWND dialog = GetParent(state.showTextButton);
        EnableWindow(state.showTextButton, listSelection(dialog, kFormulas) > 0);
    }
}

void releaseTextViewThunks() {
    EditorState& state = editorState();
    releaseThunk(state.textViewThunk);
    releaseThunk(state.viewEditThunk);
    state.viewEditReplaced = 0;
}

}  // namespace

void showText(HWND dialog) {
    EditorState& state = editorState();
    int index = listSelection(dialog, kFormulas);
    if (index == 0 && state.textView == 0) return;
    if (state.textView == 0) {
        state.textView = openOwnedWindow(dialog, "EXPTEXTVIEW", &ZEFVIEWTEXTDLGPROC, state.textViewThunk);
        if (state.textView == 0) return;
        // The button stays disabled while the window is open; closeTextView enables it again.
        enableControl(dialog, kShowText, false);
    }
    if (index > 0) {
        std::string name = listEntryText(GetDlgItem(dialog, kFormulas), index);
        SendMessage(state.textView, EXM_SHOWTEXT, ZEFHEXPFROMNAME(state.container, name.c_str()), 0);
    } else {
        std::string caption = loadText(modeTexts(state.mode).textCaption);
        // SendMessage returns only after the text has been set, so a pointer into the local
        // caption is enough; a posted message would find it gone.
        SendMessage(state.textView, EXM_SHOWTEXT, 0, reinterpret_cast<LPARAM>(caption.c_str()));
    }
}

void showInTextView(HEXP hexp, const char* caption) {
    if (editorState().textView != 0) SendMessage(editorState().textView, EXM_SHOWTEXT, hexp, reinterpret_cast<LPARAM>(caption));
}

int16_t textViewMessage(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            startTextView(window);
            return TRUE;
        case EXM_SHOWTEXT:
            // A nonzero handle takes precedence and lParam is then ignored; with 0, lParam is the
            // caption or null.
            if (wParam != 0) {
                showExpression(window, HEXP(wParam));
            } else {
                SetWindowText(window, lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
                SetDlgItemText(window, kViewText, "");
            }
            return TRUE;
        case WM_CLOSE:
            closeTextView(window);
            return TRUE;
        // This also arrives when the owner is destroyed without a WM_CLOSE here. The child edit
        // control is gone by now, so no message can still enter its thunk.
        case WM_NCDESTROY:
            editorState().textView = 0;
            releaseTextViewThunks();
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace zef::editor

using namespace zef::editor;

extern "C" {

int16_t ZEFVIEWTEXTDLGPROC(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return skippingOnExhaustion<int16_t>(FALSE, [&] { return textViewMessage(window, message, wParam, lParam); });
}

// One saved procedure is enough because showText opens a window only while textView is 0.
LRESULT VIEWEDITSUBPROC(HWND edit, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return readOnlyText(editorState().viewEditReplaced, edit, message, wParam, lParam);
}

}  // extern "C"
