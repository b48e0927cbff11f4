// gallery.cpp - the control gallery's module and dialog procedure.
#include "gallery/gallery.h"

#include <algorithm>
#include <span>

#include "platform/platform.h"

// Backs the gallery dialog: registers its module with the resources that galleryResources()
// supplies, and answers the dialog's messages. DialogProc is the entry point; it hands filling and
// drawing to the helpers above it and notes what it receives in the single Record behind Seen(),
// which callers can read once the dialog has ended. Module() has to run before the dialog is
// created, since the template is looked up in the instance it returns.
std::span<const w16::NamedResource> galleryResources();

namespace gallery {
namespace {

constexpr uint16_t kHelpMessage = 0x83FF;

constexpr const char* kItemNames[] = {"Quantity", "price", "Amount", "discount", "Tax", "Zone", "Customer", "Date"};
constexpr const char* kFormulaNames[] = {"[ New Formula ]", "Margin", "Net Price", "Total", "Rebate", "Share"};
constexpr const char* kCountries[] = {"Germany", "Austria", "Switzerland", "France", "Italy"};
constexpr const char* kToolNames[] = {"Sum", "Average", "count", "Maximum"};

// The array's length is deduced, so a name added to a table is sent without further change. The
// message must be one that takes the text in lParam and ignores wParam.
template <size_t N>
void fill(HWND dialog, int16_t id, uint16_t message, const char* const (&texts)[N]) {
    for (const char* text : texts) SendDlgItemMessage(dialog, id, message, 0, reinterpret_cast<LPARAM>(text));
}

void initialise(HWND dialog) {
    fill(dialog, kItems, LB_ADDSTRING, kItemNames);
    for (const char* text : kFormulaNames) {
        // Index -1 appends without sorting, so the entries keep the table's order and "[ New
        // Formula ]" stays at index 0.
        SendDlgItemMessage(dialog, kFormulas, LB_INSERTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text));
    }
    fill(dialog, kChoice, CB_ADDSTRING, kCountries);
    fill(dialog, kToolList, LB_ADDSTRING, kToolNames);
    // Selections come after the filling because they are positions in the finished lists. In a
    // sorting list they count in sorted order: index 1 of the countries is then France, not
    // Austria. In the formulas list index 1 is Margin.
    SendDlgItemMessage(dialog, kItems, LB_SETCURSEL, 2, 0);
    SendDlgItemMessage(dialog, kFormulas, LB_SETCURSEL, 1, 0);
    SendDlgItemMessage(dialog, kChoice, CB_SETCURSEL, 1, 0);
    // The 16-bit form of the message packs both ends into lParam: characters 4 up to, but not
    // including, 11 are selected.
    SendDlgItemMessage(dialog, kText, EM_SETSEL, 0, MAKELPARAM(4, 11));
    CheckDlgButton(dialog, kCheck, 1);
    CheckRadioButton(dialog, kRadioOne, kRadioTwo, kRadioOne);
    CheckDlgButton(dialog, kSums, 1);
    Seen().initialised = true;
}

// Measures in a memory device context, so no window has to be painted first. The dialog's font is
// selected because metrics describe the font currently in the context; the old one goes back
// before the context is deleted.
int16_t itemHeight(HWND dialog) {
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ previous = SelectObject(dc, HGDIOBJ(SendMessage(dialog, WM_GETFONT, 0, 0)));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return int16_t(tm.tmHeight + tm.tmExternalLeading);
}

// The formulas list, drawn as the editor draws its own: text on one line, the selection
// inverted, the focus framed, and only the inversion or the frame for ODA_SELECT and
// ODA_FOCUS.
void drawEntry(const DRAWITEMSTRUCT& item) {
    RECT rect = item.rcItem;
    bool entire = (item.itemAction & ODA_DRAWENTIRE) != 0;
    // An item number of -1 stands for no entry, as when an empty list gets the focus; there is no
    // text to fetch then.
    if (entire && int16_t(item.itemID) != -1) {
        // A failed length query gives a negative result, which max turns into 0; the buffer then
        // still holds its terminating zero.
        std::vector<char> text(size_t(std::max<LRESULT>(0, SendMessage(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0))) + 1);
        SendMessage(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
        RECT textRect = rect;
        textRect.left = int16_t(textRect.left + 2);
        DrawText(item.hDC, text.data(), -1, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // Inverting twice cancels out, so each effect must happen once per message. With
        // ODA_DRAWENTIRE and ODA_SELECT both set on a selected entry, this line is skipped and the
        // later ODA_SELECT line inverts; with ODA_DRAWENTIRE alone, it is the other way round.
        if ((item.itemState & ODS_SELECTED) && !(item.itemAction & ODA_SELECT)) InvertRect(item.hDC, &rect);
        if ((item.itemState & ODS_FOCUS) && !(item.itemAction & ODA_FOCUS)) DrawFocusRect(item.hDC, &rect);
    }
    // Without ODA_DRAWENTIRE the state doesn't matter: inverting again takes the old highlight
    // away just as it puts a new one on.
    if ((item.itemAction & ODA_SELECT) && (!entire || (item.itemState & ODS_SELECTED))) InvertRect(item.hDC, &rect);
    if ((item.itemAction & ODA_FOCUS) && (!entire || (item.itemState & ODS_FOCUS))) DrawFocusRect(item.hDC, &rect);
}

// Repaints the whole button whatever itemAction says. The fresh ground wipes out an earlier focus
// frame, so drawing the frame again can't cancel it.
void drawButton(const DRAWITEMSTRUCT& item) {
    RECT rect = item.rcItem;
    HBRUSH ground = CreateSolidBrush((item.itemState & ODS_SELECTED) ? RGB(0, 96, 160) : RGB(0, 128, 192));
    FillRect(item.hDC, &rect, ground);
    DeleteObject(ground);
    FrameRect(item.hDC, &rect, HBRUSH(GetStockObject(BLACK_BRUSH)));
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, RGB(255, 255, 255));
    std::vector<char> text(size_t(GetWindowTextLength(item.hwndItem)) + 1);
    GetWindowText(item.hwndItem, text.data(), int16_t(text.size()));
    DrawText(item.hDC, text.data(), -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (item.itemState & ODS_FOCUS) {
        InflateRect(&rect, -3, -3);
        DrawFocusRect(item.hDC, &rect);
    }
}

}  // namespace

// One record for the whole process, created on first use. Entries pile up over successive dialogs,
// as nothing here clears them.
Record& Seen() {
    static Record record;
    return record;
}

HINSTANCE Module() {
    // The static's initialiser runs once, so repeated calls share one registration and the
    // resources are added a single time.
    static HINSTANCE instance = [] {
        HINSTANCE made = w16::RegisterModule("GALLERY.EXE", {}, {});
        w16::AddNamedResources(made, galleryResources());
        return made;
    }();
    return instance;
}

// TRUE means the message was dealt with; FALSE leaves it to the dialog manager's default handling.
int16_t DialogProc(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: initialise(dialog); return TRUE;
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        measure->itemHeight = uint16_t(itemHeight(dialog));
        ++Seen().measures;
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // Recorded before the type is looked at, so requests from other control types are noted
        // too, though nothing is drawn for them.
        Seen().draws.push_back({item.CtlType, item.CtlID, int16_t(item.itemID), item.itemAction, item.itemState});
        if (item.CtlType == ODT_LISTBOX) drawEntry(item);
        if (item.CtlType == ODT_BUTTON) drawButton(item);
        return TRUE;
    }
    case WM_COMMAND:
        // In the 16-bit layout wParam is the control's id and the high word of lParam its
        // notification code. Recording comes first, so the command that ends the dialog is in the
        // list as well.
        Seen().commands.push_back({wParam, HIWORD(lParam)});
        if (wParam == IDOK || wParam == IDCANCEL) EndDialog(dialog, int16_t(wParam));
        return TRUE;
    case kHelpMessage:
        Seen().helps.push_back({HWND(wParam), reinterpret_cast<W16HELPROC>(lParam)});
        return TRUE;
    default: return FALSE;
    }
}

}  // namespace gallery
