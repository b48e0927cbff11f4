// operators.cpp - the meaning of "+", "-", "*", "/" and "||" once both operands have a
// value.
//
// Number arithmetic goes to the container's operator procedure for the Number slot when
// one is registered, operands passed as they are; otherwise nulls count as zero and the
// tools library computes, division by zero giving zero. A date minus a date counts whole
// days between the dates, times of day ignored. A date plus or minus a count moves it by
// days, months (the day clamped to the new month's length), years (not clamped), hours,
// minutes or seconds, each carrying into the next larger unit.
//
// A subtraction of a String from a date (a container option) reads the String as a date
// literal; a text that is no date counts as the null date, so the difference is null.
#include "evaluator/operators.h"

#include <algorithm>
#include <cstring>

#include "functions/calendar.h"
#include "functions/date_literal.h"
#include "outside/kitlib/kitlib.h"
#include "store/container.h"

namespace zef {
namespace {

int32_t floorDiv(int32_t a, int32_t b) {
    int32_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

void addHours(DATETIMEREC& r, int32_t n) {
    int32_t t = r.hour + n;
    if (t < 0 || t > 23) {
        int32_t c = floorDiv(t, 24);
        calendar::shiftDays(r, c);
        t -= 24 * c;
    }
    r.hour = int16_t(t);
}

void addMinutes(DATETIMEREC& r, int32_t n) {
    int32_t t = r.minute + n;
    if (t < 0 || t > 59) {
        int32_t c = floorDiv(t, 60);
        addHours(r, c);
        t -= 60 * c;
    }
    r.minute = int16_t(t);
}

void addSeconds(DATETIMEREC& r, int32_t n) {
    int32_t t = r.second + n;
    if (t < 0 || t > 59) {
        int32_t c = floorDiv(t, 60);
        addMinutes(r, c);
        t -= 60 * c;
    }
    r.second = int16_t(t);
}

// Months shift the year by whole years and clamp the day; false when the year leaves
// the range of the record.
bool addMonths(DATETIMEREC& r, int32_t n) {
    int32_t t = r.month + n;
    int32_t year = r.year;
    if (t < 1 || t > 12) {
        int32_t c = floorDiv(t - 1, 12);
        year += c;
        t -= 12 * c;
    }
    if (year < INT16_MIN || year > INT16_MAX) return false;
    r.year = int16_t(year);
    r.month = int16_t(t);
    r.day = int16_t(std::min<int>(r.day, calendar::monthLength(r.year, r.month)));
    return true;
}

bool addYears(DATETIMEREC& r, int32_t n) {
    int32_t year = r.year + n;
    if (year < INT16_MIN || year > INT16_MAX) return false;
    r.year = int16_t(year);
    return true;
}

int operatorGroupOf(uint16_t kind) {
    switch (kind) {
        case kNodePlus: return kGroupPlus;
        case kNodeMinus: return kGroupMinus;
        case kNodeMultiply: return kGroupMultiply;
        default: return kGroupDivide;
    }
}

void compute(uint16_t kind, uint8_t* result, const uint8_t* a, const uint8_t* b) {
    numberComputation(kind)(result, a, b);
}

Value numberArithmetic(const EvaluationContext& ctx, uint16_t kind, Value& left, Value& right) {
    Value result = Value::fixed();
    if (!result) return result;
    numberOperation(ctx.ec, ctx.hexp, numberOperatorProcedure(ctx.container, kind), kind, result.bytes(),
                    left.bytes(), right.bytes());
    return result;
}

Value dateDifference(Value& left, Value& right) {
    Value result = Value::fixed();
    if (!result) return result;
    uint8_t rightDate[13] = {};
    if (right.isString()) {
        convertDateLiteral(right.text(), rightDate);
    } else {
        std::memcpy(rightDate, right.bytes(), sizeof rightDate);
    }
    if (left.bytes()[0] == 0 || rightDate[0] == 0) {
        result.bytes()[0] = 0;
        return result;
    }
    DATETIMEREC a = calendar::decode(left.bytes());
    DATETIMEREC b = calendar::decode(rightDate);
    kit::fromInteger(result.bytes(), DECDATETOSERIAL(&a) - DECDATETOSERIAL(&b));
    return result;
}

Value dateShift(uint16_t kind, uint16_t unitWord, Value& left, Value& right) {
    Value result = Value::fixed();
    if (!result) return result;
    shiftDateByCount(result.bytes(), left.bytes(), unitWord, kind, right.bytes());
    return result;
}

}  // namespace

NumberComputation numberComputation(uint16_t kind) {
    switch (kind) {
        case kNodePlus: return kit::add;
        case kNodeMinus: return kit::subtract;
        case kNodeMultiply: return kit::multiply;
        default: return kit::divide;
    }
}

ZEFOPERATORPROC numberOperatorProcedure(const ExpressionContainer& c, uint16_t kind) {
    ProcRef procedure = c.operatorTable[operatorGroupOf(kind)].entry[0];
    return procedure == 0 ? nullptr : procOf<ZEFOPERATORPROC>(procedure);
}

void numberOperation(EC ec, HEXP hexp, ZEFOPERATORPROC procedure, uint16_t kind, uint8_t* r, uint8_t* a,
                     uint8_t* b) {
    if (procedure != nullptr) {
        procedure(ec, hexp, kNumber, 13, a, 13, b, 13, r);
        return;
    }
    // The operation runs on the operands as they are; only when it gives the null Number
    // can an operand have been null (or, for a division, zero), so only then are the
    // operands looked at, nulls replaced by zero, and the operation done again.
    compute(kind, r, a, b);
    if (r[0] != 0) return;
    bool nullA = kit::isNull(a);
    bool nullB = kit::isNull(b);
    if (nullA) kit::setZero(a);
    if (nullB) kit::setZero(b);
    if (kind == kNodeDivide && (kit::isZero(a) || kit::isZero(b))) {
        kit::setZero(r);
    } else if (nullA || nullB) {
        compute(kind, r, a, b);
    }
}

void shiftDateByCount(uint8_t* result, const uint8_t* date, uint16_t unitWord, uint16_t kind, uint8_t* count) {
    if (kit::isNull(count)) kit::setZero(count);
    int32_t n = int16_t(kit::toInteger(count));
    shiftDate(result, date, unitWord, kind == kNodePlus ? n : -n);
}

// The block grows in place (String blocks keep their address when they grow), so that
// a concatenation needs no third block.
bool appendText(char* block, const char* more) {
    uint32_t a = values::stringLength(block);
    uint32_t b = values::stringLength(more);
    if (!values::growString(block, a + b + 1)) return false;
    std::memcpy(block + a, more, b);
    block[a + b] = 0;  // the block may hold bytes after its text
    return true;
}

Value concatenation(Value& left, Value& right) {
    if (!appendText(left.text(), right.text())) return Value();
    return std::move(left);
}

void shiftDate(uint8_t* result, const uint8_t* date, uint16_t unitWord, int32_t n) {
    std::memset(result, 0, 13);
    if (date[0] == 0) return;
    DATETIMEREC r = calendar::decode(date);
    bool valid = true;
    switch (unitWord) {
        case kUnitNone: case kUnitDay: calendar::shiftDays(r, n); break;
        case kUnitMonth: valid = addMonths(r, n); break;
        case kUnitYear: valid = addYears(r, n); break;
        case kUnitHour: addHours(r, n); break;
        case kUnitMinute: addMinutes(r, n); break;
        case kUnitSecond: addSeconds(r, n); break;
        default: valid = false; break;
    }
    if (valid) calendar::encode(result, r);
}

Value applyOperator(const EvaluationContext& ctx, const ExprNode& node, const ExprNode& leftNode, Value& left,
                    Value& right) {
    if (node.kind == kNodeConcat) {
        return left.isString() && right.isString() ? concatenation(left, right) : Value();
    }
    if (!left.isFixed()) return Value();
    if (node.dataType == kDateTime) {
        return right.isFixed() ? dateShift(node.kind, node.flags, left, right) : Value();
    }
    if (node.kind == kNodeMinus && leftNode.dataType != kNumber) {
        return right ? dateDifference(left, right) : Value();
    }
    return right.isFixed() ? numberArithmetic(ctx, node.kind, left, right) : Value();
}

}  // namespace zef
