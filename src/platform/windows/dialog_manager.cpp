// dialog_manager.cpp - dialogs from templates: the standard dialog class and its
// procedure DefDlgProc, the creation order (WM_SETFONT to the dialog before its controls
// exist, each control created and given the font in template order, then WM_INITDIALOG),
// dialog units from the dialog font's base units, EndDialog, MapDialogRect and the
// ...DlgItem... helpers, which talk to the controls by their messages.
#include "platform/windows/dialog_manager.h"

#include <cstring>

#include "platform/windows/fonts.h"

namespace w16::layer {
namespace {

// A dialog procedure's TRUE result is the message's result for these; for every other
// message the result is DWL_MSGRESULT.
bool returnsDirectly(uint16_t message) {
    return message == WM_INITDIALOG || message == 0x0019 /* WM_CTLCOLOR */ || message == 0x002E /* WM_VKEYTOITEM */ ||
           message == 0x002F /* WM_CHARTOITEM */ || message == 0x0039 /* WM_COMPAREITEM */ ||
           message == 0x0037 /* WM_QUERYDRAGICON */;
}

// a * b / c rounded to the nearest whole number, halves away from zero; c must be positive.
// Negative products are negated first, so both signs round alike: 5 * 7 / 4 gives 9 and -5 * 7 / 4
// gives -9.
int16_t mulDiv(int32_t a, int32_t b, int32_t c) {
    int32_t p = a * b;
    return int16_t(p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c));
}

void baseUnits(HFONT font, int16_t& x, int16_t& y) {
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, font != 0 ? font : SystemFont());
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The average width of the 52 letters, rounded: a total of 390 gives 15 for each pair of
    // letters, then (15 + 1) / 2 = 8.
    x = int16_t((LOWORD(GetTextExtent(dc, letters, 52)) / 26 + 1) / 2);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    y = tm.tmHeight;
    // The font must leave the device context before it is released, or it would still be selected
    // when its owner deletes it.
    SelectObject(dc, old);
    ReleaseDC(0, dc);
}

// A horizontal unit is a quarter of baseX, a vertical one an eighth of baseY: with base units 8
// and 16, the point (10, 10) becomes (20, 20). The size is scaled apart from the position, so
// controls of equal cx come out equally wide wherever they stand.
RECT toPixels(const DialogState& s, int16_t x, int16_t y, int16_t cx, int16_t cy, bool inPixels) {
    if (inPixels) return RECT{x, y, int16_t(x + cx), int16_t(y + cy)};
    int16_t left = mulDiv(x, s.baseX, 4), top = mulDiv(y, s.baseY, 8);
    return RECT{left, top, int16_t(left + mulDiv(cx, s.baseX, 4)), int16_t(top + mulDiv(cy, s.baseY, 8))};
}

struct Preparation {
    DialogState* state;
    bool modalFrame;
};

// Handed to CreateWindowWith as a callback. The window gets its own copy of the state, so later
// changes such as a new default id show in DialogOf, not in the local state of CreateDialogFrom.
void prepareDialog(Window& w, void* context) {
    auto* p = static_cast<Preparation*>(context);
    w.dialog = std::make_unique<DialogState>(*p->state);
    w.dialogFrame = p->modalFrame;
}

HFONT templateFont(const DialogTemplate& t) {
    // Without a font in the template the result is 0: baseUnits then measures the system font, and
    // no WM_SETFONT is sent.
    if (!(t.style & DS_SETFONT)) return 0;
    LOGFONT lf{};
    // A negative height asks for the character height without internal leading. 8 points at 96
    // dots an inch are 10.67 pixels, so -11.
    lf.lfHeight = int16_t(-mulDiv(t.pointSize, 96, 72));
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = FF_SWISS;
    // The copy stops one byte short of the field; the zeroed structure supplies the end of a long
    // name.
    std::strncpy(lf.lfFaceName, t.face.c_str(), sizeof lf.lfFaceName - 1);
    return CreateFontIndirect(&lf);
}

bool createControls(HWND dialog, HINSTANCE instance, const DialogTemplate& t, const DialogState& s) {
    for (const DialogItem& item : t.items) {
        RECT r = toPixels(s, item.x, item.y, item.cx, item.cy, t.inPixels);
        HWND control = CreateWindowWith(item.className.c_str(), item.text.c_str(), item.style | WS_CHILD, r, dialog,
                                        item.id, instance, nullptr, nullptr, nullptr);
        // The messages of creating a control can lead to the dialog's destruction, so the dialog
        // is looked up again each time. On false the caller drops the whole dialog.
        if (control == 0 || Find(dialog) == nullptr) return false;
        if (s.font != 0) SendMessage(control, WM_SETFONT, s.font, FALSE);
    }
    return true;
}

}  // namespace

void RegisterDialogClass() {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefDlgProc;
    // Room for the dialog's own window longs, DWL_DLGPROC and DWL_MSGRESULT among them;
    // CreateDialogFrom refuses classes with less.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = LayerInstance();
    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    wc.lpszClassName = WC_DIALOG;
    RegisterClass(&wc);
}

