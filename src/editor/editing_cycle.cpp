// editing_cycle.cpp - save, save prompt, Select, load, Delete and the mode switch.
//
// What users can rely on: the container is always what they saved. A save or a deletion
// is in the container at once and stays whatever follows (Cancel undoes nothing); an
// answer of No or Cancel anywhere changes nothing in the container; and list 114 always
// names exactly the container's listed expressions.
//
// Refused category of an existing expression. The parse replaces an existing expression
// in place before its category can be known; when the user then refuses the new category,
// the editor parses the old text under the old name into the same expression again, so
// that No leaves the container as it was. Should that fail (the old text no longer parses
// against what the container now holds), the rewritten expression stays and the editor
// treats the save as made, so that it never lists or edits anything other than what the
// container holds.
//
// Name errors. After ERR_NAME or ERR_DUPNAME the error dialog shows the name, and the
// name field, where the fault is, gets the focus with its text selected.
#include "editor/editing_cycle.h"

#include <cstring>
#include <new>

#include "editor/editor_dialog.h"
#include "editor/editor_lists.h"
#include "editor/editor_state.h"
#include "editor/status_line.h"
#include "editor/text_insertion.h"
#include "editor/text_view.h"
#include "editor/values_window.h"
#include "language/error_record.h"
#include "store/container.h"
#include "store/expressions.h"

namespace zef::editor {
namespace {

constexpr uint16_t kConfirmDelete = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;  // 0x124

// What the save read from the edit fields.
struct SaveTexts {
    std::string text;
    std::string name;
    std::string oldName;
    std::string oldText;
};

// What the save reads before it parses: the old name and text, the formula text (in Set
// mode cut at the set placeholder, which is written back) and the name.
SaveTexts readSaveTexts(HWND dialog) {
    EditorState& state = editorState();
    SaveTexts texts;
    if (state.current != 0) {
        texts.oldName = nameOf(state.current);
        texts.oldText = textOf(state.current);
    }
    texts.text = controlText(dialog, kFormulaText);
    if (state.mode == kModeSet) {
        size_t cut = texts.text.find(state.setPlaceholder);
        if (cut != std::string::npos) {
            texts.text.resize(cut);
            SetDlgItemText(dialog, kFormulaText, texts.text.c_str());
        }
    }
    texts.name = controlText(dialog, kFormulaName);
    return texts;
}

// A formula that names one the block reader has still to load is kept for a later load:
// text, a zero byte, name, a zero byte.
bool keepDeferredText(const SaveTexts& texts) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, uint32_t(texts.text.size() + texts.name.size() + 2));
    if (block == 0) return false;
    char* bytes = static_cast<char*>(GlobalLock(block));
    std::memcpy(bytes, texts.text.c_str(), texts.text.size() + 1);
    std::memcpy(bytes + texts.text.size() + 1, texts.name.c_str(), texts.name.size() + 1);
    GlobalUnlock(block);
    if (editorState().deferredText != 0) GlobalFree(editorState().deferredText);
    editorState().deferredText = block;
    return true;
}

bool namesFormulaStillToLoad(const SaveTexts& texts, const ZEFERROR& error) {
    const StoredPairs& pairs = editorState().storedPairs;
    return isStoredName(texts.text.c_str(), pairs.start, pairs.bytes, error, pairs.count);
}

void reportSaveError(HWND dialog, const SaveTexts& texts) {
    ZEFERROR error = errorRecord();
    if (error.code == kErrName || error.code == kErrDupName) {
        error.start = 0;
        error.length = int16_t(texts.name.size());
        ZEFERRORDISPLAY(dialog, texts.name.c_str(), &error);
        HWND name = GetDlgItem(dialog, kFormulaName);
        SetFocus(name);
        selectInEdit(name, 0, int(texts.name.size()));
        return;
    }
    bool deferred = editorState().correctionMode != 0 && error.code == kErrFunc && namesFormulaStillToLoad(texts, error) &&
                    keepDeferredText(texts);
    if (!deferred) ZEFERRORDISPLAY(dialog, texts.text.c_str(), &error);
    HWND edit = GetDlgItem(dialog, kFormulaText);
    selectInEdit(edit, error.start, error.start + error.length);
    SetFocus(edit);
}

