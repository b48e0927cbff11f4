// editor_state.h - the Formula Editor's one process-wide state record, its control ids,
// private messages and the texts of its three modes.
//
// Only one editor is open at a time: every routine of the editor, its lists, its
// subclassed controls and its two small windows reads and writes this record.
#pragma once

#include <cstdint>
#include <new>
#include <string>

#include "common/library.h"
#include "persistence/load_fix.h"

namespace zef::editor {

// Controls of EXPBILD.
enum ControlId : int16_t {
    kOk = 1,
    kCancel = 2,
    kFormulaText = 100,
    kFormulaName = 101,
    kCopy = 102,
    kCut = 103,
    kPaste = 104,
    kParentheses = 105,
    kDataItems = 106,
    kFunctions = 107,
    kPlus = 108,
    kMinus = 109,
    kTimes = 110,
    kDivide = 111,
    kFifthOperator = 112,
    kOperatorsBox = 113,
    kFormulas = 114,
    kNameLabel = 115,
    kDelete = 116,
    kSelect = 117,
    kShowText = 118,
    kDigitZero = 120,
    kDigitNine = 129,
    kPoint = 130,
    kClear = 131,
    kApplyChanges = 132,
    kValues = 133,
    kFormulaMode = 134,
    kRangeMode = 135,
    kSetMode = 136,
    kFormulasLabel = 137,
    kModeLabel = 138,
    kStatusLine = 139,
};

// Private messages, posted or sent within the library only.
constexpr uint16_t EXM_SHOWTEXT = WM_USER + 100;
constexpr uint16_t EXM_SETITEM = WM_USER + 101;
constexpr uint16_t EXM_NEXTPLACEHOLDER = WM_USER + 102;
// The help request of the tools library's dialog class.
constexpr uint16_t kHelpMessage = 0x83FF;

// Editing modes; the codes are the expression categories.
enum Mode : int16_t { kModeFormula = 0, kModeRange = 1, kModeSet = 2 };

// The string ids that depend on the mode (or, for an expression, on its category).
struct ModeTexts {
    uint16_t newEntry;     // entry 0 of list 114 and the caption of a new expression
    uint16_t status;       // the status line
    uint16_t saveCaption;  // the save prompt
    uint16_t textCaption;  // the "Formula Text" window
    uint16_t selectLabel;  // button 117
    uint16_t showLabel;    // button 118
    uint16_t deleteCaption;
    uint16_t noun;         // the delete confirmation
};
const ModeTexts& modeTexts(int mode);

// The five subclassed controls of the editor, each with the procedure it replaced.
enum Subclass { kEditSub, kStatusSub, kFormsSub, kVarsSub, kFuncsSub, kSubclassCount };
struct SubclassEntry {
    FARPROC thunk = 0;
    FARPROC replaced = 0;
};

struct EditorState {
    HEXP current = 0;               // shown in the edit fields; 0 for a new expression
    int16_t mode = kModeFormula;
    EC container = 0;
    HWND textView = 0;              // the "Formula Text" window, or 0
    HWND valuesWindow = 0;          // the "Values" window, or 0
    HWND showTextButton = 0;        // control 118 while the dialog lives
    int16_t helpUsed = 0;           // the editor called the system help itself
    HBITMAP listBitmaps[3] = {};    // FORMULAL, RANGEL, SETL, or 0
    int16_t bitmapWidth = 0, bitmapHeight = 0;
    HFONT statusFont = 0;
    TEXTMETRIC dialogFont = {};
    char placeholderWord[129] = {};
    std::string setPlaceholder;     // "[,Expression...]"
    std::string repeatPlaceholder;  // "[,Any...]"
    char dataItemName[129] = {};
    int16_t listAgain = 1;
    // Correction mode: the block reader has the editor correct a stored formula.
    int16_t correctionMode = 0;
    const char* correctionText = nullptr;
    const char* correctionName = nullptr;
    ZEFERROR correctionError = {};
    StoredPairs storedPairs;        // the block's formulas, for the stored-name test
    HGLOBAL deferredText = 0;       // text, 0, name, 0 of a formula kept for a later load
    SubclassEntry subclasses[kSubclassCount];
    // The two small windows' own instance thunks and the text view's subclass.
    FARPROC textViewThunk = 0, viewEditThunk = 0, viewEditReplaced = 0;
    FARPROC valuesThunk = 0;
    std::string valuesCaption;      // the "Values" window's own caption, "Values"
    int16_t valuesItemType = -1;    // DataType of the data item whose values are listed
};

EditorState& editorState();

ExpressionContainer* editedContainer();

// The entry height of the owner-drawn formulas list: the dialog font's height and its
// external leading.
int formulaEntryHeight();

// The three modes are offered when the container has a list-values callback and the
// editor is not correcting a stored formula.
bool modesOffered();

// The expression's category (0 formula, 1 range, 2 set); a formula for no expression.
int categoryOf(HEXP hexp);

// The name and the source text of an expression of the edited container ("" for none).
std::string nameOf(HEXP hexp);
std::string textOf(HEXP hexp);

// The library's string `id`, at most `room` characters.
std::string loadText(uint16_t id, int room = 255);

// A window's whole text, and a control's.
std::string windowText(HWND window);
std::string controlText(HWND dialog, int16_t id);
// The text of a list box entry ("" for an index that names none).
std::string listEntryText(HWND list, int index);
int listSelection(HWND dialog, int16_t id);
// The selection of an edit control, start and end.
struct Selection {
    int start = 0, end = 0;
};
Selection editSelection(HWND edit);
void selectInEdit(HWND edit, int start, int end);
bool isModified(HWND dialog, int16_t id);
void setModified(HWND dialog, int16_t id, bool modified);
void enableControl(HWND dialog, int16_t id, bool enable);

// Runs the work of one message. Memory that cannot be had while it runs (a text to read or
// to build) skips the rest of that work without a message, and the message is answered
// with `fallback`.
template <typename Result, typename Work>
Result skippingOnExhaustion(Result fallback, Work work) noexcept {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return fallback;
    }
}

// A modeless window of the editor made from a template, with the instance thunk of its
// procedure, which the window releases when it goes; 0 (and no thunk) when it cannot be
// made.
HWND openOwnedWindow(HWND owner, const char* templateName, DLGPROC procedure, FARPROC& thunk);
void releaseThunk(FARPROC& thunk);

// A text field that can be read and scrolled but not changed (the error dialog's formula
// text, the "Formula Text" window): keys, characters and the left mouse button do not
// reach the edit control, except the key-down of Return; the rest goes to `replaced`.
LRESULT readOnlyText(FARPROC replaced, HWND edit, uint16_t message, WPARAM wParam, LPARAM lParam);

}  // namespace zef::editor
