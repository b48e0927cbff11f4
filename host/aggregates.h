// aggregates.h - the host's aggregate functions SUM, AVG, MIN, MAX and COUNT.
//
// Each is a function item with one by-name parameter: the engine hands the entry the name
// of the data item written in the call, and the host computes the value over the whole
// column, once, and keeps it for every later call. COUNT's parameter has type 5, so
// COUNT(*) is accepted and reaches the entry without arguments; it counts the rows. The
// function flags let a call carry DISTINCT or ALL (the container recognises the words
// with creation flag 0x04): DISTINCT takes each distinct value once.
//
// Empty cells are nulls and do not count: SUM and AVG add the non-null Numbers (AVG of no
// values is null, SUM of none is 0), MIN and MAX take any column type and give a value of
// that type (Strings compare byte by byte; the empty text is no value), COUNT(x) counts the
// non-null values.
//
// The engine does not tell a function entry whether DISTINCT was written. The host learns
// it from the formula's source text: it lists the aggregate calls of each formula in the
// order they are written, which is the order in which one evaluation of the formula makes
// them (an aggregate's argument is a data item, so no call lies inside another), and
// matches each call to its place in that list.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data_table.h"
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

class Aggregates {
public:
    explicit Aggregates(const DataTable* table) : table_(table) {}

    // Registers the five functions in the container; false when the container refuses one.
    static bool registerIn(EC ec);

    // The entry's work: writes the value of the call into result; false when it cannot.
    bool call(EC ec, HEXP hexp, int16_t capacity, void* result, const char* functionName, void** args);

private:
    Quantifier quantifierOf(EC ec, HEXP hexp, const std::string& function, const std::string& argument);
    const Value13* numberOrDate(const std::string& function, int column, Quantifier quantifier);

    struct CallList {
        std::vector<AggregateCall> calls;
        std::size_t next = 0;
    };
    const DataTable* table_;
    std::map<HEXP, CallList> calls_;
    std::map<std::tuple<std::string, int, Quantifier>, Value13> values_;
    std::map<std::tuple<std::string, int>, std::string> texts_;
};

}  // namespace zefhost
