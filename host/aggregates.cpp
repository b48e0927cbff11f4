// aggregates.cpp - SUM, AVG, MIN, MAX and COUNT: their states over the rows, merged and
// finished, and the values the calls give.
#include "aggregates.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace zefhost {

namespace {

// The names in this table serve three uses that must agree: registerIn gives them to the engine,
// findAggregateCalls searches for them, and functionNamed must know each of them, or keyOf finds
// no key.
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

// Takes an unsigned char because std::isalnum is undefined for negative values, which a plain char
// holding a byte above 0x7F may be.
bool isNameChar(unsigned char c) {
    return std::isalnum(c) || c == '@' || c == '#' || c == '$' || c == '_' || c == '.' || c >= 0x81;
}

Value13 numberFromCount(std::size_t count) {
    Value13 value{};
    const std::string digits = std::to_string(count);
    KITNUMFROMTEXT(value.data(), digits.c_str());
    return value;
}

// The text a DISTINCT call tells values apart by: equal values have equal texts.
std::string distinctText(ColumnType type, const Value13& value, const std::string& field) {
    // Strings are told apart byte by byte, so "Ab" and "ab" are two values. Numbers and dates go
    // through their value, not the field as it was written.
    if (type == ColumnType::String) return field;
    return type == ColumnType::Number ? numberToText(value.data()) : dateToText(value.data());
}

std::optional<AggregateFunction> functionNamed(const std::string& name) {
    static const std::map<std::string, AggregateFunction> functions = {
        {"SUM", AggregateFunction::Sum}, {"AVG", AggregateFunction::Avg}, {"MIN", AggregateFunction::Min},
        {"MAX", AggregateFunction::Max}, {"COUNT", AggregateFunction::Count}};
    const auto found = functions.find(name);
    return found == functions.end() ? std::nullopt : std::optional(found->second);
}

bool isLeastOrGreatest(AggregateFunction function) {
    return function == AggregateFunction::Min || function == AggregateFunction::Max;
}

}  // namespace

// Scans left to right, so the calls come out in text order, which quantifierOf depends on.
// "SUM(DISTINCT Qty) / COUNT(*)" gives SUM with Distinct and "Qty", then COUNT with None and "*".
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
            // In 'it''s SUM(x)' the doubled quote is stepped over as a pair, so the literal goes
            // on and the SUM inside it is not taken for a call.
            for (++pos; pos < text.size(); ++pos) {
                if ((text[pos] == '\\' || text[pos] == '\'') && pos + 1 < text.size() && text[pos + 1] == '\'') {
                    ++pos;
                    continue;
                }
                if (text[pos] == '\'') break;
            }
            // Steps past the closing quote. For an unterminated literal pos ends one beyond the
            // size, which the loop condition takes as the end.
            ++pos;
            continue;
        }
        if (!isNameChar(static_cast<unsigned char>(c))) {
            ++pos;
            continue;
        }
        // The name is taken whole, so the SUM in MYSUM(x) does not match. Since pos is now behind
        // it, the continue below cannot loop on the same name.
        const std::string_view name = readName();
        std::size_t afterName = pos;
        while (afterName < text.size() && (text[afterName] == ' ' || text[afterName] == '\t' || text[afterName] == '\n'))
            ++afterName;
        // The function name must match in case, unlike DISTINCT and ALL below.
        if (afterName >= text.size() || text[afterName] != '(' ||
            std::find(functions.begin(), functions.end(), name) == functions.end())
            continue;
        pos = afterName + 1;
        AggregateCall call{std::string(name), Quantifier::None, {}};
        skipBlanks();
        const std::size_t wordStart = pos;
        const std::string_view word = readName();
        // The first word may already be the argument: in SUM(Qty) it is "Qty", so pos goes back to
        // wordStart and the word is read again as the argument.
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
    // Stops at the first item the engine refuses; those added before it stay in the container.
    for (const AggregateDefinition& definition : definitions) {
        ExpressionItem item{};
        item.kind = ZEF_KIND_FUNCTION;
        item.dataType = definition.resultType;
        item.procName = "ZefAggregate";
        item.entry = nullptr;  // the resolve callback binds ZefAggregate
        std::snprintf(item.displayName, sizeof item.displayName, "%s", definition.name);
        item.paramCount = 1;
        item.fifth = quantifierAllowed;
        // The leading 1 has the argument passed by name: call() receives the column's name as text
        // and looks it up itself.
        item.params[0] = ZEFPARAM{1, definition.parameterType, 0};
        if (!ZEFADDEXPRESSIONITEM(ec, &item)) return false;
    }
    return true;
}

