// text_insertion.cpp - insertion at the caret of the formula text, function templates,
// the next-placeholder step, "(...)" and the edit buttons.
//
// Texts are read and built whole, whatever their length: the text limit of the formula
// text bounds typing only.
#include "editor/text_insertion.h"

#include <algorithm>
#include <cstring>

#include "editor/editor_state.h"
#include "outside/kitlib/kitlib.h"

namespace zef::editor {
namespace {

// Square brackets are not in this set, so a word that touches one is not recognised as a
// placeholder. The spaces that buildFunctionTemplate writes around its parameter words keep them
// findable.
constexpr char kTokenDelimiters[] = " \t\r()*+-/|,";
constexpr int kPlaceholderSpan = 40;  // only a shorter selection can be a placeholder

// The parameter word of a DataType, as function templates write it.
const char* parameterWord(int16_t dataType) {
    const auto& names = library().typeNames;  // Number, DateTime, String, Any, Keyword
    switch (dataType) {
        case kNumber: return names[0];
        case kDateTime: return names[1];
        case kString: return names[2];
        case kAny:
        case kAnyStar: return names[3];
        default: return names[4];
    }
}

int16_t descriptorType(const ItemRecord& function, int descriptors, int index) {
    // An index past the descriptors must not reach params, because the record holds no entry
    // there.
    if (index < 0 || index >= descriptors) return kNumber;
    return function.params[index].dataType;
}

bool isPlaceholderToken(const std::string& token) {
    if (editorState().mode != kModeFormula && kit::textEqual(token.c_str(), editorState().placeholderWord)) return true;
    for (const auto& name : library().typeNames) {
        if (kit::textEqual(token.c_str(), name)) return true;
    }
    return false;
}

// The first token of the text that is a placeholder word: start and length, or start -1.
Selection findPlaceholderToken(const std::string& text) {
    size_t position = 0;
    while (position < text.size()) {
        size_t start = text.find_first_not_of(kTokenDelimiters, position);
        if (start == std::string::npos) break;
        size_t end = std::min(text.find_first_of(kTokenDelimiters, start), text.size());
        // The pair is the start and the exclusive end, as selectInEdit takes it: in "Sum( Number
        // )" the token at 0 to 3 fails, then Number gives {5, 11}.
        if (isPlaceholderToken(text.substr(start, end - start))) return {int(start), int(end)};
        position = end;
    }
    return {-1, -1};
}

// A single-word placeholder wins over the set and repeat placeholders even when it stands later in
// the text. Those two are searched as plain substrings, so delimiters inside them do not matter.
Selection findPlaceholder(const std::string& text) {
    Selection token = findPlaceholderToken(text);
    if (token.start >= 0) return token;
    for (const std::string* placeholder : {&editorState().setPlaceholder, &editorState().repeatPlaceholder}) {
        if (placeholder == &editorState().setPlaceholder && editorState().mode != kModeSet) continue;
        size_t at = text.find(*placeholder);
        if (at != std::string::npos) return {int(at), int(at + placeholder->size())};
    }
    return {-1, -1};
}

// The formula text and its selection, the selection kept inside the text.
struct SelectedText {
    std::string text;
    size_t start, end;
};
SelectedText selectedFormulaText(HWND dialog) {
    SelectedText selected{controlText(dialog, kFormulaText), 0, 0};
    Selection selection = editSelection(GetDlgItem(dialog, kFormulaText));
    selected.start = std::min<size_t>(size_t(selection.start), selected.text.size());
    // Start is limited first, which gives std::clamp a valid range and keeps end minus start from
    // wrapping: 12 to 15 in a text of 10 characters becomes 10 to 10.
    selected.end = std::clamp<size_t>(size_t(selection.end), selected.start, selected.text.size());
    return selected;
}

// The change notification is sent, so the dialog has handled it, with the modified flag already
// set, before this returns. The placeholder step is posted and runs later from the message queue;
// a caller that selects something in the meantime keeps its selection, because
// selectNextPlaceholder searches only when nothing is selected.
void notifyFormulaChanged(HWND dialog, HWND edit) {
    SetFocus(edit);
    setModified(dialog, kFormulaText, true);
    SendMessage(dialog, WM_COMMAND, kFormulaText, MAKELPARAM(edit, EN_CHANGE));
    PostMessage(dialog, EXM_NEXTPLACEHOLDER, 0, 0);
}

}  // namespace

int insertAtCaret(HWND dialog, const std::string& text) {
    HWND edit = GetDlgItem(dialog, kFormulaText);
    auto [old, s, e] = selectedFormulaText(dialog);
    bool comma = false;
    bool movePlaceholder = false;
    // An empty selection, or one of 40 characters or more, is replaced as ordinary text without a
    // comma.
    if (e - s > 0 && e - s < size_t(kPlaceholderSpan)) {
        std::string selected = old.substr(s, e - s);
        if (kit::textEqual(selected.c_str(), editorState().repeatPlaceholder.c_str())) {
            comma = true;
        } else if (editorState().mode == kModeSet && kit::textEqual(selected.c_str(), editorState().setPlaceholder.c_str())) {
            comma = movePlaceholder = true;
        }
    }
    // With a set placeholder "<x>" selected in "1 <x>", s is 2 and e is 5; inserting "2" gives "1
    // ,2 <x>", returns 3 and leaves the caret at 4. A repeat placeholder gets the comma too but is
    // not added again.
    std::string updated = old.substr(0, s);
    if (comma) updated += ',';
    updated += text;
    updated.append(old, e, std::string::npos);
    if (movePlaceholder) updated += " " + editorState().setPlaceholder;
    SetWindowText(edit, updated.c_str());
    int start = int(s) + (comma ? 1 : 0);
    int caret = start + int(text.size());
    selectInEdit(edit, caret, caret);
    notifyFormulaChanged(dialog, edit);
    return start;
}

// Parameters from index f on are bracketed as optional. With p = 3, f = 1, o = 2 and Number
// throughout, the result is "Name( Number [, Number [, Number ]])". A negative p gives a template
// without parentheses.
FunctionTemplate buildFunctionTemplate(const ItemRecord& function, int descriptors) {
    const int p = function.paramCount;
    const int f = function.third;
    const int o = function.fourth;
    FunctionTemplate result;
    std::string& t = result.text;
    t = function.displayName;
    if (p >= 0) t += '(';
    if (function.fifth & 0x10) t += "DISTINCT ";
    if (f == 0 && o > 0) t += '[';
    const int n = std::max(f + o, p);
    for (int i = 0; i < n; ++i) {
        // Positions beyond p have no descriptor of their own and repeat the type of descriptor f.
        const char* word = parameterWord(descriptorType(function, descriptors, i < p ? i : f));
        t += ' ';
        if (result.firstWordStart < 0) {
            result.firstWordStart = int(t.size());
            result.firstWordLength = int(std::strlen(word));
        }
        t += word;
        t += ' ';
        if (i < n - 1) {
            // One bracket opens before each comma from parameter f on, and the o closing brackets
            // below match them as long as p is not above f + o.
            if (o > 0 && f > 0 && i >= f - 1) t += '[';
            t += ',';
        }
    }
    // For p = 2 and f = 1 this adds "[,Any...] " after the two words. The last Any runs into
    // "...]", so the placeholder search does not stop at it.
    if (f > 0 && o == 0) {
        t += '[';
        for (int i = 0; i < p - f; ++i) t += std::string(",") + library().typeNames[3];
        t += "...] ";
    } else if (f > 0 && o > 0) {
        t.append(size_t(o), ']');
    } else if (f == 0 && o > 0) {
        t += "] ";
    }
    if (p >= 0) t += ')';
    return result;
}

// The search starts at the beginning of the text, not at the caret. When nothing is found the
// caret stays, and the buttons are updated in either case.
void selectNextPlaceholder(HWND dialog) {
    HWND edit = GetDlgItem(dialog, kFormulaText);
    Selection selection = editSelection(edit);
    if (selection.start == selection.end) {
        Selection found = findPlaceholder(controlText(dialog, kFormulaText));
        if (found.start >= 0) selectInEdit(edit, found.start, found.end);
    }
    updateEditButtons(dialog);
}

void parenthesizeSelection(HWND dialog) {
    HWND edit = GetDlgItem(dialog, kFormulaText);
    auto [old, s, e] = selectedFormulaText(dialog);
    std::string updated = old.substr(0, s) + "(" + old.substr(s, e - s) + ")" + old.substr(e);
    SetWindowText(edit, updated.c_str());
    // SetWindowText loses the old selection, so the caret has to be placed after it.
    selectInEdit(edit, int(updated.size()), int(updated.size()));
    SetFocus(edit);
    setModified(dialog, kFormulaText, true);
}

void updateEditButtons(HWND dialog) {
    Selection selection = editSelection(GetDlgItem(dialog, kFormulaText));
    bool selected = selection.start != selection.end;
    for (int16_t id : {kCut, kCopy, kClear, kParentheses}) enableControl(dialog, id, selected);
    enableControl(dialog, kPaste, IsClipboardFormatAvailable(CF_TEXT) != 0);
}

}  // namespace zef::editor
