// values_window.h - the "Values" window (template LISTVALUES, ZEFLISTVALUESDLGPROC): the
// values of the data item selected in the editor, listed by the host's list-values
// callback; a double click puts a value into the formula text.
#pragma once

#include <string>

#include "common/records.h"

namespace zef::editor {

// The data items list reported a new selection (first listing 1), an expression was
// loaded or the window closed (0): button 133 follows the selection, and an open window
// lists the values of the item now selected.
void dataItemSelected(HWND dialog, int16_t firstListing);
// Button 133: opens the window, or lists the values again.
void valuesCommand(HWND dialog);
// The text a double-clicked value puts into the formula text: quoted for a String item,
// rewritten through the container's date pictures and conversion formats for a DateTime
// item, as listed otherwise.
std::string valueInsertion(const std::string& value, int16_t itemType);

}  // namespace zef::editor
