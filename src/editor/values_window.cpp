// values_window.cpp - the modeless "Values" window, owned by the editor and placed beside
// its functions list, and button 133 that opens it and lists the values again.
//
// The host fills and empties the window's list itself, through the list-values callback;
// the editor only tells it which data item and whether the listing is a first one.
//
// A DateTime value whose rewriting through the container's pictures gives an empty text
// (it is no date text, or the picture of its kind is not set) is inserted as listed:
// quoting or a conversion format around an empty text would insert two quotes or a bare
// format, which is never what the user picked.
#include "editor/values_window.h"

#include <algorithm>

#include "editor/editor_state.h"
#include "editor/text_insertion.h"
#include "functions/date_literal.h"
#include "store/container.h"
#include "store/items.h"

namespace zef::editor {
namespace {

constexpr int16_t kValuesList = 100;
constexpr int kItemNameRoom = 127;
constexpr int kDateRoom = 128;
constexpr uint16_t kConvertAsListed = 2;  // date conversion flag: insert date values as listed
constexpr uint16_t kQuoteSetDates = 1;    // date conversion flag: quote date values in sets

void relabelValuesButton(HWND dialog) {
    uint16_t label = editorState().valuesWindow != 0 ? 246 : 245;
    SetDlgItemText(dialog, kValues, loadText(label, 40).c_str());
}

void listValues(HWND dialog, int16_t firstListing) {
    EditorState& state = editorState();
    const ExpressionContainer* c = editedContainer();
    int index = listSelection(dialog, kDataItems);
    if (index < 0 || c == nullptr || c->listValuesCallback == 0) return;
    std::string name = listEntryText(GetDlgItem(dialog, kDataItems), index).substr(0, kItemNameRoom);
    SendMessage(state.valuesWindow, EXM_SETITEM, 0, reinterpret_cast<LPARAM>(name.c_str()));
    procOf<ZEFLISTVALUESPROC>(c->listValuesCallback)(state.container, name.c_str(),
                                                     GetDlgItem(state.valuesWindow, kValuesList), firstListing,
                                                     &state.listAgain);
}

// The window stands at the right edge of the editor's functions list, a quarter down its
// height, pushed back inside the screen.
void placeValuesWindow(HWND window) {
    RECT list{};
    RECT own{};
    GetWindowRect(GetDlgItem(GetParent(window), kFunctions), &list);
    GetWindowRect(window, &own);
    int width = own.right - own.left;
    int height = own.bottom - own.top;
    int x = list.right;
    int y = list.top + (list.bottom - list.top) / 4;
    if (y + height > GetSystemMetrics(SM_CYFULLSCREEN)) y = GetSystemMetrics(SM_CYFULLSCREEN) - height;
    if (x + width > GetSystemMetrics(SM_CXFULLSCREEN)) x = GetSystemMetrics(SM_CXFULLSCREEN) - width;
    MoveWindow(window, int16_t(x), int16_t(y), int16_t(width), int16_t(height), FALSE);
}

void startValuesWindow(HWND window) {
    editorState().valuesCaption = windowText(window);
    placeValuesWindow(window);
    ShowWindow(window, SW_SHOWNORMAL);
}

void setItem(HWND window, const char* name) {
    EditorState& state = editorState();
    const ExpressionContainer* c = editedContainer();
    state.valuesItemType = name != nullptr && c != nullptr ? dataItemType(*c, name) : kInvalid;
    std::string caption = name != nullptr ? std::string(name) + " - " + state.valuesCaption : state.valuesCaption;
    SetWindowText(window, caption.c_str());
}

void insertValue(HWND window) {
    HWND list = GetDlgItem(window, kValuesList);
    int index = int16_t(SendMessage(list, LB_GETCURSEL, 0, 0));
    if (index < 0) return;
    insertAtCaret(GetParent(window), valueInsertion(listEntryText(list, index), editorState().valuesItemType));
}

void closeValuesWindow(HWND window) {
    HWND dialog = GetParent(window);
    editorState().valuesCaption.clear();
    editorState().valuesWindow = 0;
    dataItemSelected(dialog, 0);
    DestroyWindow(window);
}

std::string quoted(const std::string& value) {
    std::string text = "'";
    for (char ch : value) {
        text += ch;
        if (ch == '\'') text += '\'';
    }
    return text + "'";
}

const char* storedText(const ExpressionContainer& c, LocalHandle handle) { return textAt(c.itemStore, handle); }

std::string dateInsertion(const std::string& value) {
    const ExpressionContainer* c = editedContainer();
    if (c == nullptr) return value;
    const LocalHandle* formats = c->conversionTemplates;
    bool anyFormat = std::any_of(formats, formats + 3, [](LocalHandle h) { return h != 0; });
    if ((c->conversionFlags & kConvertAsListed) != 0 || !anyFormat) return value;
    char rewritten[kDateRoom + 1] = {};
    int code = reformatDateText(value.c_str(), rewritten, sizeof rewritten, storedText(*c, c->datePictures[0]),
                                storedText(*c, c->datePictures[1]), storedText(*c, c->datePictures[2]));
    if (rewritten[0] == 0) return value;
    if (editorState().mode == kModeSet && (c->conversionFlags & kQuoteSetDates) != 0) return "'" + std::string(rewritten) + "'";
    int slot = dateSlotOfCode(code);
    if (slot < 0 || formats[slot] == 0) return value;
    return fillConversionTemplate(storedText(*c, formats[slot]), rewritten);
}

}  // namespace

void dataItemSelected(HWND dialog, int16_t firstListing) {
    EditorState& state = editorState();
    const ExpressionContainer* c = editedContainer();
    if (c == nullptr || c->listValuesCallback == 0) return;
    int index = listSelection(dialog, kDataItems);
    enableControl(dialog, kValues, index != -1);
    relabelValuesButton(dialog);
    if (index == -1 || state.valuesWindow == 0) return;
    listValues(dialog, firstListing);
    if (state.listAgain == 0) enableControl(dialog, kValues, false);
}

void valuesCommand(HWND dialog) {
    EditorState& state = editorState();
    if (state.valuesWindow == 0) {
        state.valuesWindow = openOwnedWindow(dialog, "LISTVALUES", &ZEFLISTVALUESDLGPROC, state.valuesThunk);
        if (state.valuesWindow != 0) {
            listValues(dialog, 1);
            if (state.listAgain == 0) enableControl(dialog, kValues, false);
        }
    } else {
        listValues(dialog, 0);
        enableControl(dialog, kValues, false);
    }
    relabelValuesButton(dialog);
}

std::string valueInsertion(const std::string& value, int16_t itemType) {
    switch (itemType) {
        case kString: return quoted(value);
        case kDateTime: return dateInsertion(value);
        default: return value;
    }
}

int16_t valuesMessage(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            startValuesWindow(window);
            return TRUE;
        case EXM_SETITEM:
            setItem(window, reinterpret_cast<const char*>(lParam));
            return TRUE;
        case WM_COMMAND:
            if (wParam == kValuesList && HIWORD(lParam) == LBN_DBLCLK) insertValue(window);
            return TRUE;
        case WM_CLOSE:
            closeValuesWindow(window);
            return TRUE;
        case WM_NCDESTROY:
            editorState().valuesWindow = 0;
            releaseThunk(editorState().valuesThunk);
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace zef::editor

using namespace zef::editor;

extern "C" {

int16_t ZEFLISTVALUESDLGPROC(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return skippingOnExhaustion<int16_t>(FALSE, [&] { return valuesMessage(window, message, wParam, lParam); });
}

}  // extern "C"
