// error_record.cpp - the error routine of the parser, copying the error record to callers
// and the stored-name test.
#include "error_record.h"

#include <algorithm>
#include <cstring>

#include "common/library.h"
#include "outside/kitlib/kitlib.h"
#include "parser.h"

namespace zef {

// Translates the parser's message into an error code by exact text match, then points the shared
// error record at the last token read.
void parserError(const char* message) {
    ZEFERROR& error = errorRecord();
    // A token overflow is the reason for the syntax error that follows it.
    if (error.code == kErrMaxToken) return;
    if (std::strcmp(message, "syntax error") == 0 || std::strcmp(message, "Syntax error") == 0) {
        error.code = kErrSyntax;
    } else if (std::strcmp(message, "Out of Memory") == 0) {
        error.code = kErrMemory;
    } else if (std::strcmp(message, "memory exhausted") == 0 || std::strcmp(message, "Parser stack overflow") == 0) {
        error.code = kErrTooComplex;  // the parser's stack is full
    } else {
        error.code = kErrGeneral;
    }
    // The count of characters read already includes the last token, so its length is subtracted:
    // 12 read with a 3-character token gives start 9.
    int length = lastTokenLength();
    error.start = int16_t(charactersRead() - length);
    error.length = int16_t(length);
}

void copyErrorTo(ZEFERROR* out) {
    if (out != nullptr) *out = errorRecord();
}

// Tests whether the text under the error's span equals, case included, one of the first `count`
// names in `pairs`, a run of zero-terminated text and name entries.
bool isStoredName(const char* text, const char* pairs, size_t size, const ZEFERROR& error, int count) {
    if (text == nullptr || pairs == nullptr) return false;
    char span[258] = {};
    int textLength = int(std::strlen(text));
    // Clamping keeps the copy inside both the text and the buffer, whose last byte stays zero.
    int start = std::clamp(int(error.start), 0, textLength);
    int length = std::clamp(int(error.length), 0, std::min(textLength - start, int(sizeof span) - 1));
    std::memcpy(span, text + start, size_t(length));
    // The span loses its final character before trimming: "Total (" is compared as "Total".
    if (length > 0) span[length - 1] = 0;
    kit::trimRight(span, span);
    const char* end = pairs + size;
    const char* p = pairs;
    for (int i = 0; i < count; ++i) {
        // Searching only up to `end` makes a `count` beyond the stored pairs, or an unterminated
        // entry, return false.
        const char* textEnd = static_cast<const char*>(std::memchr(p, 0, size_t(end - p)));
        if (textEnd == nullptr) return false;
        const char* name = textEnd + 1;
        const char* nameEnd = static_cast<const char*>(std::memchr(name, 0, size_t(end - name)));
        if (nameEnd == nullptr) return false;
        if (std::strcmp(span, name) == 0) return true;
        p = nameEnd + 1;
    }
    return false;
}

}  // namespace zef
