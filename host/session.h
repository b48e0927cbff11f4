// session.h - one expression container of the zef host over the columns of one CSV file:
// what the host registers in it (the 45 built-ins, the aggregates, one data item per
// column), the formulas it parses into it, and the evaluation of those formulas for the
// record at hand.
//
// Besides the built-ins and the aggregates the host offers the constants @PI and @NOW.
// Every container is made with creation flags 0x84: DISTINCT and ALL are recognised in
// calls (for the aggregates) and ranges and sets may be written. A data item's value
// procedure and the aggregates' entry are bound by name through the resolve callback
// ("ZefColumnValue", "ZefAggregate", "ZefConstant"), which is also what binds the data items of a loaded
// container block again. The callbacks find their session through the container's user
// value.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "aggregates.h"
#include "data_table.h"
#include "zef21.h"

namespace zefhost {

constexpr uint16_t containerFlags = ZEF_FLAG_QUANTIFIERS | ZEF_FLAG_RANGES;

enum class Category { Formula, Range, Set };

struct Formula {
    HEXP hexp = 0;
    std::string name;
    std::string text;
    int16_t type = DT_INVALID;
    Category category = Category::Formula;
};

// "Number", "range of DateTime", "set of String", ...
std::string describeType(Category category, int16_t type);

struct ParseOutcome {
    HEXP hexp = 0;
    ZEFERROR error{};
    int16_t type = DT_INVALID;
};

// A data item as a container block lists it.
struct BlockItem {
    std::string name;
    int16_t type = DT_INVALID;
};

class Session {
public:
    // table may be null: a container without data items (zef check without --data).
    explicit Session(DataTable* table);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    EC ec() const { return ec_; }

    // The built-ins, the aggregates and the constants; throws std::runtime_error when the
    // container refuses them.
    void registerFunctions();
    // One data item per column of the table, except the columns whose data item is already
    // in the container (listed in present); the columns get their item names here.
    void registerColumns(const std::vector<BlockItem>& present = {});

    ParseOutcome parse(const std::string& name, const std::string& text);
    // Fills the container from a block (zef's own file layout is read by block_file.h);
    // every formula that does not load is reported on standard error. False when the block
    // did not load completely.
    bool load(const std::vector<uint8_t>& block);
    std::vector<uint8_t> block() const;

    // The container's expressions, in order.
    std::vector<Formula> formulas() const;
    std::string extendedText(HEXP hexp) const;

    // Evaluates a formula of type Number, DateTime or String for the current row and gives
    // its value as text; false when the evaluation yields no value.
    bool evaluate(const Formula& formula, std::string& text);
    // The record whose values the data items give; null: none (their values are asked for
    // but not given), as when the formulas are looked at before the rows.
    void setRow(const Row* row, std::size_t number) {
        row_ = row;
        rowNumber_ = number;
    }
    Aggregates& aggregates() { return aggregates_; }
    // How many times a data item's value was asked for: a formula whose evaluation asks for
    // none does not depend on the row.
    std::size_t valueRequests() const { return valueRequests_; }
    // The String values that did not fit a value block (65,535 bytes): they reached the
    // formulas as no value. The first row where it happened, by the row numbers given to
    // setRow.
    std::size_t oversizedValues() const { return oversizedValues_; }
    std::size_t firstOversizedRow() const { return firstOversizedRow_; }
    void clearOversizedValues() { oversizedValues_ = firstOversizedRow_ = 0; }

    static Session* of(EC ec);
    static ZEFPROC resolve(const char* procName);

private:
    static int16_t columnValue(EC ec, HEXP hexp, int16_t capacity, void* result, const char* itemName);
    static int16_t aggregateEntry(EC ec, HEXP hexp, int16_t capacity, void* result, const char* funcName, void** args);
    static int16_t loadError(EC ec, const char* text, const ZEFERROR* error);
    int columnFor(const char* itemName);
    std::string itemNameFor(const std::string& header) const;

    EC ec_ = 0;
    DataTable* table_;
    Aggregates aggregates_;
    const Row* row_ = nullptr;
    std::size_t rowNumber_ = 0;
    std::size_t valueRequests_ = 0;
    std::size_t oversizedValues_ = 0;
    std::size_t firstOversizedRow_ = 0;
    std::map<std::string, int, std::less<>> columnsByItem_;
    struct KnownName {
        const char* name;  // an item name as the engine passed it
        int column;
    };
    std::vector<KnownName> knownNames_;  // the names asked for, by address
    std::map<HEXP, HGLOBAL> stringBlocks_;
    int32_t id_ = 0;
};

}  // namespace zefhost
