// constants.cpp - the values of @PI and @NOW.
#include "constants.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/time.h>

namespace zefhost {

// Registers the names @PI and @NOW as function items and computes their values when a formula asks
// for them. Both items carry the same procName, so one entry serves both and tells them apart by
// the name passed to it. Registration stops at the first item refused, so a false return can leave
// @PI registered without @NOW.
bool registerConstants(EC ec) {
    const struct {
        const char* name;
        int16_t type;
    } constants[] = {{"@PI", DT_NUMBER}, {"@NOW", DT_DATETIME}};
    for (const auto& constant : constants) {
        ExpressionItem item{};
        item.kind = ZEF_KIND_FUNCTION;
        item.dataType = constant.type;
        item.procName = "ZefConstant";
        std::snprintf(item.displayName, sizeof item.displayName, "%s", constant.name);
        item.paramCount = -1;  // written without parentheses
        if (!ZEFADDEXPRESSIONITEM(ec, &item)) return false;
    }
    return true;
}

int16_t constantEntry(EC, HEXP, int16_t, void* result, const char* funcName, void**) {
    auto* value = static_cast<uint8_t*>(result);
    // A name other than @PI, a null one included, falls through to the clock.
    if (funcName && std::strcmp(funcName, "@PI") == 0) return KITNUMFROMTEXT(value, "3.141592653589793238463");
    timeval now{};
    gettimeofday(&now, nullptr);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    // A tm counts months from 0 and years from 1900: tm_mon 0 and tm_year 124 become month 1 of
    // 2024.
    const DATETIMEREC record{static_cast<int16_t>(local.tm_mon + 1), static_cast<int16_t>(local.tm_mday),
                             static_cast<int16_t>(local.tm_year + 1900), static_cast<int16_t>(local.tm_hour),
                             static_cast<int16_t>(local.tm_min), static_cast<int16_t>(local.tm_sec),
                             static_cast<int32_t>(now.tv_usec)};
    // The first byte takes the encoder's return value; the encoded date starts at the second.
    value[0] = DECDATEENCODE(value + 1, &record);
    return 1;
}

}  // namespace zefhost
