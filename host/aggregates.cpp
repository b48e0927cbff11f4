// aggregates.cpp - SUM, AVG, MIN, MAX and COUNT over whole columns of the data table.
#include "aggregates.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

namespace zefhost {

namespace {

struct AggregateDefinition {
    const char* name;
    int16_t resultType;
    int16_t parameterType;
};
// MIN and MAX take any type (4) and, with result type 4, give the type of their argument.
const AggregateDefinition definitions[] = {
    {"SUM", DT_NUMBER, DT_NUMBER}, {"AVG", DT_NUMBER, DT_NUMBER}, {"MIN", DT_ANY, DT_ANY},
    {"MAX", DT_ANY, DT_ANY},       {"COUNT", DT_NUMBER, DT_ANYSTAR},
};
constexpr uint16_t quantifierAllowed = 0x01;

bool isNameChar(unsigned char c) {
    return std::isalnum(c) || c == '@' || c == '#' || c == '$' || c == '_' || c == '.' || c >= 0x81;
}

struct DateKey {
    int16_t year, month, day, hour, minute, second;
    int32_t fraction;
    auto operator<=>(const DateKey&) const = default;
};
DateKey dateKey(const Value13& v) {
    DATETIMEREC r;
    DECDATEDECODE(v.data() + 1, v[0], &r);
    return {r.year, r.month, r.day, r.hour, r.minute, r.second, r.fraction};
}

bool numberLess(const Value13* a, const Value13* b) { return KITNUMCOMPARE(a->data(), b->data()) < 0; }
bool numberEqual(const Value13* a, const Value13* b) { return KITNUMCOMPARE(a->data(), b->data()) == 0; }
bool dateLess(const Value13* a, const Value13* b) { return dateKey(*a) < dateKey(*b); }

void numberFromCount(Value13& value, std::size_t count) {
    const std::string digits = std::to_string(count);
    KITNUMFROMTEXT(value.data(), digits.c_str());
}

}  // namespace

std::vector<AggregateCall> findAggregateCalls(std::string_view text, const std::vector<std::string>& functions) {
    std::vector<AggregateCall> calls;
    std::size_t pos = 0;
    auto skipBlanks = [&] {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n')) ++pos;
    };
    auto readName = [&] {
        const std::size_t start = pos;
        while (pos < text.size() && isNameChar(static_cast<unsigned char>(text[pos]))) ++pos;
        return text.substr(start, pos - start);
    };
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '\'') {  // a string literal: '' and \' do not end it
            for (++pos; pos < text.size(); ++pos) {
                if ((text[pos] == '\\' || text[pos] == '\'') && pos + 1 < text.size() && text[pos + 1] == '\'') {
                    ++pos;
                    continue;
                }
                if (text[pos] == '\'') break;
            }
            ++pos;
            continue;
        }
        if (!isNameChar(static_cast<unsigned char>(c))) {
            ++pos;
            continue;
        }
        const std::string_view name = readName();
        std::size_t afterName = pos;
        while (afterName < text.size() && text[afterName] == ' ') ++afterName;
        if (afterName >= text.size() || text[afterName] != '(' ||
            std::find(functions.begin(), functions.end(), name) == functions.end())
            continue;
        pos = afterName + 1;
        AggregateCall call{std::string(name), Quantifier::None, {}};
        skipBlanks();
        const std::size_t wordStart = pos;
        const std::string_view word = readName();
        if (equalsIgnoringCase(word, "DISTINCT")) call.quantifier = Quantifier::Distinct;
        else if (equalsIgnoringCase(word, "ALL")) call.quantifier = Quantifier::All;
        else pos = wordStart;
        skipBlanks();
        if (pos < text.size() && text[pos] == '*') {
            call.argument.assign(1, '*');
            ++pos;
        } else {
            call.argument = std::string(readName());
        }
        calls.push_back(std::move(call));
    }
    return calls;
}

bool Aggregates::registerIn(EC ec) {
    for (const AggregateDefinition& definition : definitions) {
        ExpressionItem item{};
        item.kind = ZEF_KIND_FUNCTION;
        item.dataType = definition.resultType;
        item.procName = "ZefAggregate";
        item.entry = nullptr;  // the resolve callback binds ZefAggregate
        std::snprintf(item.displayName, sizeof item.displayName, "%s", definition.name);
        item.paramCount = 1;
        item.fifth = quantifierAllowed;
        item.params[0] = ZEFPARAM{1, definition.parameterType, 0};
        if (!ZEFADDEXPRESSIONITEM(ec, &item)) return false;
    }
    return true;
}

