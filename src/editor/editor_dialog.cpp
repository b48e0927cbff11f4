// editor_dialog.cpp - the Formula Editor: its entry points, the dialog procedure with the
// start, fill and arrange of the dialog, the caption, the enabling rules, the commands,
// closing, owner drawing, help and the correction-mode timer.
//
// Decisions of this editor:
//  - An expression handle given to the entry points that is not an expression of the
//    container is taken as none: the editor opens on a new expression, since it must never
//    show or edit an expression the container does not hold.
//  - ZEFBUILDEXPRESSIONOFTYPE takes a data item name of at most 128 characters; a longer
//    one is refused (no data item is selected and no "Values" window opens): display names
//    hold at most 64 characters, so a name cut to 128 could only ever name another item.
//  - Help recognises the host by the file name of its module, the part of its full path
//    after the last separator: on Linux a path separates with "/", so "/" counts as well as
//    "\", and the whole path is read however long it is; a name without any separator never
//    matches. The help path is joined to "ARGUS21.HLP" directly when it ends with a
//    separator, otherwise with the separator the path uses ("/" when it has one, else "\").
//  - The instance thunks of the five subclass procedures are released when the dialog has
//    gone, after its controls' last messages, on every way the dialog ends.
//  - The OK rule is applied once the fields are filled as well: in correction mode the name
//    is put in before the text, and its change notification alone would leave OK disabled
//    although both fields hold text.
#include "editor/editor_dialog.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "editor/editing_cycle.h"
#include "editor/editor_lists.h"
#include "editor/editor_state.h"
#include "editor/error_dialog.h"
#include "editor/status_line.h"
#include "editor/subclasses.h"
#include "editor/text_insertion.h"
#include "editor/text_view.h"
#include "editor/values_window.h"
#include "store/expressions.h"

