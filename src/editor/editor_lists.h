// editor_lists.h - the editor's three lists: data items (106), functions (107) and the
// formulas, ranges and sets of the container (114); what a double click on an entry
// inserts; the labels of Select and Show text that follow list 114.
#pragma once

#include <string>

#include "common/records.h"

namespace zef::editor {

// Fills the three lists once, at the start of the editor; entry 0 of 114 is the mode's
// new-entry text.
void fillLists(HWND dialog);
// Is the expression an entry of list 114? Simple expressions with generated names stay
// out (unless the container asks for them) and so do nameless ones.
bool isListed(HEXP hexp);
// The index list 114 gives a listed expression: 1 + the listed expressions before it.
int listPosition(HEXP hexp);
// The entry of a list whose whole text equals the name (case-sensitive), or -1; `find` is
// the list's prefix or exact search, which ignores case.
int findEntry(HWND list, const std::string& name, uint16_t find);
// WM_DRAWITEM of list 114: the category bitmap (with the modes) and the name.
void drawFormulaEntry(const DRAWITEMSTRUCT& item);
// A double click or the space key on an entry of 106, 107 or 114.
void insertListEntry(HWND dialog, int16_t listId);
// The data item entry of that exact name selected and scrolled to the top; false when
// no entry has it.
bool selectDataItem(HWND dialog, const char* name);
// "&Select Formula" / "S&how Formula Text..." and their Range and Set forms.
void setSelectLabels(HWND dialog);

}  // namespace zef::editor
