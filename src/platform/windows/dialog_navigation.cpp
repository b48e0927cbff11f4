// dialog_navigation.cpp - the keyboard interface of dialogs (IsDialogMessage): Tab and
// Shift+Tab over the WS_TABSTOP controls, the arrow keys inside a WS_GROUP group, Enter for
// the default push button, Escape for Cancel (id 2), Alt+mnemonic, and a plain mnemonic
// letter where the focus control does not want characters. WM_GETDLGCODE decides what a
// control keeps for itself. The default push button follows the focus between push
// buttons (BM_SETSTYLE) and returns to the DM_GETDEFID button when the focus leaves them.
#include <algorithm>
#include <cctype>

#include "platform/windows/dialog_manager.h"

namespace w16::layer {
namespace {

// Only the control's own style bits count here; a hidden or disabled ancestor is not looked at.
bool canTakeFocus(const Window& w) { return (w.style & WS_VISIBLE) && !(w.style & WS_DISABLED); }

// Returns a copy, so a caller can keep walking it while the messages it sends create or destroy
// windows. A handle in it may therefore have gone stale and is looked up with Find before use. An
// unknown dialog gives an empty list.
std::vector<HWND> controlsOf(HWND dialog) {
    Window* d = Find(dialog);
    return d != nullptr ? d->children : std::vector<HWND>{};
}

// Climbs from the focus window to the direct child of the dialog that holds it, because the
// navigation works on the dialog's own child list: with the focus in a child of a control, the
// control itself is returned. The result is 0 when the climb reaches a window without a parent.
HWND focusIn(HWND dialog) {
    HWND focus = GetFocus();
    while (focus != 0 && GetParent(focus) != dialog) {
        Window* w = Find(focus);
        if (w == nullptr || w->parent == 0) return 0;
        focus = w->parent;
    }
    return focus;
}

// The character that '&' marks in a text, in lower case; 0 when none.
char mnemonicOf(const std::string& text) {
    // The bound leaves out a '&' that ends the text, since it has no character to mark. Skipping
    // both halves of "&&" keeps the second from being taken for a marker: "Save && E&xit" gives
    // 'x'.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return char(std::tolower(uint8_t(text[i + 1])));
    }
    return 0;
}

// A click as the mouse gives it, so that a button acts as its class does (check boxes and
// radio buttons of the automatic kinds check themselves).
void click(HWND control) {
    SendMessage(control, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessage(control, WM_LBUTTONUP, 0, 0);
}

// The label must be in the dialog's child list, as the iterator moves past it before the first
// test. The search does not wrap, so a label after the last usable control yields 0.
HWND nextAfterStatic(HWND dialog, HWND label) {
    std::vector<HWND> list = controlsOf(dialog);
    auto it = std::find(list.begin(), list.end(), label);
    for (++it; it != list.end(); ++it) {
        Window* w = Find(*it);
        if (w != nullptr && canTakeFocus(*w) && !(DialogCode(*it) & DLGC_STATIC)) return *it;
    }
    return 0;
}

// Searches one full round starting behind the focus control, so that controls sharing a mnemonic
// take turns. With five children and the focus on index 3 the order is 4, 0, 1, 2, 3; without a
// focus control it starts at 0. Returns true when the key was used up.
bool pressMnemonic(HWND dialog, char key) {
    key = char(std::tolower(uint8_t(key)));
    std::vector<HWND> list = controlsOf(dialog);
    if (list.empty()) return false;
    HWND focus = focusIn(dialog);
    auto start = std::find(list.begin(), list.end(), focus);
    size_t first = start == list.end() ? 0 : size_t(start - list.begin()) + 1;
    for (size_t n = 0; n < list.size(); ++n) {
        HWND h = list[(first + n) % list.size()];
        Window* w = Find(h);
        if (w == nullptr || !(w->style & WS_VISIBLE) || (w->style & WS_DISABLED)) continue;
        uint16_t code = DialogCode(h);
        // Only statics and the button kinds carry a label in their text; the text of an edit
        // control is its content and must not act as a mnemonic.
        bool labelled = (code & (DLGC_STATIC | DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON)) != 0;
        if (!labelled || ((code & DLGC_STATIC) && (w->style & SS_NOPREFIX)) || mnemonicOf(w->text) != key) continue;
        // A label hands its mnemonic to the next control that can take the focus. The key counts
        // as used even when there is none.
        if (code & DLGC_STATIC) {
            HWND next = nextAfterStatic(dialog, h);
            if (next != 0) DialogSetFocus(next);
        } else if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            // A push button is reported to the dialog directly, without moving the focus or
            // simulating the mouse.
            SendMessage(dialog, WM_COMMAND, w->id, MAKELPARAM(h, BN_CLICKED));
        } else {
            DialogSetFocus(h);
            // The focus change sends messages whose handlers may destroy the control, so it is
            // looked up again before the click.
            if (Find(h) != nullptr) click(h);
        }
        return true;
    }
    return false;
}

// A push button with the focus wins over the button DM_GETDEFID names. When the dialog names none
// either, the id stays IDOK.
void pressDefault(HWND dialog, HWND focus) {
    HWND button = 0;
    int16_t id = IDOK;
    if (focus != 0 && (DialogCode(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        button = focus;
        id = GetDlgCtrlID(focus);
    } else {
        LRESULT r = SendMessage(dialog, DM_GETDEFID, 0, 0);
        if (HIWORD(r) == DC_HASDEFID) id = int16_t(LOWORD(r));
        button = GetDlgItem(dialog, id);
    }
    // A disabled button beeps and sends nothing. With no button of that id, the command is still
    // sent, with a window handle of 0.
    if (button != 0 && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, WPARAM(id), MAKELPARAM(button, BN_CLICKED));
}

bool handleKey(HWND dialog, MSG& msg) {
    // The window the key was sent to decides what it keeps for itself, and it sees the message so
    // that it can answer for this very key. That window may lie deeper than the control focusIn
    // finds.
    uint16_t code = DialogCode(msg.hwnd, &msg);
    if (code & DLGC_WANTALLKEYS) return false;
    HWND focus = focusIn(dialog);
    bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (msg.wParam) {
        case VK_TAB: {
            if (code & DLGC_WANTTAB) return false;
            HWND next = GetNextDlgTabItem(dialog, focus, shift);
            if (next != 0) DialogSetFocus(next);
            return true;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS) return false;
            HWND next = GetNextDlgGroupItem(dialog, focus, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
            if (next != 0 && next != focus) {
                DialogSetFocus(next);
                // Radio buttons are also clicked, so the arrow keys move the check mark along with
                // the focus. Setting the focus may have destroyed the button, hence the lookup
                // first.
                if (Find(next) != nullptr && (DialogCode(next) & DLGC_RADIOBUTTON)) click(next);
            }
            return true;
        }
        case VK_RETURN: pressDefault(dialog, focus); return true;
        case VK_ESCAPE:
            // The command goes out whether or not the dialog has a Cancel button, so Escape also
            // works in dialogs without one.
            SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
            return true;
        default: return false;
    }
}

// Tries count places around the list beginning next to from; when count is the list's size, from
// itself comes last. Adding twice the size keeps the unsigned sum from going below zero: with four
// entries, from 0 and n 1, going back gives (0 + 8 - 1) % 4 = 3.
HWND stepThrough(const std::vector<HWND>& list, size_t from, bool previous, size_t count,
                 bool (*acceptable)(const Window&)) {
    for (size_t n = 1; n <= count; ++n) {
        size_t i = previous ? (from + list.size() * 2 - n) % list.size() : (from + n) % list.size();
        Window* w = Find(list[i]);
        if (w != nullptr && acceptable(*w)) return list[i];
    }
    return 0;
}

}  // namespace

// With a message, the control gets the key in wParam and a pointer to the message in lParam;
// without one, both are 0 and it answers in general.
uint16_t DialogCode(HWND control, const MSG* msg) {
    return uint16_t(SendMessage(control, WM_GETDLGCODE, msg != nullptr ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

void DialogSetFocus(HWND control) {
    if (control == 0) return;
    if (DialogCode(control) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    SetFocus(control);
}

// Takes the default look from other buttons before giving it to the new one, so two never show it
// together. Buttons are asked for their state first, so those already right are not restyled and
// other controls are left alone. A newDefault of 0 only clears.
void UpdateDefaultButtons(HWND dialog, HWND newDefault) {
    for (HWND c : controlsOf(dialog)) {
        if (c != newDefault && (DialogCode(c) & DLGC_DEFPUSHBUTTON)) SendMessage(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
    if (newDefault != 0 && Find(newDefault) != nullptr && (DialogCode(newDefault) & DLGC_UNDEFPUSHBUTTON))
        SendMessage(newDefault, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void FocusMovedInDialog(HWND, HWND to) {
    Window* w = Find(to);
    if (w == nullptr || w->parent == 0) return;
    Window* dialog = Find(w->parent);
    if (dialog == nullptr || dialog->dialog == nullptr) return;
    // The handle is kept because the messages sent below may destroy the dialog; from here on it
    // is used instead of the pointer and checked again before the update.
    HWND d = dialog->hwnd;
    HWND newDefault = to;
    if (!(DialogCode(to) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        LRESULT r = SendMessage(d, DM_GETDEFID, 0, 0);
        newDefault = HIWORD(r) == DC_HASDEFID ? GetDlgItem(d, int16_t(LOWORD(r))) : HWND(0);
    }
    if (Find(d) != nullptr) UpdateDefaultButtons(d, newDefault);
}

}  // namespace w16::layer

using namespace w16;
using namespace w16::layer;

extern "C" {

HWND GetNextDlgTabItem(HWND dialog, HWND control, int16_t previous) {
    std::vector<HWND> list = controlsOf(dialog);
    if (list.empty()) return 0;
    auto it = std::find(list.begin(), list.end(), control);
    // An unknown control starts at the end that makes the first step land right: going forward
    // from the last index reaches index 0, going back from 0 reaches the last.
    size_t from = it != list.end() ? size_t(it - list.begin()) : (previous ? 0 : list.size() - 1);
    HWND next = stepThrough(list, from, previous != 0, list.size(),
                            [](const Window& w) { return canTakeFocus(w) && (w.style & WS_TABSTOP) != 0; });
    return next != 0 ? next : control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, int16_t previous) {
    std::vector<HWND> list = controlsOf(dialog);
    auto it = std::find(list.begin(), list.end(), control);
    if (it == list.end()) return 0;
    // The group runs from the nearest WS_GROUP control at or before this one up to the next
    // WS_GROUP control. With the style on indexes 0 and 3 of five, control 4 is in the group 3 to
    // 4, and stepping forward from it wraps to 3.
    size_t at = size_t(it - list.begin()), start = at, end = at + 1;
    while (start > 0 && !(Find(list[start])->style & WS_GROUP)) --start;
    while (end < list.size() && !(Find(list[end])->style & WS_GROUP)) ++end;
    std::vector<HWND> group(list.begin() + std::ptrdiff_t(start), list.begin() + std::ptrdiff_t(end));
    HWND next = stepThrough(group, at - start, previous != 0, group.size(), canTakeFocus);
    return next != 0 ? next : control;
}

// Takes every message of the dialog and its controls: keys of the keyboard interface are
// acted on, everything else is translated and dispatched.
int16_t IsDialogMessage(HWND dialog, MSG* msg) {
    // 0 tells the caller that the message is not this dialog's and that it must dispatch it
    // itself.
    if (msg == nullptr || Find(dialog) == nullptr || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) return 0;
    switch (msg->message) {
        case WM_KEYDOWN:
            if (handleKey(dialog, *msg)) return 1;
            break;
        case WM_CHAR: {
            uint16_t code = DialogCode(msg->hwnd, msg);
            if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) break;
            // Enter, Escape and Tab act on WM_KEYDOWN; their characters stop here so that the
            // control does not receive them as well.
            if (msg->wParam == '\r' || msg->wParam == 27 || msg->wParam == '\t') return 1;
            if (pressMnemonic(dialog, char(msg->wParam))) return 1;
            break;
        }
        case WM_SYSCHAR:
            // WM_GETDLGCODE is not asked here, so Alt+mnemonic also works from a control that
            // wants all characters.
            if (pressMnemonic(dialog, char(msg->wParam))) return 1;
            break;
        default: break;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return 1;
}

}  // extern "C"