// With the modes offered, a saved expression whose category is not the mode's is kept
// only when the user says so.
bool categoryAccepted(HWND dialog, HEXP saved) {
    int mode = editorState().mode;
    int category = categoryOf(saved);
    if (!modesOffered() || category == mode) return true;
    uint16_t question = uint16_t(220 + 2 * mode + (category > mode ? category - 1 : category));
    std::string caption = std::string(library().captions[mode]) + loadText(226);
    return MessageBox(dialog, loadText(question).c_str(), caption.c_str(), MB_YESNO | MB_ICONSTOP) == IDYES;
}

// Undoes a save whose category the user refused; false when the container keeps it.
bool undoSave(HEXP saved, const SaveTexts& texts) {
    EC ec = editorState().container;
    if (editorState().current == 0) return ZEFDESTROYEXP(ec, saved) != 0;
    int16_t type = 0;
    return ZEFPARSEFORMULA(ec, saved, texts.oldText.c_str(), texts.oldName.c_str(), nullptr, &type) != 0;
}

// List 114 after a save: a new expression is appended, a renamed one keeps its place, and
// an expression that the list hides (a simple one with a generated name) is not shown.
void updateListAfterSave(HWND dialog, HEXP saved, const SaveTexts& texts) {
    HWND list = GetDlgItem(dialog, kFormulas);
    bool isNew = editorState().current == 0;
    int oldIndex = isNew ? -1 : findEntry(list, texts.oldName, LB_FINDSTRINGEXACT);
    bool listed = isListed(saved);
    std::string name = nameOf(saved);
    if (oldIndex < 0 && !listed) return;
    if (oldIndex >= 0 && listed && name == texts.oldName) return;
    int selection = listSelection(dialog, kFormulas);
    if (oldIndex >= 0) SendMessage(list, LB_DELETESTRING, WPARAM(oldIndex), 0);
    if (listed) {
        int index = oldIndex >= 0 ? oldIndex : isNew ? -1 : listPosition(saved);
        int at = int16_t(SendMessage(list, LB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(name.c_str())));
        if (oldIndex < 0 && selection >= at) ++selection;
    } else if (selection == oldIndex) {
        selection = -1;
    } else if (selection > oldIndex) {
        --selection;
    }
    SendMessage(list, LB_SETCURSEL, WPARAM(selection), 0);
    KITLISTBOXCHANGED(list);
}

HEXP saveTexts(HWND dialog, const SaveTexts& texts) {
    EditorState& state = editorState();
    int16_t type = 0;
    HEXP saved = ZEFPARSEFORMULA(state.container, state.current, texts.text.c_str(), texts.name.c_str(), nullptr, &type);
    if (saved == 0) {
        reportSaveError(dialog, texts);
        return 0;
    }
    if (!categoryAccepted(dialog, saved) && undoSave(saved, texts)) return 0;
    updateListAfterSave(dialog, saved, texts);
    return saved;
}

// The save prompt: true when the action that asked may go on.
bool savePrompt(HWND dialog) {
    if (!isModified(dialog, kFormulaText) && !isModified(dialog, kFormulaName)) return true;
    std::string caption = loadText(modeTexts(editorState().mode).saveCaption);
    switch (MessageBox(dialog, loadText(202).c_str(), caption.c_str(), MB_YESNOCANCEL)) {
        case IDYES: return save(dialog) != 0;
        case IDNO: return true;
        default: return false;
    }
}

}  // namespace

void putTemplateText(HWND dialog) {
    const EditorState& state = editorState();
    if (state.mode != kModeFormula) {
        std::string word = state.placeholderWord;
        std::string text = state.mode == kModeRange ? word + " AND " + word : word + ", " + word + " " + state.setPlaceholder;
        SetDlgItemText(dialog, kFormulaText, text.c_str());
        selectInEdit(GetDlgItem(dialog, kFormulaText), 0, int(word.size()));
    }
    updateEditButtons(dialog);
}

HEXP save(HWND dialog) {
    if (GetWindowTextLength(GetDlgItem(dialog, kFormulaText)) <= 0) return 0;
    SaveTexts texts;
    try {
        texts = readSaveTexts(dialog);
    } catch (const std::bad_alloc&) {
        ZEFERROR error{kErrMemory, 0, 0};
        ZEFERRORDISPLAY(dialog, "", &error);
        return 0;
    }
    return saveTexts(dialog, texts);
}

