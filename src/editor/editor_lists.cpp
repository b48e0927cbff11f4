// editor_lists.cpp - filling and drawing the editor's lists, inserting their entries
// into the formula text, and the labels that follow the formulas list.
//
// Ordinal 104 of the tools library (KITLISTBOXCHANGED) is called whenever a list's
// entries have changed: it redraws the list and fits its scroll range to its entries.
#include "editor/editor_lists.h"

#include "common/growable_array.h"
#include "editor/editor_state.h"
#include "editor/text_insertion.h"
#include "store/expressions.h"
#include "store/items.h"

namespace zef::editor {
namespace {

// Fills the editor's three list boxes from the edited container, draws the rows of the formulas
// list and turns a chosen row into text at the caret. A row carries nothing but its text: drawing,
// inserting and labelling read that text back and look the name up again. Row 0 of the formulas
// list stands for a new expression, so code that maps a row to an expression treats index 0 apart.
// isListed decides both which rows fillFormulas adds and which ones listPosition counts, so the
// two agree. The container in the editor state must be set before these routines run.
constexpr int16_t kKeywordTypeLimit = 255;  // keyword items of higher types are keyword classes

// Adds the display name of every item of a list, in container order, that passes `take`.
template <typename Take>
void addItemNames(HWND list, const ExpressionContainer& c, LocalHandle items, Take take) {
    int n = array::count(c.itemStore, items);
    for (int i = 0; i < n; ++i) {
        const ItemRecord* item = itemAt(c.itemStore, array::handleAt(c.itemStore, items, i));
        // Skipped items leave no gap, so a row's index can differ from the item's index in the
        // container's list.
        if (item == nullptr || !take(*item)) continue;
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item->displayName));
    }
}

void fillFormulas(HWND list) {
    EC ec = editorState().container;
    // Index -1 appends at the end and, unlike LB_ADDSTRING, never sorts. That keeps the new-entry
    // text at row 0 and the expressions in ordinal order, which listPosition counts on.
    SendMessage(list, LB_INSERTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(loadText(modeTexts(editorState().mode).newEntry).c_str()));
    int16_t count = ZEFGETEXPRESSIONCOUNT(ec);
    for (int16_t ordinal = 0; ordinal < count; ++ordinal) {
        HEXP hexp = ZEFHEXPFROMORDINAL(ec, ordinal);
        if (!isListed(hexp)) continue;
        SendMessage(list, LB_INSERTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(nameOf(hexp).c_str()));
    }
    KITLISTBOXCHANGED(list);
}

// Row 0 has no expression behind it and takes the bitmap of the current mode. For the other rows
// categoryOf gives the category, falling back to formula when the name finds no expression.
HBITMAP entryBitmap(HWND list, int index) {
    int category = editorState().mode;
    if (index != 0) category = categoryOf(ZEFHEXPFROMNAME(editorState().container, listEntryText(list, index).c_str()));
    return editorState().listBitmaps[category];
}

void drawBitmap(const DRAWITEMSTRUCT& item, HBITMAP bitmap) {
    const EditorState& state = editorState();
    HDC memory = CreateCompatibleDC(item.hDC);
    // With the same mapping mode in both contexts, the size that DPtoLP converts from pixels holds
    // for source and target alike.
    SetMapMode(memory, GetMapMode(item.hDC));
    HGDIOBJ previous = SelectObject(memory, bitmap);
    POINT size{state.bitmapWidth, state.bitmapHeight};
    DPtoLP(item.hDC, &size, 1);
    // Centres the bitmap in the row, an odd gap being rounded up above it: with a row height of 16
    // and a bitmap height of 11, (16 - 11 + 1) / 2 puts it 3 below the top and leaves 2 under it.
    int y = item.rcItem.top + (formulaEntryHeight() - state.bitmapHeight + 1) / 2;
    BitBlt(item.hDC, item.rcItem.left, int16_t(y), size.x, size.y, memory, 0, 0, SRCCOPY);
    // The bitmap belongs to the editor state and is used again for other rows. It must leave the
    // memory context before that is deleted, since a bitmap can be selected into one context at a
    // time.
    SelectObject(memory, previous);
    DeleteDC(memory);
}