// Null both for an unknown window and for one without dialog state. The window owns the state, so
// the pointer must not be kept beyond the window's life.
DialogState* DialogOf(HWND hwnd) {
    Window* w = Find(hwnd);
    return w != nullptr ? w->dialog.get() : nullptr;
}

bool IsModalDialog(const Window& w) { return w.dialog != nullptr && w.dialog->modal; }

bool FindDialogTemplate(HINSTANCE instance, const char* name, DialogTemplate& out) {
    uint32_t size = 0;
    const void* bytes = FindNamedResource(instance, RT_DIALOG, name, &size);
    return bytes != nullptr && ReadDialogTemplate(static_cast<const uint8_t*>(bytes), size, out);
}

HWND CreateDialogFrom(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param, bool modal) {
    if (Display() == nullptr) return 0;
    EnsureStarted();
    const char* className = t.className.empty() ? WC_DIALOG : t.className.c_str();
    WindowClass* cls = FindClass(className, instance);
    // Tested before the font is made, so this early return has nothing to delete.
    if (cls == nullptr || cls->windowExtra < DLGWINDOWEXTRA) return 0;
    DialogState state;
    state.modal = modal;
    state.font = templateFont(t);
    state.ownsFont = state.font != 0;
    baseUnits(state.font, state.baseX, state.baseY);
    RECT client = toPixels(state, t.x, t.y, t.cx, t.cy, t.inPixels);
    Window* ownerWindow = Find(owner);
    bool child = (t.style & WS_CHILD) != 0;
    // Template units count from the owner's client area, so they are moved to screen coordinates:
    // a client origin of (100, 80) turns (20, 20) into (120, 100). Child dialogs stay relative to
    // their parent, and pixel templates are taken as they are.
    if (!t.inPixels && ownerWindow != nullptr && !child) {
        POINT o = ClientOrigin(*ownerWindow);
        OffsetRect(&client, o.x, o.y);
    }
    bool modalFrame = (t.style & DS_MODALFRAME) != 0;
    // WS_VISIBLE is held back so that the dialog appears only after WM_INITDIALOG, with its
    // controls complete. The modal frame travels separately in modalFrame.
    uint32_t style = t.style & ~uint32_t(WS_VISIBLE | DS_SETFONT | DS_MODALFRAME);
    RECT rect = WindowForClient(style, modalFrame, client);
    Preparation prep{&state, modalFrame};
    HWND dialog = CreateWindowWith(className, t.caption.c_str(), style, rect, owner, 0, instance, nullptr,
                                   prepareDialog, &prep);
    if (dialog == 0) {
        if (state.ownsFont) DeleteObject(state.font);
        return 0;
    }
    // The procedure is stored as a 32-bit id, because a pointer may not fit the window long;
    // DefDlgProc turns it back with ProcAddress. It must be in place before the WM_SETFONT below,
    // which the dialog procedure is meant to see.
    SetWindowLong(dialog, DWL_DLGPROC, int32_t(w16::ProcId(reinterpret_cast<w16::Proc>(proc))));
    if (state.font != 0) SendMessage(dialog, WM_SETFONT, state.font, FALSE);
    if (Find(dialog) == nullptr || !createControls(dialog, instance, t, state)) {
        DestroyWindow(dialog);
        return 0;
    }
    HWND first = GetNextDlgTabItem(dialog, 0, FALSE);
    // A result other than 0 asks for the default focus. The first tab stop is then looked up anew,
    // since the procedure may have disabled or hidden controls; on 0 the focus stays where the
    // procedure put it.
    if (SendMessage(dialog, WM_INITDIALOG, first, param) != 0 && Find(dialog) != nullptr) {
        DialogSetFocus(GetNextDlgTabItem(dialog, 0, FALSE));
    }
    if (Find(dialog) == nullptr) return 0;
    // A dialog ended during WM_INITDIALOG is never shown.
    if ((t.style & WS_VISIBLE) && !DialogOf(dialog)->ended) ShowWindow(dialog, SW_SHOWNORMAL);
    // Showing the window sends messages too, and their handlers may have destroyed it.
    return Find(dialog) != nullptr ? dialog : 0;
}

}  // namespace w16::layer

using namespace w16;
using namespace w16::layer;

