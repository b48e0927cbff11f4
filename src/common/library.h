// library.h - the library-wide state of ZEF21: its instance, its own local heap (container
// records and parse-tree nodes), the default container, the words and type names loaded at
// start-up, and the error record that the formula language writes.
#pragma once

#include <cstdint>

#include "common/records.h"

namespace zef {

struct Library {
    HINSTANCE instance = 0;
    StoreId heap = 0;              // the library's own local heap
    EC defaultContainer = 0;
    char words[3][128] = {};       // "Formula", "Range", "Set": words of generated names
    char captions[3][128] = {};    // "Formula Editor", "Range Editor", "Set Editor"
    char typeNames[5][40] = {};    // "Number", "DateTime", "String", "Any", "Keyword"
    ZEFERROR error = {};           // the formula language's error record
};

Library& library();

// Runs the library's start-up once (the load-time constructor and LIBMAIN both call it).
void startLibrary(HINSTANCE instance);

// The container record that an EC names, or nullptr when it names no live container.
ExpressionContainer* containerOf(EC ec);
// Marks container records live or dead (ZEFCREATEEC, ZEFDESTROYEC).
void setContainerLive(EC ec, bool live);

// Parse-tree nodes live in the library heap; a node reference is its handle there.
ExprNode* nodeAt(uint16_t ref);

// The library's error record.
inline ZEFERROR& errorRecord() { return library().error; }
inline void setError(int16_t code, int16_t start, int16_t length) { library().error = {code, start, length}; }

}  // namespace zef
