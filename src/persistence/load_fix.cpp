// load_fix.cpp - the block reader's loading fix and load error display, through the
// Formula Editor in correction mode and the error dialog.
#include "persistence/load_fix.h"

#include "common/library.h"
#include "editor/correction.h"

namespace zef {
namespace {

// The owner window of the container, or its nearest ancestor that is visible and
// enabled; the topmost ancestor when none is.
HWND correctionOwner(HWND window) {
    while (window != 0 && !(IsWindowVisible(window) && IsWindowEnabled(window))) {
        HWND parent = GetParent(window);
        if (parent == 0) break;
        window = parent;
    }
    return window;
}

}  // namespace

LoadFix runLoadingFix(EC ec, const char* text, const char* name, const ZEFERROR& error, const StoredPairs& pairs) {
    const ExpressionContainer* c = containerOf(ec);
    if (c == nullptr) return {};
    editor::CorrectionMode correction(text, name, error, pairs);
    HEXP corrected = ZEFBUILDEXPRESSION(correctionOwner(c->ownerWindow), ec, 0, 0);
    if (corrected != 0) return {corrected, 0};
    return {0, correction.takeDeferredText()};
}

void displayLoadError(EC ec, const char* text, const ZEFERROR& error) {
    const ExpressionContainer* c = containerOf(ec);
    ZEFERRORDISPLAY(c != nullptr ? c->ownerWindow : 0, text, &error);
}

}  // namespace zef