namespace {

LRESULT defaultDialogHandling(HWND hwnd, Window& w, DialogState& s, uint16_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: return 0;
        // The id is in the low word and DC_HASDEFID in the high word, which tells an answer from a
        // plain 0.
        case DM_GETDEFID: return MAKELPARAM(s.defaultId, DC_HASDEFID);
        case DM_SETDEFID:
            s.defaultId = int16_t(wParam);
            UpdateDefaultButtons(hwnd, GetDlgItem(hwnd, int16_t(wParam)));
            return 1;
        case WM_CLOSE: {
            // Closing acts like pressing Cancel. A disabled Cancel button only beeps; with no such
            // control the command still goes out, with a control handle of 0. It is posted, so
            // WM_CLOSE returns before the command is handled.
            HWND cancel = GetDlgItem(hwnd, IDCANCEL);
            if (cancel != 0 && !IsWindowEnabled(cancel)) {
                MessageBeep(0);
            } else {
                PostMessage(hwnd, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
            }
            return 0;
        }
        case WM_ACTIVATE:
            if (wParam == WA_INACTIVE) {
                HWND focus = GetFocus();
                // Remembered for the next activation; focus outside the dialog leaves the earlier
                // value alone.
                if (IsChild(hwnd, focus)) s.savedFocus = focus;
                return 0;
            }
            [[fallthrough]];
        case WM_SETFOCUS: {
            HWND focus = GetFocus();
            if (focus != hwnd && IsChild(hwnd, focus)) return 0;
            // The saved control may be gone by now, so it is used only while it is still a child;
            // otherwise the first tab stop gets the focus.
            HWND restore = IsChild(hwnd, s.savedFocus) ? s.savedFocus : GetNextDlgTabItem(hwnd, 0, FALSE);
            if (restore != 0) SetFocus(restore);
            return 0;
        }
        case WM_SETFONT: s.font = HFONT(wParam); return 0;
        case WM_GETFONT: return s.font;
        case WM_NEXTDLGCTL: {
            // A nonzero low word of lParam means wParam is the control itself. Otherwise wParam
            // gives the direction from the current focus: 0 for the next tab stop, anything else
            // for the previous one.
            HWND to = LOWORD(lParam) != 0 ? HWND(wParam) : GetNextDlgTabItem(hwnd, GetFocus(), int16_t(wParam != 0));
            if (to != 0) DialogSetFocus(to);
            return 0;
        }
        case WM_NCDESTROY:
            if (s.ownsFont && s.font != 0) {
                DeleteObject(s.font);
                s.font = 0;
            }
            return DefWindowProc(hwnd, message, wParam, lParam);
        case WM_COMMAND: return 0;
        default: (void)w; return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

extern "C" {

// Hands the message to the dialog procedure first (DWL_DLGPROC); when it returns FALSE, or
// the window has none, the dialog's default handling follows.
LRESULT DefDlgProc(HWND hwnd, uint16_t message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (w == nullptr) return 0;
    auto proc = reinterpret_cast<DLGPROC>(w16::ProcAddress(FARPROC(GetWindowLong(hwnd, DWL_DLGPROC))));
    if (proc != nullptr) {
        int16_t handled = proc(hwnd, message, wParam, lParam);
        // The TRUE of WM_INITDIALOG passes straight through, and CreateDialogFrom relies on it to
        // decide about the focus.
        if (handled != 0) return returnsDirectly(message) ? handled : GetWindowLong(hwnd, DWL_MSGRESULT);
        // The dialog procedure may have destroyed the window, so the earlier pointer cannot be
        // used any more.
        w = Find(hwnd);
        if (w == nullptr) return 0;
    }
    // A window can use this procedure without coming from CreateDialogFrom; it has no dialog state
    // and is treated as a plain window.
    if (w->dialog == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
    return defaultDialogHandling(hwnd, *w, *w->dialog, message, wParam, lParam);
}

void EndDialog(HWND hwnd, int16_t result) {
    DialogState* s = DialogOf(hwnd);
    if (s == nullptr) return;
    // Nothing is destroyed here: the flag and the result are only recorded. A modeless dialog is
    // hidden, a modal one is left as it is.
    s->ended = true;
    s->result = result;
    if (!s->modal) ShowWindow(hwnd, SW_HIDE);
}

void MapDialogRect(HWND hwnd, RECT* r) {
    DialogState* s = DialogOf(hwnd);
    if (s == nullptr || r == nullptr) return;
    *r = RECT{mulDiv(r->left, s->baseX, 4), mulDiv(r->top, s->baseY, 8), mulDiv(r->right, s->baseX, 4),
              mulDiv(r->bottom, s->baseY, 8)};
}

HWND GetDlgItem(HWND dialog, int16_t id) {
    Window* d = Find(dialog);
    if (d == nullptr) return 0;
    // Looks at direct children only, and with duplicate ids the first in child order wins. Ids
    // compare unsigned, so -1 finds a control with id 65535.
    for (HWND c : d->children) {
        Window* w = Find(c);
        if (w != nullptr && w->id == uint16_t(id)) return c;
    }
    return 0;
}

LRESULT SendDlgItemMessage(HWND dialog, int16_t id, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

void SetDlgItemText(HWND dialog, int16_t id, const char* text) { SetWindowText(GetDlgItem(dialog, id), text); }

int16_t GetDlgItemText(HWND dialog, int16_t id, char* buffer, int16_t size) {
    return GetWindowText(GetDlgItem(dialog, id), buffer, size);
}

void CheckDlgButton(HWND dialog, int16_t id, uint16_t check) { SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0); }

int16_t IsDlgButtonChecked(HWND dialog, int16_t id) {
    return int16_t(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND dialog, int16_t first, int16_t last, int16_t check) {
    // The counter is wider than the ids, since an int16_t could not step past a last id of 32767.
    // The button equal to check gets 1 and the others 0; a check outside the range clears them
    // all.
    for (int32_t id = first; id <= last; ++id) SendDlgItemMessage(dialog, int16_t(id), BM_SETCHECK, id == check, 0);
}

}  // extern "C"
