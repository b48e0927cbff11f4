// editing_cycle.h - moving the editor's content to and from the container: the save with
// its messages, the save prompt, Select, loading an expression, Delete, the mode switch
// and the template text of a new range or set. Every save and deletion changes the
// container at once.
#pragma once

#include "common/records.h"

namespace zef::editor {

// «Expression AND Expression» in Range mode, «Expression, Expression [,Expression...]» in
// Set mode, with the first placeholder word selected; nothing in Formula mode.
void putTemplateText(HWND dialog);
// Parses the formula text into the container under the name; the saved expression, or 0
// after the error was shown (or, in correction mode, the text kept for a later load).
HEXP save(HWND dialog);
// Command 117: the entry selected in list 114 becomes the current expression.
void selectExpression(HWND dialog);
// The current expression (or a new one) into the formula text and the name.
void loadCurrent(HWND dialog);
// An expression's text and name into the two fields; false when other formulas use its
// name, which then must not change.
bool putExpressionFields(HWND dialog, HEXP hexp);
// Command 116.
void deleteExpression(HWND dialog);
// The option buttons (startNew) and Select (not): the editor moves to another mode.
void switchMode(HWND dialog, int mode, bool startNew);

}  // namespace zef::editor