// The descriptor count is written only when the function is found, so the caller has to give it a
// starting value.
const ItemRecord* functionNamed(const std::string& name, int& descriptors) {
    const ExpressionContainer* c = editedContainer();
    if (c == nullptr) return nullptr;
    LocalHandle handle = findItem(c->itemStore, c->functionList, name.c_str());
    const ItemRecord* item = itemAt(c->itemStore, handle);
    if (item != nullptr) descriptors = int(storedParamCount(c->itemStore, handle));
    return item;
}

void insertFunction(HWND dialog, const std::string& name) {
    int descriptors = 0;
    const ItemRecord* function = functionNamed(name, descriptors);
    // A name that is not in the container's function list goes in as plain text, without a
    // template.
    if (function == nullptr) {
        insertAtCaret(dialog, name);
        return;
    }
    FunctionTemplate made = buildFunctionTemplate(*function, descriptors);
    int start = insertAtCaret(dialog, made.text);
    // Selects the first placeholder so that typing replaces it. If the template went in at 10 and
    // its first word starts at 4 with length 6, the selection runs from 14 to 20. A function
    // without parameters, or a template without such a word, keeps the caret where the insertion
    // left it.
    if (function->paramCount > 0 && made.firstWordStart >= 0) {
        int word = start + made.firstWordStart;
        selectInEdit(GetDlgItem(dialog, kFormulaText), word, word + made.firstWordLength);
    }
}

void insertFormula(HWND dialog, const std::string& name) {
    HEXP hexp = ZEFHEXPFROMNAME(editorState().container, name.c_str());
    // Nothing is inserted for an unknown name, for a range or a set, or for the expression being
    // edited, which would then refer to itself.
    if (hexp == 0 || hexp == editorState().current || categoryOf(hexp) != kCategoryFormula) return;
    insertAtCaret(dialog, name + "()");
}

}  // namespace

// Data items and keywords share one list, the data items being added first. Without a container
// the first two lists stay empty, but the formulas list still gets its row 0. No list is emptied
// beforehand, so a second call would add the entries again.
void fillLists(HWND dialog) {
    const ExpressionContainer* c = editedContainer();
    HWND dataItems = GetDlgItem(dialog, kDataItems);
    HWND functions = GetDlgItem(dialog, kFunctions);
    if (c != nullptr) {
        addItemNames(dataItems, *c, c->dataItemList, [](const ItemRecord&) { return true; });
        KITLISTBOXCHANGED(dataItems);
        addItemNames(dataItems, *c, c->keywordList,
                     [](const ItemRecord& item) { return item.dataType < kKeywordTypeLimit; });
        KITLISTBOXCHANGED(dataItems);
        addItemNames(functions, *c, c->functionList, [](const ItemRecord&) { return true; });
        KITLISTBOXCHANGED(functions);
    }
    fillFormulas(GetDlgItem(dialog, kFormulas));
}

bool isListed(HEXP hexp) {
    EC ec = editorState().container;
    const ExpressionContainer* c = editedContainer();
    if (c == nullptr || ZEFGETEXPRESSIONNAMELENGTH(ec, hexp) == 0) return false;
    bool simple = ZEFISEXPRESSIONSIMPLE(ec, hexp) || ZEFISEXPRESSIONSIMPLEINPUT(ec, hexp);
    // Three things must meet to hide an expression: the container does not ask for simple ones,
    // the expression is simple, and its name was generated. A simple expression with a name of the
    // user's own is therefore listed.
    bool hidden = (c->creationFlags & ZEF_FLAG_SHOWSIMPLE) == 0 && simple && ZEFISEXPNAMEGENERATED(ec, hexp);
    return !hidden;
}

int listPosition(HEXP hexp) {
    EC ec = editorState().container;
    // Counting starts at 1 because row 0 is the new-entry text. With A listed, B hidden and C
    // listed, C gets 2: A raises the position and B does not. A handle that is never met yields
    // the index just past the last row.
    int position = 1;
    int16_t count = ZEFGETEXPRESSIONCOUNT(ec);
    for (int16_t ordinal = 0; ordinal < count; ++ordinal) {
        HEXP other = ZEFHEXPFROMORDINAL(ec, ordinal);
        if (other == hexp) break;
        if (isListed(other)) ++position;
    }
    return position;
}