// The engine passes a function and an argument but no quantifier, so it is recovered from the
// formula's text by following the calls in step. In "SUM(Qty) + SUM(DISTINCT Qty)" the first call
// matches index 0 and moves next to 1, the second gives Distinct and wraps next to 0, ready for
// another evaluation.
Quantifier Aggregates::quantifierOf(EC ec, HEXP hexp, const std::string& function, const std::string& argument) {
    auto found = calls_.find(hexp);
    if (found == calls_.end()) {
        std::string text(static_cast<std::size_t>(ZEFGETEXPRESSIONTEXTLENGTH(ec, hexp)) + 1, '\0');
        ZEFGETEXPRESSIONTEXT(ec, hexp, static_cast<int16_t>(text.size()), text.data());
        std::vector<std::string> names;
        for (const AggregateDefinition& definition : definitions) names.emplace_back(definition.name);
        // The text is read once for each handle and the list then kept. c_str() ends the scan at
        // the terminator, which is itself part of the string's size.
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

// The first value is taken unconditionally. Both comparisons are strict, so on a tie the earlier
// value stays. Strings compare by bytes and use only text; other types use only value.
void AggregateState::consider(const AggregateKey& key, ColumnType type, const Value13& value, const std::string& text) {
    bool better = !hasBest_;
    if (hasBest_) {
        const bool less = type == ColumnType::String ? text < bestText_ : valueLess(type, value, best_);
        const bool greater = type == ColumnType::String ? bestText_ < text : valueLess(type, best_, value);
        better = key.function == AggregateFunction::Min ? less : greater;
    }
    if (!better) return;
    hasBest_ = true;
    if (type == ColumnType::String) bestText_ = text;
    else best_ = value;
}

void AggregateState::add(const AggregateKey& key, const DataTable& table, const Row& row) {
    if (key.column < 0) {  // COUNT(*)
        ++count_;
        return;
    }
    const auto index = static_cast<std::size_t>(key.column);
    const ColumnType type = table.columns[index].type;
    const std::string& field = row.fields[index];
    const Value13& value = row.values[index];
    // Nulls are left out of all aggregates over a column; COUNT(*) has returned above and counts
    // the row regardless.
    if (isNull(type, field, value)) return;
    if (isLeastOrGreatest(key.function)) {
        consider(key, type, value, field);
    } else if (key.distinct) {
        // Only the texts are kept, without touching count_ or sum_: a value may turn up again in
        // another part of the rows, so its share can't be settled before the merge.
        distinct_.insert(distinctText(type, value, field));
    } else {
        // COUNT accepts columns of any type, so its values must not reach the sum.
        if (key.function != AggregateFunction::Count) sum_.add(value.data());
        ++count_;
    }
}

void AggregateState::merge(const AggregateKey& key, const DataTable& table, const AggregateState& later) {
    count_ += later.count_;
    sum_.add(later.sum_);
    // The union counts a value found in both parts once.
    distinct_.insert(later.distinct_.begin(), later.distinct_.end());
    // For COUNT(*) the column is -1, which is no index; hasBest_ is never set for it, so the
    // lookup is not reached.
    if (later.hasBest_) {
        const ColumnType type = table.columns[static_cast<std::size_t>(key.column)].type;
        consider(key, type, later.best_, later.bestText_);
    }
}

// All fields are written whatever the function, so read() needs no key. The two must keep the same
// order.
void AggregateState::write(WireWriter& out) const {
    out.number(count_);
    sum_.write(out);
    out.number(hasBest_ ? 1 : 0);
    out.bytes(best_.data(), best_.size());
    out.text(bestText_);
    out.number(distinct_.size());
    for (const std::string& text : distinct_) out.text(text);
}

void AggregateState::read(WireReader& in) {
    count_ = in.number();
    sum_.read(in);
    hasBest_ = in.number() != 0;
    in.bytes(best_.data(), best_.size());
    bestText_ = in.text();
    // The texts are added to those already in the set, so read() needs a fresh state, as
    // mergeStates gives it.
    for (uint64_t count = in.number(); count > 0; --count) distinct_.emplace(in.text());
}

AggregateState::Result AggregateState::result(const AggregateKey& key) const {
    Result result;
    if (isLeastOrGreatest(key.function)) {
        if (hasBest_) {
            result.value = best_;
            result.text = bestText_;
        }
        return result;
    }
    const std::size_t count = key.distinct ? distinct_.size() : count_;
    // Returns before the texts are turned into numbers, since those of a COUNT(DISTINCT) may be
    // strings or dates.
    if (key.function == AggregateFunction::Count) {
        result.value = numberFromCount(count);
        return result;
    }
    // The distinct sum is formed only here. For 2, 2 and 4 the set holds two texts, so the sum is
    // 6 and the average 3, where a plain AVG divides 8 by 3.
    ExactSum distinctSum;
    for (const std::string& text : distinct_) {
        Value13 value{};
        KITNUMFROMTEXT(value.data(), text.c_str());
        distinctSum.add(value.data());
    }
    result.value = key.distinct ? distinctSum.value() : sum_.value();
    if (key.function == AggregateFunction::Avg) {
        // With no values counted the average is null, which also avoids a division by zero.
        if (count == 0) KITNUMSETNULL(result.value.data());
        else KITNUMDIVIDE(result.value.data(), result.value.data(), numberFromCount(count).data());
    }
    return result;
}

std::optional<AggregateKey> Aggregates::keyOf(const std::string& function, const char* argument,
                                              Quantifier quantifier) const {
    const auto named = functionNamed(function);
    if (!named || !table_) return std::nullopt;
    const int column = argument ? table_->find(argument) : -1;
    // A given argument must name a column; a missing one is accepted for COUNT alone.
    if (argument ? column < 0 : *named != AggregateFunction::Count) return std::nullopt;
    // MIN and MAX are the same over the distinct values.
    return AggregateKey{*named, column, quantifier == Quantifier::Distinct && !isLeastOrGreatest(*named)};
}

// Must run before the rows are added, because add() feeds only the states that exist. Equal calls
// in several formulas share one state, and try_emplace leaves a state already begun as it is.
void Aggregates::prepare(EC ec) {
    std::vector<std::string> names;
    for (const AggregateDefinition& definition : definitions) names.emplace_back(definition.name);
    const int16_t count = ZEFGETEXPRESSIONCOUNT(ec);
    for (int16_t ordinal = 0; ordinal < count; ++ordinal) {
        const HEXP hexp = ZEFHEXPFROMORDINAL(ec, ordinal);
        std::string text(static_cast<std::size_t>(ZEFGETEXPRESSIONTEXTLENGTH(ec, hexp)) + 1, '\0');
        ZEFGETEXPRESSIONTEXT(ec, hexp, static_cast<int16_t>(text.size()), text.data());
        for (const AggregateCall& call : findAggregateCalls(text.c_str(), names)) {
            const auto key = keyOf(call.function, call.argument == "*" ? nullptr : call.argument.c_str(), call.quantifier);
            if (key) states_.try_emplace(*key);
        }
    }
}

void Aggregates::add(const Row& row) {
    for (auto& [key, state] : states_) state.add(key, *table_, row);
}

// No keys are written, so the side that merges must hold the same keys in the same order, from the
// same formulas and columns.
void Aggregates::writeStates(WireWriter& out) const {
    for (const auto& [key, state] : states_) state.write(out);
}

void Aggregates::mergeStates(WireReader& in) {
    for (auto& [key, state] : states_) {
        AggregateState later;
        later.read(in);
        state.merge(key, *table_, later);
    }
}

void Aggregates::clear() {
    // The keys stay, so rows can be added again without another prepare().
    for (auto& [key, state] : states_) state = AggregateState();
}

void Aggregates::finish() {
    for (const auto& [key, state] : states_) results_[key] = state.result(key);
    finished_ = true;
}

bool Aggregates::call(EC ec, HEXP hexp, int16_t capacity, void* result, const char* functionName, void** args) {
    const std::string function = functionName;
    const char* argument = args && args[0] ? static_cast<const char*>(args[0]) : nullptr;
    // A missing argument is looked up as "*", the form findAggregateCalls stores for COUNT(*).
    const auto key = keyOf(function, argument, quantifierOf(ec, hexp, function, argument ? argument : "*"));
    if (!key) return false;
    // Only MIN and MAX over a string column give text; COUNT over one still gives a Number.
    const bool isText = key->column >= 0 && table_->columns[static_cast<std::size_t>(key->column)].type == ColumnType::String &&
                        isLeastOrGreatest(key->function);
    AggregateState::Result value;
    if (!finished_) {  // before the pass: a zero of the type, or no least value yet
        if (!isLeastOrGreatest(key->function)) KITNUMSETZERO(value.value.data());
    } else if (const auto found = results_.find(*key); found != results_.end()) {
        value = found->second;
    } else {
        // No result exists for this key, as for a formula added after prepare().
        return false;
    }
    if (isText) return FUNSTRVARRESULT(result, capacity, value.text.c_str()) != 0;
    // Capacity applies to text alone; here the caller's buffer must hold ZEF_VALUE_SIZE bytes.
    std::memcpy(result, value.value.data(), ZEF_VALUE_SIZE);
    return true;
}

}  // namespace zefhost
