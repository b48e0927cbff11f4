// registration.cpp - registering the 45 built-ins in a container from their definitions
// in the string table, and the service exports FUNSTRVARRESULT, FUNMODULEHANDLE and
// FUNWININICHANGE.
//
// A definition reads "FUNStrLeft,2,2,2,0": the export name, the result DataType, the
// parameter count and the parameters' DataTypes. The entry point is bound by a table of
// the 45 exports, looked up by the export name without regard to case. A definition that
// declared more than the 7 parameters of the work record would have its count cut to 7.
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/library.h"
#include "evaluator/values.h"
#include "functions/country_copy.h"

namespace zef {
namespace {

constexpr uint16_t kFirstDefinition = 20000;
constexpr uint16_t kLastDefinition = 20044;
constexpr int kMaxParameters = 7;
constexpr int kLineSize = 129;

struct Builtin {
    const char* exportName;
    ZEFFUNCPROC entry;
};

constexpr Builtin kBuiltins[] = {
    {"FUNDATEADDDAY", FUNDATEADDDAY}, {"FUNDATEYEAR", FUNDATEYEAR}, {"FUNDATEMONTH", FUNDATEMONTH},
    {"FUNDATEDAY", FUNDATEDAY}, {"FUNDATEHOUR", FUNDATEHOUR}, {"FUNDATEMINUTE", FUNDATEMINUTE},
    {"FUNDATESECOND", FUNDATESECOND}, {"FUNDATEMONTHBEGIN", FUNDATEMONTHBEGIN},
    {"FUNDATEMONTHEND", FUNDATEMONTHEND}, {"FUNDATETOSTR", FUNDATETOSTR},
    {"FUNDATECONSTRUCT", FUNDATECONSTRUCT}, {"FUNSTRMID", FUNSTRMID}, {"FUNSTRRIGHT", FUNSTRRIGHT},
    {"FUNSTRLEFT", FUNSTRLEFT}, {"FUNSTRLENGTH", FUNSTRLENGTH}, {"FUNSTRRTRIM", FUNSTRRTRIM},
    {"FUNSTRLTRIM", FUNSTRLTRIM}, {"FUNSTRREPEAT", FUNSTRREPEAT}, {"FUNSTRPAD", FUNSTRPAD},
    {"FUNSTRCOMPARE", FUNSTRCOMPARE}, {"FUNSTRIFF", FUNSTRIFF}, {"FUNSTRCASE", FUNSTRCASE},
    {"FUNSTRPROPER", FUNSTRPROPER}, {"FUNSTRREPLACE", FUNSTRREPLACE}, {"FUNSTRSCAN", FUNSTRSCAN},
    {"FUNSTRSPACES", FUNSTRSPACES}, {"FUNSTRTODATE", FUNSTRTODATE}, {"FUNSTRTONUMBER", FUNSTRTONUMBER},
    {"FUNSTRUPPER", FUNSTRUPPER}, {"FUNNUMBERABSOLUTE", FUNNUMBERABSOLUTE}, {"FUNNUMBERMOD", FUNNUMBERMOD},
    {"FUNNUMBERTOSTR", FUNNUMBERTOSTR}, {"FUNNUMBERTOCURRENCY", FUNNUMBERTOCURRENCY},
    {"FUNNUMBERCOUNTRYFMT", FUNNUMBERCOUNTRYFMT}, {"FUNNUMBERROUND", FUNNUMBERROUND},
    {"FUNNUMBERTRUNCATE", FUNNUMBERTRUNCATE}, {"FUNSTRLOWER", FUNSTRLOWER}, {"FUNNUMBERIFF", FUNNUMBERIFF},
    {"FUNDATEIFF", FUNDATEIFF}, {"FUNDATETOSTRPICTURE", FUNDATETOSTRPICTURE},
    {"FUNNUMBERTOSTRPICTURE", FUNNUMBERTOSTRPICTURE}, {"FUNSTRTRIM", FUNSTRTRIM},
    {"FUNSTRTRANSLATE", FUNSTRTRANSLATE}, {"FUNPOWER", FUNPOWER}, {"FUNWEEKDAY", FUNWEEKDAY},
};
static_assert(std::size(kBuiltins) == kLastDefinition - kFirstDefinition + 1, "one export per definition");

ZEFPROC entryOf(const char* exportName) {
    for (const Builtin& b : kBuiltins) {
        if (strcasecmp(b.exportName, exportName) == 0) return reinterpret_cast<ZEFPROC>(b.entry);
    }
    return nullptr;
}

// The next comma-separated field of a definition, copied into `out` (cut to its size);
// returns where the field after it starts.
const char* nextField(const char* from, char* out, size_t outSize) {
    size_t n = std::strcspn(from, ",");
    size_t kept = std::min(n, outSize - 1);
    std::memcpy(out, from, kept);
    out[kept] = 0;
    return from[n] == ',' ? from + n + 1 : from + n;
}

// A numeric field; a field that is not a number reads as 0.
int16_t numberField(const char*& from) {
    char field[kLineSize];
    from = nextField(from, field, sizeof field);
    return int16_t(std::atoi(field));
}

// The work record: an item with room for kMaxParameters descriptors, zero-filled.
struct WorkRecord {
    alignas(ExpressionItem) unsigned char bytes[std::max(sizeof(ExpressionItem),
                                                         offsetof(ExpressionItem, params) +
                                                             kMaxParameters * sizeof(ZEFPARAM))] = {};
    ExpressionItem& item() { return *reinterpret_cast<ExpressionItem*>(bytes); }
};

}  // namespace

bool defineFunctions(EC ec) {
    WorkRecord record;
    ExpressionItem& item = record.item();
    item.kind = kFunctionItem;
    char line[kLineSize];
    char exportName[kLineSize];
    for (uint16_t id = kFirstDefinition; id <= kLastDefinition; ++id) {
        if (w16::LoadString(library().instance, id, line, sizeof line) == 0) continue;
        const char* field = nextField(line, exportName, sizeof exportName);
        item.procName = exportName;
        std::memset(item.displayName, 0, sizeof item.displayName);
        size_t nameLength = std::strlen(exportName);
        if (nameLength > 3) std::memcpy(item.displayName, exportName + 3, std::min<size_t>(nameLength - 3, 64));
        item.dataType = numberField(field);
        int16_t count = std::clamp<int16_t>(numberField(field), 0, kMaxParameters);
        item.paramCount = count;
        auto* params = reinterpret_cast<ZEFPARAM*>(record.bytes + offsetof(ExpressionItem, params));
        for (int i = 0; i < kMaxParameters; ++i) params[i] = {0, i < count ? numberField(field) : int16_t(0), 0};
        item.entry = entryOf(exportName);
        if (ZEFADDEXPRESSIONITEM(ec, &item) == 0) return false;
    }
    return true;
}

}  // namespace zef

using namespace zef;

extern "C" {

int16_t FUNDEFINEFUNCTIONS(EC ec) { return defineFunctions(ec) ? 1 : 0; }

// Engine String blocks grow in place up to 65,535 bytes; any other block can take a
// text only within the capacity its caller gives (none when it is 0 or less), and is
// never grown.
int16_t FUNSTRVARRESULT(void* block, int16_t capacity, const char* text) {
    if (block == nullptr || text == nullptr) return 0;
    size_t needed = std::strlen(text) + 1;
    uint32_t engineSize = values::stringSize(block);  // 0: not an engine block
    if (engineSize != 0 ? needed > engineSize : needed > size_t(std::max<int16_t>(capacity, 0))) {
        if (needed > values::kStringLimit || !values::growString(block, uint32_t(needed))) return 0;
    }
    std::memcpy(block, text, needed);
    return 1;
}

HINSTANCE FUNMODULEHANDLE(void) { return library().instance; }

void FUNWININICHANGE(void) {
    w16::SystemCountryChanged();
    markCountryOutOfDate();
}

}  // extern "C"
