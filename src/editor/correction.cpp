// correction.cpp - entering and leaving correction mode.
#include "editor/correction.h"

#include "editor/editor_state.h"

namespace zef::editor {

// Puts the shared editor state into correction mode for the life of this object and resets it at
// the end. Since there is one state for all objects, two must not overlap: the second would
// overwrite the first one's settings.
CorrectionMode::CorrectionMode(const char* text, const char* name, const ZEFERROR& error, const StoredPairs& pairs) {
    EditorState& state = editorState();
    state.correctionMode = 1;
    state.correctionText = text;
    state.correctionName = name;
    state.correctionError = error;
    state.storedPairs = pairs;
    state.deferredText = 0;
}

CorrectionMode::~CorrectionMode() {
    EditorState& state = editorState();
    if (state.deferredText != 0) GlobalFree(state.deferredText);
    state.deferredText = 0;
    state.correctionMode = 0;
    state.correctionText = nullptr;
    state.correctionName = nullptr;
    state.correctionError = {};
    state.storedPairs = {};
}

HGLOBAL CorrectionMode::takeDeferredText() {
    HGLOBAL text = editorState().deferredText;
    // Cleared so that the destructor does not free the handle that the caller now owns.
    editorState().deferredText = 0;
    return text;
}

}  // namespace zef::editor
