// string_functions.cpp - the String built-ins: extracting, padding, trimming, repeating,
// changing case, comparing, searching and choosing among texts.
//
// Decisions of this engine where the rules leave a choice:
//  - StrLeft, StrRight and StrMid with a negative count give the empty text;
//  - StrRepeat reserves at most 32,767 bytes: a count whose copies would not fit is
//    lowered to the number of whole copies that do;
//  - StrCompare gives -1, 0 or 1 (byte order of the single-byte code page, case
//    included);
//  - StrScan gives the 0-based position of the pattern, -1 when it does not occur.
#include <algorithm>
#include <cstring>

#include "functions/arguments.h"
#include "functions/comma_list.h"

using namespace zef::builtins;

namespace {

constexpr int32_t kRepeatRoomLimit = 32767;

char* textOf(void* result) { return static_cast<char*>(result); }

// Room for the first or last n characters of a text: min(bytes of the text, n's bytes)
// + 1, found without measuring more of the text than n's bytes.
int32_t roomForChars(const char* text, int16_t n) {
    int32_t bytes = bytesForChars(n);
    return bytes <= 0 ? 1 : int32_t(strnlen(text, size_t(bytes))) + 1;
}

// Copies item `index` of a comma list into the result; an item that does not exist
// gives the empty text.
bool setListItem(void* result, int16_t capacity, const char* list, int index) {
    zef::CommaItem item = zef::commaListItem(list, index);
    if (!makeRoom(result, capacity, item.length + 1)) return false;
    std::memcpy(result, item.text, size_t(item.length));
    textOf(result)[item.length] = 0;
    return true;
}

}  // namespace

