// comma_list.cpp - walking comma lists; the search for commas steps over double-byte
// characters whole, so that a trail byte is never taken for a comma.
#include "functions/comma_list.h"

#include <cstring>

#include "outside/kitlib/kitlib.h"

namespace zef {
namespace {

// The item that starts at `from`: up to the next comma or the end.
CommaItem itemAt(const char* from) {
    const char* comma = kit::findChar(from, ',');
    return {from, int(comma != nullptr ? comma - from : std::strlen(from))};
}

}  // namespace

CommaItem commaListItem(const char* list, int index) {
    if (index < 0) return {"", 0};
    CommaItem item = itemAt(list);
    for (int i = 0; i < index; ++i) {
        if (item.text[item.length] != ',') return {"", 0};
        item = itemAt(item.text + item.length + 1);
    }
    return item;
}

int commaListIndex(const char* list, const char* value) {
    size_t valueLength = std::strlen(value);
    CommaItem item = itemAt(list);
    for (int i = 0;; ++i) {
        if (size_t(item.length) == valueLength && std::memcmp(item.text, value, valueLength) == 0) return i;
        if (item.text[item.length] != ',') return -1;
        item = itemAt(item.text + item.length + 1);
    }
}

}  // namespace zef