void selectExpression(HWND dialog) {
    EditorState& state = editorState();
    if (listSelection(dialog, kFormulas) < 0 || !savePrompt(dialog)) return;
    int index = listSelection(dialog, kFormulas);
    if (index < 0) return;
    if (index == 0) {
        state.current = 0;
    } else {
        std::string name = listEntryText(GetDlgItem(dialog, kFormulas), index);
        state.current = ZEFHEXPFROMNAME(state.container, name.c_str());
        if (state.current != 0) switchMode(dialog, categoryOf(state.current), false);
    }
    loadCurrent(dialog);
    if (index == 0) putTemplateText(dialog);
    setModified(dialog, kFormulaText, false);
    setModified(dialog, kFormulaName, false);
    SetFocus(GetDlgItem(dialog, kFormulaText));
}

bool putExpressionFields(HWND dialog, HEXP hexp) {
    SetDlgItemText(dialog, kFormulaText, textOf(hexp).c_str());
    std::string name = nameOf(hexp);
    if (name.empty()) return true;
    SetDlgItemText(dialog, kFormulaName, name.c_str());
    return ZEFISNAMEDFORMULAUSED(editorState().container, name.c_str()) == 0;
}

void loadCurrent(HWND dialog) {
    EditorState& state = editorState();
    bool nameFree = true;
    if (state.current != 0) {
        nameFree = putExpressionFields(dialog, state.current);
        showInTextView(state.current, nullptr);
    } else {
        SetDlgItemText(dialog, kFormulaText, "");
        SetDlgItemText(dialog, kFormulaName, generateName(state.container, state.mode));
    }
    enableControl(dialog, kFormulaName, nameFree);
    enableControl(dialog, kNameLabel, nameFree);
    dataItemSelected(dialog, 0);
    setModified(dialog, kFormulaText, false);
    setModified(dialog, kFormulaName, false);
    setCaption(dialog);
    updateEditButtons(dialog);
}

void deleteExpression(HWND dialog) {
    EditorState& state = editorState();
    const ExpressionContainer* c = editedContainer();
    int index = listSelection(dialog, kFormulas);
    if (index < 1 || c == nullptr || c->delPermissionCallback == 0) return;
    HWND list = GetDlgItem(dialog, kFormulas);
    HEXP doomed = ZEFHEXPFROMNAME(state.container, listEntryText(list, index).c_str());
    if (doomed == 0) return;
    const ModeTexts& texts = modeTexts(categoryOf(doomed));
    std::string caption = loadText(texts.deleteCaption);
    if (procOf<ZEFDELPERMPROC>(c->delPermissionCallback)(state.container, doomed, dialog) == 0) {
        MessageBox(dialog, loadText(205).c_str(), caption.c_str(), MB_OK);
        return;
    }
    std::string question = loadText(204) + loadText(texts.noun);
    if (MessageBox(dialog, question.c_str(), caption.c_str(), kConfirmDelete) != IDYES) return;
    if (ZEFDESTROYEXP(state.container, doomed) == 0) return;
    SendMessage(list, LB_DELETESTRING, WPARAM(index), 0);
    KITLISTBOXCHANGED(list);
    SendMessage(list, LB_SETCURSEL, WPARAM(-1), 0);
    for (int16_t id : {kDelete, kSelect, kShowText}) enableControl(dialog, id, false);
    if (doomed == state.current) {
        state.current = 0;
        loadCurrent(dialog);
    }
    showInTextView(0, nullptr);
}

void switchMode(HWND dialog, int mode, bool startNew) {
    EditorState& state = editorState();
    if (mode == state.mode) {
        checkModeButton(dialog);
        return;
    }
    if (startNew && !savePrompt(dialog)) {
        checkModeButton(dialog);
        return;
    }
    state.mode = int16_t(mode);
    checkModeButton(dialog);
    HWND list = GetDlgItem(dialog, kFormulas);
    int selection = listSelection(dialog, kFormulas);
    SendMessage(list, LB_DELETESTRING, 0, 0);
    SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(loadText(modeTexts(mode).newEntry).c_str()));
    SendMessage(list, LB_SETCURSEL, WPARAM(selection), 0);
    setCaption(dialog);
    setStatusLine(dialog);
    if (!startNew) return;
    state.current = 0;
    loadCurrent(dialog);
    putTemplateText(dialog);
    setModified(dialog, kFormulaText, false);
    setModified(dialog, kFormulaName, false);
    SetFocus(GetDlgItem(dialog, kFormulaText));
}

}  // namespace zef::editor
