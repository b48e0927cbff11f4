// subclasses.h - the five exported window procedures that the editor installs on its
// formula text (EDITSUBPROC), status line (STATUSSUBPROC) and lists (LBFORMSSUBPROC,
// LBVARSSUBPROC, LBFUNCSSUBPROC).
#pragma once

#include "common/records.h"

namespace zef::editor {

void installSubclasses(HWND dialog);
// Releases their instance thunks once the dialog's windows are gone.
void releaseSubclassThunks();

}  // namespace zef::editor
