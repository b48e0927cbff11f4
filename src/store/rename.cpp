// rename.cpp - rewriting texts and trees for ZEFRENAMEEXPRESSIONITEM.
#include "store/rename.h"

#include <cstring>
#include <string>

#include "common/library.h"
#include "language/tree.h"
#include "outside/kitlib/kitlib.h"
#include "store/container.h"
#include "store/expressions.h"

namespace zef {
namespace {

// The characters that separate tokens. A "." is not among them, so «A.Qty» is one token and stays
// as it is when «Qty» is renamed.
constexpr const char* kSeparators = " \t\r()*+-/|,";

}  // namespace

void rewriteExpressionForRename(EC ec, HEXP hexp, uint16_t kind, const char* oldName, const char* newName) {
    ExpressionContainer* c = containerOf(ec);
    ExpressionRecord* e = expressionRecord(ec, hexp);
    if (c == nullptr || e == nullptr || e->sourceText == 0) return;
    const char* text = expressionText(*c, *e);
    size_t length = std::strlen(text);
    // Large enough for a text that is one single token, with its terminator.
    std::string token(length + 1, '\0');
    // Count the tokens that change, to size the new text.
    int count = 0;
    for (const char* p = text; *p;) {
        int consumed = kit::nextWord(token.data(), int(token.size()), p, kSeparators);
        if (consumed == 0) break;
        if (kit::textEqual(token.c_str(), oldName)) ++count;
        p += consumed;
    }
    // The growth per replaced token. «Qty» to «Quantity» gives 5, so two such tokens add 10 bytes;
    // for a shorter new name the size of the old block is enough.
    long grow = long(std::strlen(newName)) - long(std::strlen(oldName));
    uint32_t size = w16::LocalSize(c->textStore, e->sourceText);
    if (grow > 0 && count != 0) size += uint32_t(count * grow);
    LocalHandle rewritten = w16::LocalAlloc(c->textStore, w16::LMEM_FIXED | w16::LMEM_ZEROINIT, size);
    if (rewritten == 0) return;
    // Fetched again, so that the copy does not rely on an address taken before the allocation.
    text = expressionText(*c, *e);
    char* out = static_cast<char*>(w16::LocalAddress(c->textStore, rewritten));
    size_t written = 0;
    for (const char* p = text; *p;) {
        int consumed = kit::nextWord(token.data(), int(token.size()), p, kSeparators);
        if (consumed == 0) break;
        size_t tokenLength = token.size() > 0 ? std::strlen(token.c_str()) : 0;
        if (kit::textEqual(token.c_str(), oldName)) {
            // The consumed span is the separators followed by the token. The separators are copied
            // from the source, so the spacing survives and only the name changes.
            size_t separators = size_t(consumed) - tokenLength;
            std::memcpy(out + written, p, separators);
            std::memcpy(out + written + separators, newName, std::strlen(newName));
            written += separators + std::strlen(newName);
        } else {
            std::memcpy(out + written, p, size_t(consumed));
            written += size_t(consumed);
        }
        p += consumed;
    }
    out[written] = 0;
    // The tree changes only after the new text is complete; the early returns above therefore
    // leave text and tree in agreement.
    renameInTree(*c, e->root, kind, oldName, newName);
    w16::LocalFree(c->textStore, e->sourceText);
    e->sourceText = rewritten;
}

}  // namespace zef
