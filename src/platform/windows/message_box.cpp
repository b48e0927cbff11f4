// message_box.cpp - MessageBox as a modal dialog of the layer: the caption ("Error" when
// none is given), the text as a word-wrapped static child (id -1) that the box is sized
// to, the icon drawn from the layer's bitmaps, and the buttons of the style as push
// buttons whose ids are their answers, the default one per MB_DEFBUTTON2/3 having the
// focus. Escape answers Cancel where the box has that button, OK in a box that has only
// OK; a display that goes away answers Cancel, No for MB_YESNO, Abort for
// MB_ABORTRETRYIGNORE and OK for MB_OK.
#include <algorithm>
#include <map>

#include "platform/windows/dialog_manager.h"

namespace w16::layer {
namespace {

// Builds a message box in two stages that both work from the style word. First layout measures the
// text and produces a pixel template with the static text and the buttons; then MessageBox creates
// the dialog from it and runs it modally. The style travels as the creation parameter to
// messageBoxProc, which keeps it in a map by window handle together with the icon bitmap, from
// WM_INITDIALOG until WM_DESTROY. Paint and command messages depend on that entry.
constexpr int16_t kMargin = 12, kIcon = 32, kButtonWidth = 75, kButtonHeight = 23, kButtonGap = 8;

struct Button {
    int16_t id;
    const char* label;
};

// The order matters: it is the left-to-right order in layout and the order that the default-button
// index counts in. An unlisted type gets a lone OK, so the result is never empty and size() - 1 is
// a valid index.
std::vector<Button> buttonsOf(uint16_t style) {
    const Button ok{IDOK, "OK"}, cancel{IDCANCEL, "Cancel"}, abort{IDABORT, "&Abort"}, retry{IDRETRY, "&Retry"},
        ignore{IDIGNORE, "&Ignore"}, yes{IDYES, "&Yes"}, no{IDNO, "&No"};
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL: return {ok, cancel};
        case MB_ABORTRETRYIGNORE: return {abort, retry, ignore};
        case MB_YESNOCANCEL: return {yes, no, cancel};
        case MB_YESNO: return {yes, no};
        case MB_RETRYCANCEL: return {retry, cancel};
        default: return {ok};
    }
}

// Null means no icon; layout then reserves no room for one and WM_INITDIALOG loads no bitmap.
const char* iconOf(uint16_t style) {
    switch (style & MB_ICONMASK) {
        case MB_ICONSTOP: return "W16STOP";
        case MB_ICONQUESTION: return "W16QUESTION";
        case MB_ICONEXCLAMATION: return "W16EXCLAMATION";
        case MB_ICONINFORMATION: return "W16INFORMATION";
        default: return nullptr;
    }
}

struct Box {
    uint16_t style = 0;
    HBITMAP icon = 0;
    HWND defaultButton = 0;
};
// Allocated once and never freed, so no destructor runs on it at program exit. Keyed by window, so
// boxes open at the same time keep separate entries.
std::map<HWND, Box>& boxes() {
    static auto* b = new std::map<HWND, Box>;
    return *b;
}

bool hasButton(uint16_t style, int16_t id) {
    for (const Button& b : buttonsOf(style)) {
        if (b.id == id) return true;
    }
    return false;
}

void paintIcon(HWND hwnd, const Box& box) {
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even without an icon, since they are what validates the window.
    HDC dc = BeginPaint(hwnd, &ps);
    if (box.icon != 0) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, box.icon);
        BitBlt(dc, kMargin, kMargin, kIcon, kIcon, memory, 0, 0, SRCCOPY);
        // The icon must be out of the memory context before WM_DESTROY can delete it, as GDI does
        // not delete a selected bitmap.
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    EndPaint(hwnd, &ps);
}