extern "C" {

int16_t FUNSTRLEFT(EC, HEXP, int16_t capacity, void* result, const char*, void** args) {
    const char* text = textArg(args, 0);
    int16_t n = countArg(args, 1);
    if (!makeRoom(result, capacity, roomForChars(text, n))) return 0;
    kit::left(textOf(result), text, n);
    return 1;
}

int16_t FUNSTRRIGHT(EC, HEXP, int16_t capacity, void* result, const char*, void** args) {
    const char* text = textArg(args, 0);
    int16_t n = countArg(args, 1);
    if (!makeRoom(result, capacity, roomForChars(text, n))) return 0;
    kit::right(textOf(result), text, n);
    return 1;
}

int16_t FUNSTRMID(EC, HEXP, int16_t capacity, void* result, const char*, void** args) {
    const char* text = textArg(args, 0);
    int16_t start = std::min<int16_t>(countArg(args, 1), int16_t(kit::byteLength(text)));
    int16_t n = countArg(args, 2);
    if (!makeRoom(result, capacity, roomForChars(text, n))) return 0;
    kit::mid(textOf(result), text, start, n);
    return 1;
}

int16_t FUNSTRLENGTH(EC, HEXP, int16_t, void* result, const char*, void** args) {
    kit::fromInteger(static_cast<uint8_t*>(result), kit::charLength(textArg(args, 0)));
    return 1;
}

int16_t FUNSTRTRIM(EC, HEXP, int16_t capacity, void* result, const char*, void** args) {
    const char* text = textArg(args, 0);
    if (!makeRoom(result, capacity, kit::byteLength(text) + 1)) return 0;
    kit::trim(textOf(result), text);
    return 1;
}

int16_t FUNSTRRTRIM(EC, HEXP, int16_t capacity, void* result, const char*, void** args) {
    const char* text = textArg(args, 0);
    if (!makeRoom(result, capacity, kit::byteLength(text) + 1)) return 0;
    kit::trimRight(textOf(result), text);
    return 1;
}

int16_t FUNSTRLTRIM(EC, HEXP, int16_t capacity, void* result, const char*, void** args) {
    const char* text = textArg(args, 0);
    if (!makeRoom(result, capacity, kit::byteLength(text) + 1)) return 0;
    const char* from = kit::firstNonBlank(text);
    std::memcpy(result, from, std::strlen(from) + 1);
    return 1;
}

int16_t FUNSTRREPEAT(EC, HEXP, int16_t capacity, void* result, const char*, void** args) {
    const char* text = textArg(args, 0);
    int32_t n = std::max<int16_t>(countArg(args, 1), 0);
    int32_t bytes = kit::byteLength(text);
    if (bytes > 0) n = std::min(n, (kRepeatRoomLimit - 1) / bytes);
    if (!makeRoom(result, capacity, n * bytes + 1)) return 0;
    char* out = textOf(result);
    for (int32_t i = 0; i < n; ++i) std::memcpy(out + i * bytes, text, size_t(bytes));
    out[n * bytes] = 0;
    return 1;
}

int16_t FUNSTRPAD(EC, HEXP, int16_t capacity, void* result, const char*, void** args) {
    const char* text = textArg(args, 0);
    int32_t n = std::max<int16_t>(countArg(args, 1), 0);
    if (!makeRoom(result, capacity, bytesForChars(n) + 1)) return 0;
    // The first n characters (or the whole text), then spaces up to n characters.
    char* out = textOf(result);
    int32_t written = int32_t(kit::skipChars(text, int(n)) - text);
    kit::copyBytes(out, text, int(written));
    out[written] = 0;
    for (int32_t chars = kit::charLength(out); chars < n; ++chars) out[written++] = ' ';
    out[written] = 0;
    return 1;
}

int16_t FUNSTRSPACES(EC, HEXP, int16_t capacity, void* result, const char*, void** args) {
    int32_t n = std::max<int16_t>(countArg(args, 0), 0);
    if (!makeRoom(result, capacity, n + 1)) return 0;
    std::memset(result, ' ', size_t(n));
    textOf(result)[n] = 0;
    return 1;
}

int16_t FUNSTRUPPER(EC, HEXP, int16_t capacity, void* result, const char*, void** args) {
    if (!setText(result, capacity, textArg(args, 0))) return 0;
    kit::toUpper(textOf(result));
    return 1;
}

int16_t FUNSTRLOWER(EC, HEXP, int16_t capacity, void* result, const char*, void** args) {
    if (!setText(result, capacity, textArg(args, 0))) return 0;
    kit::toLower(textOf(result));
    return 1;
}

int16_t FUNSTRPROPER(EC, HEXP, int16_t capacity, void* result, const char*, void** args) {
    const char* text = textArg(args, 0);
    if (!makeRoom(result, capacity, kit::byteLength(text) + 1)) return 0;
    kit::properCase(textOf(result), text);
    return 1;
}

int16_t FUNSTRCOMPARE(EC, HEXP, int16_t, void* result, const char*, void** args) {
    int order = std::strcmp(textArg(args, 0), textArg(args, 1));
    kit::fromInteger(static_cast<uint8_t*>(result), order < 0 ? -1 : order > 0 ? 1 : 0);
    return 1;
}

int16_t FUNSTRSCAN(EC, HEXP, int16_t, void* result, const char*, void** args) {
    kit::fromInteger(static_cast<uint8_t*>(result), kit::find(textArg(args, 0), textArg(args, 1)));
    return 1;
}

int16_t FUNSTRREPLACE(EC, HEXP, int16_t capacity, void* result, const char*, void** args) {
    const char* text = textArg(args, 0);
    const char* replacement = textArg(args, 3);
    int32_t textBytes = kit::byteLength(text);
    int32_t replacementBytes = kit::byteLength(replacement);
    int32_t start = std::min<int32_t>(std::max<int16_t>(countArg(args, 1), 0), textBytes);
    int32_t count = std::min<int32_t>(std::max<int16_t>(countArg(args, 2), 0), replacementBytes);
    if (!makeRoom(result, capacity, textBytes + replacementBytes + 1)) return 0;
    kit::replace(textOf(result), text, replacement, int(start), int(count));
    return 1;
}

int16_t FUNSTRIFF(EC, HEXP, int16_t capacity, void* result, const char*, void** args) {
    return setText(result, capacity, textArg(args, slotBySign(args))) ? 1 : 0;
}

int16_t FUNSTRCASE(EC, HEXP, int16_t capacity, void* result, const char*, void** args) {
    return setListItem(result, capacity, textArg(args, 1), countArg(args, 0)) ? 1 : 0;
}

int16_t FUNSTRTRANSLATE(EC, HEXP, int16_t capacity, void* result, const char*, void** args) {
    int index = zef::commaListIndex(textArg(args, 1), textArg(args, 0));
    return setListItem(result, capacity, textArg(args, 2), index) ? 1 : 0;
}

}  // extern "C"
