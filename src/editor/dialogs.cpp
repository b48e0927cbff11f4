// dialogs.cpp - the entry points of the error dialog and the Formula Editor.
//
// The platform layer has no window layer yet, so no dialog can be created: the error
// display reports that (-1) after taking over the error record, and the editor's entry
// points show error 131 through it and return no expression, as they do whenever their
// dialog cannot be created.
#include "common/library.h"

using namespace zef;

namespace {

HEXP editorCannotOpen(HWND parent) {
    ZEFERROR error{kErrMemLow, 0, 0};
    ZEFERRORDISPLAY(parent, "", &error);
    return 0;
}

}  // namespace

extern "C" {

int16_t ZEFERRORDISPLAY(HWND, const char*, const ZEFERROR* error) {
    if (error != nullptr) library().error = *error;
    return -1;
}

HEXP ZEFBUILDEXPRESSION(HWND parent, EC, HEXP, uint16_t) { return editorCannotOpen(parent); }

HEXP ZEFBUILDEXPRESSIONOFTYPE(HWND parent, EC, HEXP, uint16_t, int16_t, const char*) {
    return editorCannotOpen(parent);
}

}  // extern "C"