Quantifier Aggregates::quantifierOf(EC ec, HEXP hexp, const std::string& function, const std::string& argument) {
    auto found = calls_.find(hexp);
    if (found == calls_.end()) {
        std::string text(static_cast<std::size_t>(ZEFGETEXPRESSIONTEXTLENGTH(ec, hexp)) + 1, '\0');
        ZEFGETEXPRESSIONTEXT(ec, hexp, static_cast<int16_t>(text.size()), text.data());
        std::vector<std::string> names;
        for (const AggregateDefinition& definition : definitions) names.emplace_back(definition.name);
        found = calls_.emplace(hexp, CallList{findAggregateCalls(text.c_str(), names), 0}).first;
    }
    CallList& list = found->second;
    if (list.calls.empty()) return Quantifier::None;
    // The expected call comes next; when it does not match (a call the engine skipped),
    // the first call of that function and argument resynchronises the walk.
    for (std::size_t step = 0; step < list.calls.size(); ++step) {
        const std::size_t index = (list.next + step) % list.calls.size();
        const AggregateCall& call = list.calls[index];
        if (call.function == function && call.argument == argument) {
            list.next = (index + 1) % list.calls.size();
            return call.quantifier;
        }
    }
    return Quantifier::None;
}

const Value13* Aggregates::numberOrDate(const std::string& function, int columnIndex, Quantifier quantifier) {
    const auto key = std::make_tuple(function, columnIndex, quantifier);
    if (auto found = values_.find(key); found != values_.end()) return &found->second;

    Value13 result{};
    if (function == "COUNT") {
        std::size_t count = table_->rows;
        if (columnIndex >= 0) {
            const Column& column = table_->columns[columnIndex];
            count = 0;
            if (quantifier == Quantifier::Distinct) {
                if (column.type == ColumnType::String) {
                    std::set<std::string_view> seen;
                    for (std::size_t row = 0; row < table_->rows; ++row)
                        if (!column.isNull(row)) seen.insert(column.cell(row));
                    count = seen.size();
                } else if (column.type == ColumnType::DateTime) {
                    std::set<DateKey> seen;
                    for (std::size_t row = 0; row < table_->rows; ++row)
                        if (!column.isNull(row)) seen.insert(dateKey(column.values[row]));
                    count = seen.size();
                } else {
                    std::set<const Value13*, decltype(&numberLess)> seen(&numberLess);
                    for (std::size_t row = 0; row < table_->rows; ++row)
                        if (!column.isNull(row)) seen.insert(&column.values[row]);
                    count = seen.size();
                }
            } else {
                for (std::size_t row = 0; row < table_->rows; ++row) count += column.isNull(row) ? 0 : 1;
            }
        }
        numberFromCount(result, count);
    } else {
        const Column& column = table_->columns[columnIndex];
        std::vector<const Value13*> chosen;
        for (std::size_t row = 0; row < table_->rows; ++row)
            if (!column.isNull(row)) chosen.push_back(&column.values[row]);
        const auto less = column.type == ColumnType::Number ? &numberLess : &dateLess;
        if (function == "MIN" || function == "MAX") {
            if (!chosen.empty())
                result = function == "MIN" ? **std::min_element(chosen.begin(), chosen.end(), less)
                                           : **std::max_element(chosen.begin(), chosen.end(), less);
        } else if (column.type == ColumnType::Number) {  // SUM and AVG
            if (quantifier == Quantifier::Distinct) {
                std::sort(chosen.begin(), chosen.end(), &numberLess);
                chosen.erase(std::unique(chosen.begin(), chosen.end(), &numberEqual), chosen.end());
            }
            KITNUMSETZERO(result.data());
            for (const Value13* value : chosen) KITNUMADD(result.data(), result.data(), value->data());
            if (function == "AVG") {
                if (chosen.empty()) {
                    KITNUMSETNULL(result.data());
                } else {
                    Value13 count;
                    numberFromCount(count, chosen.size());
                    KITNUMDIVIDE(result.data(), result.data(), count.data());
                }
            }
        }
    }
    return &values_.emplace(key, result).first->second;
}

bool Aggregates::call(EC ec, HEXP hexp, int16_t capacity, void* result, const char* functionName, void** args) {
    const std::string function = functionName;
    const char* argument = args && args[0] ? static_cast<const char*>(args[0]) : nullptr;
    int columnIndex = -1;
    if (argument) {
        columnIndex = table_ ? table_->find(argument) : -1;
        if (columnIndex < 0) return false;
    } else if (function != "COUNT" || !table_) {
        return false;
    }
    const Quantifier quantifier = quantifierOf(ec, hexp, function, argument ? argument : "*");

    if (columnIndex >= 0 && table_->columns[columnIndex].type == ColumnType::String && function != "COUNT") {
        // MIN or MAX of a String column: the parse allows no other function here.
        const auto key = std::make_tuple(function, columnIndex);
        auto found = texts_.find(key);
        if (found == texts_.end()) {
            const Column& column = table_->columns[columnIndex];
            const char* best = nullptr;
            for (std::size_t row = 0; row < table_->rows; ++row) {
                if (column.isNull(row)) continue;
                const char* text = column.cell(row);
                if (!best || (function == "MIN" ? std::strcmp(text, best) < 0 : std::strcmp(text, best) > 0))
                    best = text;
            }
            found = texts_.emplace(key, best ? best : "").first;
        }
        return FUNSTRVARRESULT(result, capacity, found->second.c_str()) != 0;
    }
    std::memcpy(result, numberOrDate(function, columnIndex, quantifier)->data(), ZEF_VALUE_SIZE);
    return true;
}

}  // namespace zefhost