int16_t messageBoxProc(HWND hwnd, uint16_t message, WPARAM wParam, LPARAM lParam) {
    auto it = boxes().find(hwnd);
    switch (message) {
        case WM_INITDIALOG: {
            Box& box = boxes()[hwnd];
            box.style = uint16_t(lParam);
            box.icon = iconOf(box.style) != nullptr ? LoadBitmap(LayerInstance(), iconOf(box.style)) : HBITMAP(0);
            std::vector<Button> buttons = buttonsOf(box.style);
            // MB_DEFBUTTON3 gives index 2; in an OK and Cancel box it is clamped to 1, Cancel.
            // layout computes the same index, so the button drawn as default is the one that gets
            // the focus.
            size_t index = std::min<size_t>((box.style & MB_DEFMASK) >> 8, buttons.size() - 1);
            box.defaultButton = GetDlgItem(hwnd, buttons[index].id);
            DialogOf(hwnd)->defaultId = buttons[index].id;
            if ((box.style & MB_TYPEMASK) == MB_YESNO) DialogOf(hwnd)->goneResult = IDNO;
            if ((box.style & MB_TYPEMASK) == MB_ABORTRETRYIGNORE) DialogOf(hwnd)->goneResult = IDABORT;
            if ((box.style & MB_TYPEMASK) == MB_OK) DialogOf(hwnd)->goneResult = IDOK;
            SetFocus(box.defaultButton);
            // FALSE tells the dialog manager that the focus has already been set.
            return FALSE;
        }
        case WM_COMMAND: {
            if (it == boxes().end()) return FALSE;
            int16_t id = int16_t(wParam);
            // Only ids of this box's own buttons end it; the static text's id, 0xFFFF, reads as -1
            // and matches none.
            if (hasButton(it->second.style, id)) {
                EndDialog(hwnd, id);
            } else if (id == IDCANCEL && (it->second.style & MB_TYPEMASK) == MB_OK) {
                EndDialog(hwnd, IDOK);
            }
            return TRUE;
        }
        case WM_PAINT:
            if (it == boxes().end()) return FALSE;
            paintIcon(hwnd, it->second);
            return TRUE;
        case WM_DESTROY:
            if (it != boxes().end()) {
                // The bitmap goes before the entry, because erase invalidates the iterator that
                // leads to it.
                if (it->second.icon != 0) DeleteObject(it->second.icon);
                boxes().erase(it);
            }
            return FALSE;
        default: return FALSE;
    }
}

// The box's layout in pixels: the text wrapped to at most five eighths of the screen, the
// icon left of it, the buttons centred below.
DialogTemplate layout(const char* text, const char* caption, uint16_t style) {
    DialogTemplate t;
    t.inPixels = true;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.caption = caption != nullptr ? caption : "Error";
    t.pointSize = 8;
    t.face = "MS Sans Serif";
    LOGFONT lf{};
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    HFONT font = CreateFontIndirect(&lf);
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, font);
    // On a screen 640 pixels wide the limit is 400. DT_CALCRECT draws nothing but writes the
    // measured size back into textRect, on which the rest of the layout depends.
    RECT textRect{0, 0, int16_t(GetSystemMetrics(SM_CXSCREEN) * 5 / 8), 0};
    DrawText(dc, text, -1, &textRect, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    DeleteObject(font);
    bool icon = iconOf(style) != nullptr;
    // 56 with an icon (12 + 32 + 12), otherwise 12.
    int16_t textX = int16_t(kMargin + (icon ? kIcon + kMargin : 0));
    int16_t textHeight = std::max<int16_t>(textRect.bottom, icon ? kIcon : 0);
    std::vector<Button> buttons = buttonsOf(style);
    // Three buttons take 3 * 75 + 2 * 8 = 241 pixels, so their box is at least 265 wide with both
    // margins.
    int16_t rowWidth = int16_t(buttons.size() * kButtonWidth + (buttons.size() - 1) * kButtonGap);
    int16_t width = std::max<int16_t>({int16_t(textX + textRect.right + kMargin), int16_t(rowWidth + 2 * kMargin), 160});
    int16_t buttonsTop = int16_t(kMargin + textHeight + kMargin);
    t.cx = width;
    t.cy = int16_t(buttonsTop + kButtonHeight + kMargin);
    t.x = int16_t((GetSystemMetrics(SM_CXSCREEN) - t.cx) / 2);
    t.y = int16_t((GetSystemMetrics(SM_CYSCREEN) - t.cy) / 2);
    // Centres text shorter than the icon beside it: for a height of 13, 12 + (32 - 13) / 2 = 21.
    int16_t textY = int16_t(kMargin + (textHeight - textRect.bottom) / 2);
    t.items.push_back(DialogItem{textX, textY, int16_t(textRect.right + 1), textRect.bottom, 0xFFFF,
                                 WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, "STATIC", text});
    size_t index = std::min<size_t>((style & MB_DEFMASK) >> 8, buttons.size() - 1);
    int16_t x = int16_t((width - rowWidth) / 2);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // WS_GROUP on the first button alone puts the whole row in one group for the arrow keys.
        uint32_t buttonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                               (i == index ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        t.items.push_back(DialogItem{x, buttonsTop, kButtonWidth, kButtonHeight, uint16_t(buttons[i].id), buttonStyle,
                                     "BUTTON", buttons[i].label});
        x = int16_t(x + kButtonWidth + kButtonGap);
    }
    return t;
}

}  // namespace

}  // namespace w16::layer

using namespace w16::layer;

extern "C" int16_t MessageBox(HWND owner, const char* text, const char* caption, uint16_t style) {
    if (w16::layer::Display() == nullptr) return 0;
    // Null text is replaced here, before it is measured; a null caption passes through because
    // layout supplies its own.
    DialogTemplate t = layout(text != nullptr ? text : "", caption, style);
    HWND box = CreateDialogFrom(LayerInstance(), t, owner, messageBoxProc, style, true);
    if (box == 0) return 0;
    return RunModalDialog(box, owner);
}
