// aggregates.h - the host's aggregate functions SUM, AVG, MIN, MAX and COUNT.
//
// Each is a function item with one by-name parameter: the engine hands the entry the name
// of the data item written in the call, and the host gives the value over the whole
// column. COUNT's parameter has type 5, so COUNT(*) is accepted and reaches the entry
// without arguments; it counts the rows. The function flags let a call carry DISTINCT or
// ALL (the container recognises the words with creation flag 0x04): DISTINCT takes each
// distinct value once.
//
// Empty cells are nulls and do not count: SUM and AVG add the non-null Numbers (AVG of no
// values is null, SUM of none is 0), MIN and MAX take any column type and give a value of
// that type (Strings compare byte by byte; the empty text is no value; of equal values the
// first counts), COUNT(x) counts the non-null values. SUM adds exactly (exact_sum.h); AVG
// is that sum, rounded, divided by the count.
//
// The rows stream by, so the values come from a pass over the rows before the rows are
// computed: prepare() lists the calls that the container's formulas make, each row adds
// to their states (memory for a count, a sum, a least or greatest value, and the distinct
// values of a DISTINCT call), states of parts of the file merge in the order of the parts,
// and finish() turns them into the values the calls give. Until then a call gives a zero
// of its type, so that the formulas can be evaluated to see what they ask for.
//
// The engine does not tell a function entry whether DISTINCT was written. The host learns
// it from the formula's source text: it lists the aggregate calls of each formula in the
// order they are written, which is the order in which one evaluation of the formula makes
// them (an aggregate's argument is a data item, so no call lies inside another), and
// matches each call to its place in that list.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "data_table.h"
#include "exact_sum.h"
#include "wire.h"
#include "zef21.h"

namespace zefhost {

enum class Quantifier { None, Distinct, All };

struct AggregateCall {
    std::string function;
    Quantifier quantifier = Quantifier::None;
    std::string argument;  // the data item's name, or "*"
};

// The calls of the given functions in a formula's text, in the order they are written.
std::vector<AggregateCall> findAggregateCalls(std::string_view text, const std::vector<std::string>& functions);

enum class AggregateFunction { Sum, Avg, Min, Max, Count };

// One aggregate: its function, its column (-1 for COUNT(*)) and whether it takes each
// distinct value once.
struct AggregateKey {
    AggregateFunction function;
    int column;
    bool distinct;
    auto operator<=>(const AggregateKey&) const = default;
};

// What one aggregate has seen of the rows so far.
class AggregateState {
public:
    void add(const AggregateKey& key, const DataTable& table, const Row& row);
    // Adds the state of the rows that follow these.
    void merge(const AggregateKey& key, const DataTable& table, const AggregateState& later);
    void write(WireWriter& out) const;
    void read(WireReader& in);

    // The aggregate's value: a Number or DateTime value, or for MIN and MAX of a String
    // column the text.
    struct Result {
        Value13 value{};
        std::string text;
    };
    Result result(const AggregateKey& key) const;

private:
    void consider(const AggregateKey& key, ColumnType type, const Value13& value, const std::string& text);

    uint64_t count_ = 0;
    ExactSum sum_;
    bool hasBest_ = false;  // MIN and MAX: the least or greatest value so far
    Value13 best_{};
    std::string bestText_;
    std::unordered_set<std::string> distinct_;  // DISTINCT: the values, as text
};

class Aggregates {
public:
    explicit Aggregates(const DataTable* table) : table_(table) {}

    // Registers the five functions in the container; false when the container refuses one.
    static bool registerIn(EC ec);

    // Lists the aggregates the container's formulas call; each gets an empty state.
    void prepare(EC ec);
    bool any() const { return !states_.empty(); }
    void add(const Row& row);
    // The states, written for the parent process, and merged there in the order of the
    // parts of the file; clear() empties them for the next part.
    void writeStates(WireWriter& out) const;
    void mergeStates(WireReader& in);
    void clear();
    // The values of the calls from now on.
    void finish();

    // The entry's work: writes the value of the call into result; false when it cannot.
    bool call(EC ec, HEXP hexp, int16_t capacity, void* result, const char* functionName, void** args);

private:
    Quantifier quantifierOf(EC ec, HEXP hexp, const std::string& function, const std::string& argument);
    std::optional<AggregateKey> keyOf(const std::string& function, const char* argument, Quantifier quantifier) const;

    struct CallList {
        std::vector<AggregateCall> calls;
        std::size_t next = 0;
    };
    const DataTable* table_;
    std::map<HEXP, CallList> calls_;
    std::map<AggregateKey, AggregateState> states_;
    std::map<AggregateKey, AggregateState::Result> results_;
    bool finished_ = false;
};

}  // namespace zefhost