int findEntry(HWND list, const std::string& name, uint16_t find) {
    int first = -1;
    int at = -1;
    for (;;) {
        // The list box searches from the row after `at` and wraps round at the end, so meeting the
        // first hit again means that no match is left. With rows "sum" and "Sum", a search for
        // "Sum" rejects row 0 and returns row 1; a search for "SUM" hits 0, 1 and 0 again and
        // returns -1.
        at = int16_t(SendMessage(list, find, WPARAM(at), reinterpret_cast<LPARAM>(name.c_str())));
        if (at < 0 || at == first) return -1;
        if (first < 0) first = at;
        if (listEntryText(list, at) == name) return at;
    }
}

// InvertRect and DrawFocusRect are toggles: drawing either twice removes it. The conditions below
// therefore apply each at most once per message, whatever mix of actions arrives.
void drawFormulaEntry(const DRAWITEMSTRUCT& item) {
    const EditorState& state = editorState();
    const bool modes = modesOffered();
    const int index = int16_t(item.itemID);
    RECT textRect = item.rcItem;
    // The text starts one average character width right of the bitmap: left 0, bitmap 16 and
    // character 7 give 23. The highlight inverts this narrower rectangle, so the bitmap keeps its
    // colours.
    if (modes) textRect.left = int16_t(textRect.left + state.bitmapWidth + state.dialogFont.tmAveCharWidth);
    const bool entire = item.itemAction & ODA_DRAWENTIRE;
    if (entire && index != -1) {
        std::string text = listEntryText(item.hwndItem, index);
        if (modes) drawBitmap(item, entryBitmap(item.hwndItem, index));
        DrawText(item.hDC, text.c_str(), int16_t(text.size()), &textRect, DT_SINGLELINE | DT_VCENTER);
        // A full redraw that carries no selection action has to restore the highlight here. When
        // ODA_SELECT is set as well, the test further down does it instead.
        if ((item.itemState & ODS_SELECTED) && !(item.itemAction & ODA_SELECT)) InvertRect(item.hDC, &textRect);
        if ((item.itemState & ODS_FOCUS) && !(item.itemAction & ODA_FOCUS)) DrawFocusRect(item.hDC, &item.rcItem);
    }
    // Without a full redraw the selection has just changed, and inverting turns the highlight on
    // or off as needed. After a full redraw the row is plain, so it is inverted only if selected.
    if ((item.itemAction & ODA_SELECT) && (!entire || (item.itemState & ODS_SELECTED))) {
        InvertRect(item.hDC, &textRect);
    }
    if ((item.itemAction & ODA_FOCUS) && (!entire || (item.itemState & ODS_FOCUS))) {
        DrawFocusRect(item.hDC, &item.rcItem);
    }
}

void insertListEntry(HWND dialog, int16_t listId) {
    HWND list = GetDlgItem(dialog, listId);
    int index = listSelection(dialog, listId);
    // Row 0 is refused for the formulas list alone; in the other two lists it is an ordinary
    // entry.
    if (index < 0 || (listId == kFormulas && index == 0)) return;
    std::string text = listEntryText(list, index);
    switch (listId) {
        case kDataItems: insertAtCaret(dialog, text); break;
        case kFormulas: insertFormula(dialog, text); break;
        case kFunctions: insertFunction(dialog, text); break;
        default: break;
    }
}

bool selectDataItem(HWND dialog, const char* name) {
    HWND list = GetDlgItem(dialog, kDataItems);
    // The prefix search also hits longer names, but findEntry accepts only a row whose whole text
    // is equal.
    int index = findEntry(list, name, LB_FINDSTRING);
    if (index < 0) return false;
    SendMessage(list, LB_SETCURSEL, WPARAM(index), 0);
    SendMessage(list, LB_SETTOPINDEX, WPARAM(index), 0);
    return true;
}

void setSelectLabels(HWND dialog) {
    if (!modesOffered()) return;
    int index = listSelection(dialog, kFormulas);
    if (index < 0) return;
    // The new-entry row takes its labels from the current mode, the other rows from the category
    // of their expression.
    int category = editorState().mode;
    if (index > 0) {
        std::string name = listEntryText(GetDlgItem(dialog, kFormulas), index);
        category = categoryOf(ZEFHEXPFROMNAME(editorState().container, name.c_str()));
    }
    SetDlgItemText(dialog, kSelect, loadText(modeTexts(category).selectLabel, 40).c_str());
    SetDlgItemText(dialog, kShowText, loadText(modeTexts(category).showLabel, 40).c_str());
}

}  // namespace zef::editor
