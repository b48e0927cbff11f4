// text_insertion.h - building formula text without typing: insertion at the caret,
// function templates, the placeholders that the next insertion replaces, "(...)" and the
// state of the edit buttons.
#pragma once

#include <string>

#include "common/records.h"

namespace zef::editor {

// Replaces the selection of the formula text by `text`: a selected repeat placeholder
// (and, in Set mode, the set placeholder, which then moves to the end of the text) gets a
// comma before the text. The caret goes behind the text, the OK rule runs and the next
// placeholder step is posted. Returns where the given text starts.
int insertAtCaret(HWND dialog, const std::string& text);

// A function's template, «Name( Word , Word [,Any...] )», and the first parameter word
// in it (start -1 when the template has none).
struct FunctionTemplate {
    std::string text;
    int firstWordStart = -1;
    int firstWordLength = 0;
};
// `descriptors` is the number of parameter descriptors the item record holds; a parameter
// beyond them reads as a zero-filled descriptor would, as a Number.
FunctionTemplate buildFunctionTemplate(const ItemRecord& function, int descriptors);

// EXM_NEXTPLACEHOLDER: with nothing selected, selects the first placeholder of the text.
void selectNextPlaceholder(HWND dialog);
// Button 105: the selection put in parentheses, the caret at the end of the text.
void parenthesizeSelection(HWND dialog);
// Cut, Copy, Clear and "(...)" follow the selection, Paste the clipboard.
void updateEditButtons(HWND dialog);

}  // namespace zef::editor
