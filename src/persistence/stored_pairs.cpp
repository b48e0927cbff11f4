// stored_pairs.cpp - the stored-name test over a block's expression pairs.
#include "persistence/stored_pairs.h"

#include <algorithm>
#include <cstring>

#include "outside/kitlib/kitlib.h"

namespace zef {
namespace {

// Cuts the name that the error marks out of the text into a local buffer, then walks the block's
// pairs by byte offset. Each terminator search is bounded by the bytes that remain, so the walk
// stops at a match, at the pair count, or at a pair whose text or name has no terminator.
constexpr size_t kNameBuffer = 258;

// The zero-terminated text at `offset`, or nullptr when no terminator lies in the bytes.
const char* textAtOffset(const StoredPairs& pairs, size_t offset, size_t& length) {
    if (offset >= pairs.bytes) return nullptr;
    const void* end = std::memchr(pairs.start + offset, 0, pairs.bytes - offset);
    if (end == nullptr) return nullptr;
    length = size_t(static_cast<const char*>(end) - (pairs.start + offset));
    return pairs.start + offset;
}

}  // namespace

bool isStoredName(const char* text, const StoredPairs& pairs, const ZEFERROR& error) {
    if (text == nullptr || pairs.start == nullptr || error.start < 0 || error.length <= 0) return false;
    size_t textLength = std::strlen(text);
    size_t start = std::min(size_t(error.start), textLength);
    size_t length = std::min({size_t(error.length), textLength - start, kNameBuffer - 1});
    char marked[kNameBuffer];
    std::memcpy(marked, text + start, length);
    marked[length] = 0;
    // Marking "RATE (" with length 6 leaves "RATE " here, and the trim below makes it "RATE".
    if (length > 0) marked[length - 1] = 0;
    kit::trimRight(marked, marked);

    size_t offset = 0;
    for (int i = 0; i < pairs.count; ++i) {
        size_t storedText = 0;
        size_t storedName = 0;
        if (textAtOffset(pairs, offset, storedText) == nullptr) return false;
        const char* name = textAtOffset(pairs, offset + storedText + 1, storedName);
        if (name == nullptr) return false;
        if (std::strcmp(name, marked) == 0) return true;
        // The 2 covers both terminators: text "A+1" and name "X" advance the offset by 3 + 1 + 2 =
        // 6.
        offset += storedText + storedName + 2;
    }
    return false;
}

}  // namespace zef
