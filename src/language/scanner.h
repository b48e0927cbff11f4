// scanner.h - the scanner as the parser and the entry points see it. One scan at a time:
// all scanner state is library-wide and is reset before each parse.
#pragma once

#include <cstdint>

#include "common/records.h"

namespace zef {

// Token numbers (the terminal symbols of the grammar).
enum Token : int {
    kTokEnd = 0,
    kTokNumber = 257,
    kTokName = 258,
    kTokFuncName = 259,   // a name directly followed by its "(" (consumed with it)
    kTokConstName = 260,  // "@PI", "@NOW"
    kTokString = 262,
    kTokDate = 263,
    kTokConcat = 264,     // "||"
    kTokBadChar = 265,
    kTokUnit = 266,       // DAY, MONTH, ... (unit word in the scanner state)
    kTokQuantifier = 267, // DISTINCT, ALL (quantifier in the scanner state)
    kTokNoMemory = 268,
    kTokAnd = 269,
    // single characters: % ( ) * + , - / < = > { } are their own codes
};

// The value handed to the parser with each token.
struct TokenValue {
    uint16_t start;   // offset of the token's first character in the text
    uint16_t length;  // characters of the token
    uint16_t stored;  // item-store handle of the token's copy (text or 13-byte Number), or 0
};

// Scanner state that the parser, the tree builders and the entry points read.
struct ScannerState {
    EC container = 0;             // the current container
    bool nameValidation = false;  // set by ZEFVALIDNAME
    bool dateFailed = false;      // a date-time candidate was rejected by validation
    uint16_t failedStart = 0;     // ... its start and length
    uint16_t failedLength = 0;
    uint16_t unitWord = 0;        // unit word of the last unit keyword (UnitWord)
    uint16_t quantifier = 0;      // 0 none, 1 DISTINCT, 2 ALL
    TokenValue value{};           // value of the last token read
};

ScannerState& scannerState();

// Sets up the tables from the scanner resource (library start-up); false when the
// resource is missing or malformed (it must match the counts generated with it, see
// scanner_tables.h), or the buffers cannot be had. A failed set-up keeps the tables set
// up before, if any; without tables every scan is the end of input at once.
bool setUpScanner(const void* tables, uint32_t size);
// Resets the scanner over a text for a parse in a container.
void resetScanner(const char* text, EC container, bool nameValidation);
// The next token; sets scannerState().value. A candidate token of 2,048 characters that
// could still grow sets the error record to code 112 with the candidate's start and length
// (2,048), and the scan ends there: end of input now and for the rest of the text.
int nextToken();
// Characters delivered so far (the appended blank counts once delivered).
int charactersRead();
// Length of the last token.
int lastTokenLength();
// Writes a STRING literal that scans back to the text: the text quoted with every single
// quote doubled. The output needs room for 2 * length + 3 bytes.
void quoteAsLiteral(const char* text, char* out);

}  // namespace zef
