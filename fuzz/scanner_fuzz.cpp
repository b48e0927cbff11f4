// Scanner fuzz target: the first byte chooses the container's scanning flags (quantifiers,
// unit words, "%", date validation), the rest is the formula text. Every token must lie
// inside the text and its appended blank, and once the token copies are released the item
// store must be as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/library.h"
#include "item_record.h"
#include "language/scanner.h"
#include "zef21.h"

namespace {

EC fuzzContainer() {
    static EC ec = [] {
        EC c = ZEFCREATEEC(0, nullptr, nullptr, 0);
        const char* names[] = {"Total Sales", "a b", "CURRENT DATE"};
        // "a b" is the one case-sensitive keyword.
        for (const char* name : names) test_support::addKeyword(c, name, 0, 0, name[0] == 'a');
        test_support::addDataItem(c, "Qty", 0);
        return c;
    }();
    return ec;
}

void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_scanner: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    EC ec = fuzzContainer();
    zef::ExpressionContainer* c = zef::containerOf(ec);
    c->creationFlags = data[0] & 0xE4;
    // The text exactly as long as it is, so that reading past it is caught.
    std::vector<char> text(data + 1, data + size);
    text.push_back('\0');
    const size_t length = std::strlen(text.data());
    uint32_t before = w16::LocalUsedBytes(c->itemStore);
    zef::resetScanner(text.data(), ec, data[0] & 1);
    for (;;) {
        int token = zef::nextToken();
        if (token == zef::kTokEnd) break;
        const zef::TokenValue& v = zef::scannerState().value;
        require(v.length >= 1 && size_t(v.start) + v.length <= length + 1, "token outside the text");
        require(size_t(zef::charactersRead()) <= length + 1, "read past the text");
        if (v.stored != 0) w16::LocalFree(c->itemStore, v.stored);
    }
    require(w16::LocalUsedBytes(c->itemStore) == before, "token copies left in the item store");
    return 0;
}