namespace zef::editor {
namespace {

constexpr uint16_t kCorrectionTimer = 1;
constexpr uint16_t kCorrectionDelay = 1000;  // ms
constexpr uint16_t kNameLimit = 64;
constexpr char kHelpFile[] = "ARGUS21.HLP";
constexpr uint16_t kHostFileName = 20200;
constexpr uintptr_t kContextWithModes = 401;
constexpr uintptr_t kContextWithoutModes = 400;
const char* const kBitmapNames[3] = {"FORMULAL", "RANGEL", "SETL"};

// A control's window rectangle in the dialog's client coordinates.
RECT clientRect(HWND dialog, int16_t id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    for (POINT& corner : corners) ScreenToClient(dialog, &corner);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void moveControl(HWND dialog, int16_t id, const RECT& r) {
    MoveWindow(GetDlgItem(dialog, id), r.left, r.top, int16_t(r.right - r.left), int16_t(r.bottom - r.top), TRUE);
}

void loadListBitmaps() {
    EditorState& state = editorState();
    for (int i = 0; i < 3; ++i) state.listBitmaps[i] = LoadBitmap(library().instance, kBitmapNames[i]);
    BITMAP info{};
    if (state.listBitmaps[0] != 0 && GetObject(state.listBitmaps[0], sizeof info, &info) != 0) {
        state.bitmapWidth = info.bmWidth;
        state.bitmapHeight = info.bmHeight;
    }
}

void releaseGdiObjects() {
    EditorState& state = editorState();
    for (HBITMAP& bitmap : state.listBitmaps) {
        if (bitmap != 0) DeleteObject(bitmap);
        bitmap = 0;
    }
    if (state.statusFont != 0) DeleteObject(state.statusFont);
    state.statusFont = 0;
}

// The fifth operator: "||" where Strings join, "%" where only the percent operator is
// offered; the "Operators" box grows to hold it.
void arrangeFifthOperator(HWND dialog) {
    const ExpressionContainer* c = editedContainer();
    bool concat = c != nullptr && c->concatenationAllowed != 0;
    bool percent = c != nullptr && (c->creationFlags & ZEF_FLAG_PERCENT) != 0;
    if (!concat && !percent) {
        ShowWindow(GetDlgItem(dialog, kFifthOperator), SW_HIDE);
        return;
    }
    RECT box = clientRect(dialog, kOperatorsBox);
    RECT button{};
    GetClientRect(GetDlgItem(dialog, kFifthOperator), &button);
    box.bottom = int16_t(box.bottom + (button.bottom - button.top));
    moveControl(dialog, kOperatorsBox, box);
    if (!concat) SetDlgItemText(dialog, kFifthOperator, "%");
}

void showCurrentExpression(HWND dialog) {
    HEXP current = editorState().current;
    if (!putExpressionFields(dialog, current)) {
        enableControl(dialog, kFormulaName, false);
        enableControl(dialog, kNameLabel, false);
    }
    HWND list = GetDlgItem(dialog, kFormulas);
    std::string name = nameOf(current);
    int index = name.empty() ? -1 : findEntry(list, name, LB_FINDSTRINGEXACT);
    if (index >= 0) {
        SendMessage(list, LB_SETCURSEL, WPARAM(index), 0);
        PostMessage(list, LB_SETTOPINDEX, WPARAM(index), 0);
    }
    enableControl(dialog, kShowText, true);
}

void showCorrectionText(HWND dialog) {
    const EditorState& state = editorState();
    HWND edit = GetDlgItem(dialog, kFormulaText);
    SetDlgItemText(dialog, kFormulaName, state.correctionName != nullptr ? state.correctionName : "");
    SetDlgItemText(dialog, kFormulaText, state.correctionText != nullptr ? state.correctionText : "");
    selectInEdit(edit, state.correctionError.start, state.correctionError.start + state.correctionError.length);
    setModified(dialog, kFormulaText, true);
    enableControl(dialog, kFormulaName, false);
    enableControl(dialog, kSelect, false);
    SetFocus(edit);
    enableControl(dialog, kShowText, false);
}

// Label 137 and list 114 move below the option buttons; the list keeps its other edges
// and its height becomes a whole number of entries.
void moveFormulasBelowModes(HWND dialog) {
    RECT modeButton = clientRect(dialog, kFormulaMode);
    RECT label = clientRect(dialog, kFormulasLabel);
    RECT list = clientRect(dialog, kFormulas);
    int d = modeButton.bottom - label.top + 3;
    int h = formulaEntryHeight();
    if (h > 0) d += (list.bottom - list.top - d) % h;
    OffsetRect(&label, 0, int16_t(d));
    moveControl(dialog, kFormulasLabel, label);
    list.top = int16_t(list.top + d);
    moveControl(dialog, kFormulas, list);
}

void arrangeModes(HWND dialog) {
    if (!modesOffered()) {
        for (int16_t id : {kModeLabel, kFormulaMode, kRangeMode, kSetMode}) ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
        return;
    }
    moveFormulasBelowModes(dialog);
    checkModeButton(dialog);
    if (editorState().current == 0) {
        SendDlgItemMessage(dialog, kFormulas, LB_SETCURSEL, 0, 0);
        putTemplateText(dialog);
    }
}

void fillAndArrange(HWND dialog) {
    EditorState& state = editorState();
    fillLists(dialog);
    arrangeFifthOperator(dialog);
    if (state.current != 0) {
        showCurrentExpression(dialog);
    } else if (state.correctionMode != 0) {
        showCorrectionText(dialog);
    } else {
        SetDlgItemText(dialog, kFormulaName, generateName(state.container, state.mode));
        SendDlgItemMessage(dialog, kFormulas, LB_SETCURSEL, 0, 0);
        enableControl(dialog, kShowText, false);
    }
    applyOkRule(dialog);
    applyDeleteRule(dialog);
    setCaption(dialog);
    setStatusLine(dialog);
    if (modesOffered()) {
        enableControl(dialog, kValues, false);
    } else {
        ShowWindow(GetDlgItem(dialog, kValues), SW_HIDE);
    }
    ShowWindow(GetDlgItem(dialog, kApplyChanges), SW_HIDE);
    arrangeModes(dialog);
}

void placeholderTexts() {
    EditorState& state = editorState();
    LoadString(library().instance, 209, state.placeholderWord, sizeof state.placeholderWord);
    state.setPlaceholder = std::string("[,") + state.placeholderWord + "...]";
    state.repeatPlaceholder = std::string("[,") + library().typeNames[3] + "...]";
}

void startEditor(HWND dialog, LPARAM parameter) {
    EditorState& state = editorState();
    if (parameter == 0) {
        EndDialog(dialog, 0);
        return;
    }
    state.helpUsed = 0;
    state.container = LOWORD(parameter);
    state.showTextButton = GetDlgItem(dialog, kShowText);
    placeholderTexts();
    if (modesOffered()) loadListBitmaps();
    createStatusFont(dialog);
    installSubclasses(dialog);
    fillAndArrange(dialog);
    updateEditButtons(dialog);
    if (HIWORD(parameter) != 0) SendDlgItemMessage(dialog, kFormulaText, EM_LIMITTEXT, HIWORD(parameter), 0);
    SendDlgItemMessage(dialog, kFormulaName, EM_LIMITTEXT, kNameLimit, 0);
    SetFocus(GetDlgItem(dialog, kFormulaText));
    state.textView = 0;
    state.valuesWindow = 0;
    if (state.correctionMode != 0) SetTimer(dialog, kCorrectionTimer, kCorrectionDelay, 0);
    state.listAgain = 1;
    if (state.dataItemName[0] != 0 && state.correctionMode == 0 && selectDataItem(dialog, state.dataItemName)) {
        enableControl(dialog, kValues, true);
        PostMessage(dialog, WM_COMMAND, kValues, MAKELPARAM(GetDlgItem(dialog, kValues), BN_CLICKED));
    }
}

void closeEditor(HWND dialog, int16_t result) {
    if (editorState().helpUsed != 0) WinHelp(dialog, "", HELP_QUIT, 0);
    EndDialog(dialog, result);
}

void okCommand(HWND dialog) {
    HEXP result = save(dialog);
    if (result == 0 && editorState().deferredText == 0) return;
    closeEditor(dialog, int16_t(result));
}

// The text of an operator or numeric-pad button, "" for any other control.
std::string fixedText(int16_t id) {
    static const char* const kOperators[] = {" + ", " - ", " * ", " / "};
    if (id >= kPlus && id <= kDivide) return kOperators[id - kPlus];
    if (id == kFifthOperator) {
        const ExpressionContainer* c = editedContainer();
        return c != nullptr && c->concatenationAllowed != 0 ? " || " : " % ";
    }
    if (id >= kDigitZero && id <= kDigitNine) return std::string(1, char('0' + (id - kDigitZero)));
    if (id == kPoint) return ".";
    return {};
}

void editCommand(HWND dialog, uint16_t message) {
    HWND edit = GetDlgItem(dialog, kFormulaText);
    SendMessage(edit, message, 0, 0);
    updateEditButtons(dialog);
    SetFocus(edit);
}

void command(HWND dialog, int16_t id, uint16_t notification) {
    switch (id) {
        case kOk: okCommand(dialog); return;
        case kCancel: closeEditor(dialog, 0); return;
        case kFormulaText:
        case kFormulaName:
            if (notification == EN_CHANGE) applyOkRule(dialog);
            return;
        case kCopy: editCommand(dialog, WM_COPY); return;
        case kCut: editCommand(dialog, WM_CUT); return;
        case kPaste: editCommand(dialog, WM_PASTE); return;
        case kClear: editCommand(dialog, WM_CLEAR); return;
        case kParentheses:
            parenthesizeSelection(dialog);
            enableControl(dialog, kParentheses, false);
            updateEditButtons(dialog);
            return;
        case kDataItems:
        case kFunctions:
        case kFormulas:
            if (notification == LBN_DBLCLK) insertListEntry(dialog, id);
            if (id == kDataItems && notification == LBN_SELCHANGE) dataItemSelected(dialog, 1);
            return;
        case kDelete: deleteExpression(dialog); return;
        case kSelect: selectExpression(dialog); return;
        case kShowText: showText(dialog); return;
        case kValues: valuesCommand(dialog); return;
        case kFormulaMode:
        case kRangeMode:
        case kSetMode: switchMode(dialog, id - kFormulaMode, true); return;
        default: break;
    }
    std::string text = fixedText(id);
    if (!text.empty()) insertAtCaret(dialog, text);
}

bool isSeparator(char ch) { return ch == '/' || ch == '\\'; }

bool helpModuleIsHost() {
    const ExpressionContainer* c = editedContainer();
    if (c == nullptr) return false;
    std::string path(4096, '\0');
    path.resize(size_t(std::max<int16_t>(GetModuleFileName(c->helpModule, path.data(), int16_t(path.size())), 0)));
    size_t separator = path.find_last_of("/\\");
    if (separator == std::string::npos) return false;
    std::string fileName = path.substr(separator + 1);
    std::transform(fileName.begin(), fileName.end(), fileName.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
    return fileName == loadText(kHostFileName);
}

std::string helpFile(bool host) {
    const ExpressionContainer* c = editedContainer();
    if (!host || c == nullptr || c->helpPath[0] == 0) return kHelpFile;
    std::string path = c->helpPath;
    if (isSeparator(path.back())) return path + kHelpFile;
    return path + (path.find('/') != std::string::npos ? "/" : "\\") + kHelpFile;
}

void help(HWND dialog, WPARAM window, LPARAM routine) {
    bool host = helpModuleIsHost();
    std::string keyword;
    uint16_t command = HELP_CONTEXT;
    uintptr_t datum = modesOffered() ? kContextWithModes : kContextWithoutModes;
    int selected = listSelection(dialog, kFunctions);
    if (HWND(window) == GetDlgItem(dialog, kFunctions) && selected >= 0) {
        keyword = listEntryText(GetDlgItem(dialog, kFunctions), selected);
        command = HELP_KEY;
        datum = reinterpret_cast<uintptr_t>(keyword.c_str());
    }
    if (host) {
        WinHelp(dialog, helpFile(true).c_str(), command, datum);
        editorState().helpUsed = 1;
    } else if (routine != 0) {
        reinterpret_cast<W16HELPROC>(routine)(command, datum);
    }
}

void timer(HWND dialog, WPARAM id) {
    if (id != kCorrectionTimer) return;
    KillTimer(dialog, kCorrectionTimer);
    const EditorState& state = editorState();
    showLoadError(dialog, state.correctionText, state.correctionError);
}

void dialogFontSet(HWND dialog, WPARAM font) {
    HDC dc = GetDC(dialog);
    HGDIOBJ previous = SelectObject(dc, HGDIOBJ(font));
    GetTextMetrics(dc, &editorState().dialogFont);
    SelectObject(dc, previous);
    ReleaseDC(dialog, dc);
}

void destroyed(HWND dialog) {
    KillTimer(dialog, kCorrectionTimer);
    releaseGdiObjects();
    editorState().showTextButton = 0;
}

HEXP runEditor(HWND parent, EC ec, HEXP hexp, uint16_t textLimit) {
    EditorState& state = editorState();
    state.current = expressionRecord(ec, hexp) != nullptr ? hexp : 0;
    int16_t result = DialogBoxParam(library().instance, "EXPBILD", parent, &ZEFDLGPROC, MAKELPARAM(ec, textLimit));
    releaseSubclassThunks();
    if (result != -1) return HEXP(result);
    ZEFERROR error{kErrMemLow, 0, 0};
    ZEFERRORDISPLAY(parent, "", &error);
    return 0;
}

}  // namespace

void applyOkRule(HWND dialog) {
    bool both = GetWindowTextLength(GetDlgItem(dialog, kFormulaText)) > 0 &&
                GetWindowTextLength(GetDlgItem(dialog, kFormulaName)) > 0;
    enableControl(dialog, kOk, both);
}

void applyDeleteRule(HWND dialog) {
    const ExpressionContainer* c = editedContainer();
    int index = listSelection(dialog, kFormulas);
    bool enable = editorState().correctionMode == 0 && c != nullptr && c->delPermissionCallback != 0 && index >= 1;
    if (enable) {
        std::string name = listEntryText(GetDlgItem(dialog, kFormulas), index);
        enable = ZEFISNAMEDFORMULAUSED(editorState().container, name.c_str()) == 0;
    }
    enableControl(dialog, kDelete, enable);
}

void setCaption(HWND dialog) {
    const EditorState& state = editorState();
    std::string name;
    if (state.current != 0) {
        name = nameOf(state.current);
    } else if (state.correctionMode != 0) {
        name = state.correctionName != nullptr ? state.correctionName : "";
    } else {
        name = loadText(modeTexts(state.mode).newEntry);
    }
    SetWindowText(dialog, (std::string(library().captions[state.mode]) + " - " + name).c_str());
}

void checkModeButton(HWND dialog) {
    CheckRadioButton(dialog, kFormulaMode, kSetMode, int16_t(kFormulaMode + editorState().mode));
}

int16_t editorMessage(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: startEditor(dialog, lParam); return FALSE;
        case WM_SETFONT: dialogFontSet(dialog, wParam); return FALSE;
        case WM_MEASUREITEM:
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = uint16_t(formulaEntryHeight());
            return FALSE;
        case WM_DRAWITEM: drawFormulaEntry(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return FALSE;
        case WM_COMMAND:
            command(dialog, int16_t(wParam), HIWORD(lParam));
            return wParam == kOk || wParam == kCancel;
        case EXM_NEXTPLACEHOLDER: selectNextPlaceholder(dialog); return FALSE;
        case kHelpMessage: help(dialog, wParam, lParam); return FALSE;
        case WM_TIMER: timer(dialog, wParam); return FALSE;
        case WM_DESTROY: destroyed(dialog); return FALSE;
        default: return FALSE;
    }
}

}  // namespace zef::editor

using namespace zef;
using namespace zef::editor;

extern "C" {

HEXP ZEFBUILDEXPRESSION(HWND parent, EC ec, HEXP hexp, uint16_t textLimit) {
    editorState().mode = kModeFormula;
    editorState().dataItemName[0] = 0;
    return runEditor(parent, ec, hexp, textLimit);
}

HEXP ZEFBUILDEXPRESSIONOFTYPE(HWND parent, EC ec, HEXP hexp, uint16_t textLimit, int16_t type, const char* itemName) {
    EditorState& state = editorState();
    state.mode = type == 1 ? kModeSet : type == 2 ? kModeRange : kModeFormula;
    state.dataItemName[0] = 0;
    if (itemName != nullptr && std::strlen(itemName) < sizeof state.dataItemName) std::strcpy(state.dataItemName, itemName);
    return runEditor(parent, ec, hexp, textLimit);
}

int16_t ZEFDLGPROC(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return skippingOnExhaustion<int16_t>(FALSE, [&] { return editorMessage(dialog, message, wParam, lParam); });
}

}  // extern "C"
