// session.cpp - the zef host's container: registration, parsing, loading and evaluation.
#include "session.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "constants.h"
#include "error_report.h"

namespace zefhost {

namespace {

// The sessions alive, found by the container's user value (its index + 1).
std::vector<Session*>& sessions() {
    // The list only grows: a destroyed session leaves a null in its slot, so the ids of the other
    // sessions keep pointing at the right entries.
    static std::vector<Session*> all;
    return all;
}

}  // namespace

std::string describeType(Category category, int16_t type) {
    const char* prefix = category == Category::Range ? "range of " : category == Category::Set ? "set of " : "";
    return prefix + std::string(typeName(type));
}

// Creates the container and enters this session in sessions(), then stores the id in the
// container's user value. That value is the only link back, since the engine calls the static
// callbacks with the container alone and of() has to find the session from it.
Session::Session(DataTable* table) : table_(table), aggregates_(table) {
    ec_ = ZEFCREATEEC(0, &Session::resolve, nullptr, containerFlags);
    if (!ec_) throw std::runtime_error("the formula engine cannot create a container");
    auto& all = sessions();
    // Takes the lowest free slot. With slots {A, null, C} the new session gets index 1 and id 2;
    // with no null among them the list grows by one entry.
    std::size_t slot = 0;
    while (slot < all.size() && all[slot]) ++slot;
    if (slot == all.size()) all.push_back(nullptr);
    all[slot] = this;
    // Ids start at 1, so a user value of 0 finds no session in of().
    id_ = static_cast<int32_t>(slot + 1);
    ZEFSETUSERLONG(ec_, id_);
}

// The string blocks are those evaluate collected, one per String formula. The slot is cleared only
// after the container is gone, so of() can find this session for as long as the container exists.
Session::~Session() {
    for (const auto& [hexp, block] : stringBlocks_) GlobalFree(block);
    ZEFDESTROYEC(ec_);
    sessions()[static_cast<std::size_t>(id_ - 1)] = nullptr;
}

// Gives null for an id out of range and for a cleared slot, so the callbacks test the result
// before they use it.
Session* Session::of(EC ec) {
    const int32_t id = ZEFGETUSERLONG(ec);
    auto& all = sessions();
    return id >= 1 && static_cast<std::size_t>(id) <= all.size() ? all[static_cast<std::size_t>(id - 1)] : nullptr;
}

// Turns a procedure name into an address. The names are a contract with registerColumns, which
// writes "ZefColumnValue" into each item, and with saved blocks, whose items are bound again by
// the same text: renaming one here would leave those unbound.
ZEFPROC Session::resolve(const char* procName) {
    if (!procName) return nullptr;
    if (std::strcmp(procName, "ZefColumnValue") == 0) return reinterpret_cast<ZEFPROC>(&Session::columnValue);
    if (std::strcmp(procName, "ZefAggregate") == 0) return reinterpret_cast<ZEFPROC>(&Session::aggregateEntry);
    if (std::strcmp(procName, "ZefConstant") == 0) return reinterpret_cast<ZEFPROC>(&constantEntry);
    return nullptr;
}

void Session::registerFunctions() {
    if (!FUNDEFINEFUNCTIONS(ec_)) throw std::runtime_error("the container refused the built-in functions");
    if (!Aggregates::registerIn(ec_)) throw std::runtime_error("the container refused the aggregate functions");
    if (!registerConstants(ec_)) throw std::runtime_error("the container refused the constants @PI and @NOW");
}

// Works byte by byte in a fixed order: replace, prefix, cut, then the engine's two checks. "Unit
// price" becomes "Unit_price", and "2024 sales" becomes "_2024_sales".
std::string Session::itemNameFor(const std::string& header) const {
    // A data item's name must be one name of the formula language: characters that cannot
    // stand in a name become "_", and the engine's own rule renames unit words (Days → _Days).
    std::string name;
    for (const char c : header) {
        // isalnum is undefined for negative values, which a plain char above 127 can be.
        const auto u = static_cast<unsigned char>(c);
        name += std::isalnum(u) || c == '_' || c == '@' || c == '#' || c == '$' || u >= 0x81 ? c : '_';
    }
    // An empty header gives "_", so what follows has at least one character to work on.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) name.insert(0, "_");
    // The cut leaves room in converted and for an underscore added below. Headers that differ only
    // after this point get the same name, which registerColumns refuses.
    if (name.size() > 60) name.resize(60);
    char converted[72];
    ZEFINPUTNAMEISKEYWORD(converted, name.c_str());
    name = converted;
    ZEFERROR error;
    if (!ZEFVALIDNAME(ec_, name.c_str(), &error)) name.insert(0, "_");  // AND, DISTINCT, ALL
    return name;
}

// Gives every column its item name and its entry in columnsByItem_, even when the container
// already has the item: columnValue finds the column through that map for loaded items too. Only
// adding the item is skipped for those.
void Session::registerColumns(const std::vector<BlockItem>& present) {
    if (!table_) return;
    for (std::size_t i = 0; i < table_->columns.size(); ++i) {
        Column& column = table_->columns[i];
        column.itemName = itemNameFor(column.header);
        // "Unit price" and "Unit_price" would both be Unit_price, and a formula could not tell
        // them apart. A second call on the same session also ends here, as its names are already
        // in the map.
        if (columnsByItem_.count(column.itemName))
            throw std::runtime_error("the columns \"" + table_->columns[columnsByItem_[column.itemName]].header +
                                     "\" and \"" + column.header + "\" both give the data item name " +
                                     column.itemName);
        columnsByItem_[column.itemName] = static_cast<int>(i);
        bool loaded = false;
        for (const BlockItem& item : present) loaded = loaded || item.name == column.itemName;
        if (loaded) continue;
        ExpressionItem item{};
        item.kind = ZEF_KIND_DATAITEM;
        // The cast relies on the ColumnType enumerators having the values of the engine's type
        // codes.
        item.dataType = static_cast<int16_t>(column.type);
        item.procName = "ZefColumnValue";
        std::snprintf(item.displayName, sizeof item.displayName, "%s", column.itemName.c_str());
        if (!ZEFADDEXPRESSIONITEM(ec_, &item))
            throw std::runtime_error("the container has no room for the data item " + column.itemName);
    }
}

// A formula that does not parse is not thrown: the caller reads the result from the outcome. An
// empty name is passed as null.
ParseOutcome Session::parse(const std::string& name, const std::string& text) {
    ParseOutcome outcome;
    outcome.hexp = ZEFPARSEFORMULA(ec_, 0, text.c_str(), name.empty() ? nullptr : name.c_str(), &outcome.error,
                                   &outcome.type);
    return outcome;
}

// Handed to the engine by load. The report goes to standard error, which keeps the listing of zef
// show on standard output free of it.
int16_t Session::loadError(EC, const char* text, const ZEFERROR* error) {
    std::fprintf(stderr, "zef: a formula of the container does not load:\n%s",
                 formatFormulaError(text ? text : "", *error).c_str());
    return 1;
}

bool Session::load(const std::vector<uint8_t>& block) {
    return ZEFSETECCONTENTS(ec_, static_cast<uint32_t>(block.size()), block.data(), 1, &Session::loadError) != 0;
}

std::vector<uint8_t> Session::block() const {
    std::vector<uint8_t> bytes(ZEFGETECBLOCKSIZE(ec_, 1));
    // The second call returns the bytes written, and the vector is fitted to that count.
    bytes.resize(ZEFGETECBLOCK(ec_, static_cast<uint32_t>(bytes.size()), bytes.data()));
    return bytes;
}

std::vector<Formula> Session::formulas() const {
    std::vector<Formula> all;
    const int16_t count = ZEFGETEXPRESSIONCOUNT(ec_);
    for (int16_t ordinal = 0; ordinal < count; ++ordinal) {
        Formula formula;
        formula.hexp = ZEFHEXPFROMORDINAL(ec_, ordinal);
        // The extra byte holds the terminating zero; the resize to strlen below takes it off
        // again, so a reported length of 5 gives a buffer of 6 and a name of 5. The text is read
        // the same way.
        formula.name.resize(static_cast<std::size_t>(ZEFGETEXPRESSIONNAMELENGTH(ec_, formula.hexp)) + 1);
        ZEFGETEXPRESSIONNAME(ec_, formula.hexp, static_cast<int16_t>(formula.name.size()), formula.name.data());
        formula.name.resize(std::strlen(formula.name.c_str()));
        formula.text.resize(static_cast<std::size_t>(ZEFGETEXPRESSIONTEXTLENGTH(ec_, formula.hexp)) + 1);
        ZEFGETEXPRESSIONTEXT(ec_, formula.hexp, static_cast<int16_t>(formula.text.size()), formula.text.data());
        formula.text.resize(std::strlen(formula.text.c_str()));
        formula.type = ZEFGETEXPRESSIONDATATYPE(ec_, formula.hexp);
        // Set is asked first, so an expression that answered to both questions would count as a
        // Set.
        formula.category = ZEFISEXPRANGE(ec_, formula.hexp, 1)   ? Category::Set
                           : ZEFISEXPRANGE(ec_, formula.hexp, 2) ? Category::Range
                                                                 : Category::Formula;
        all.push_back(std::move(formula));
    }
    return all;
}

std::string Session::extendedText(HEXP hexp) const {
    std::string text(static_cast<std::size_t>(ZEFGETEXTENDEDTEXTLENGTH(ec_, hexp, 0)) + 1, '\0');
    ZEFGETEXTENDEDTEXT(ec_, hexp, static_cast<int16_t>(text.size()), text.data(), 0);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Numbers and DateTimes come back in a fixed-size value, Strings in a global memory block. Data
// items take their values from the row given to setRow, which has to be set before this call.
bool Session::evaluate(const Formula& formula, std::string& text) {
    if (formula.category != Category::Formula) return false;
    if (formula.type == DT_NUMBER || formula.type == DT_DATETIME) {
        Value13 value{};
        if (!ZEFEVALUATEEXPRESSION(ec_, formula.hexp, ZEF_VALUE_SIZE, value.data())) return false;
        text = formula.type == DT_NUMBER ? numberToText(value.data()) : dateToText(value.data());
        return true;
    }
    if (formula.type != DT_STRING) return false;
    // The first evaluation makes an entry with a null handle. The engine gets its address, so the
    // handle stored there is passed in again next time and is freed once, in the destructor.
    HGLOBAL& block = stringBlocks_[formula.hexp];
    int16_t length = 0;
    if (!ZEFEVALUATEEXPRESSIONEXT(ec_, formula.hexp, &length, &block)) return false;
    // The pointer holds only while the block is locked, so the text is copied before the unlock.
    const char* value = static_cast<const char*>(GlobalLock(block));
    text.assign(value ? value : "");
    GlobalUnlock(block);
    return true;
}

int Session::columnFor(const char* itemName) {
    // The engine passes the name from the item's record, so the same address comes back
    // for the same item; the comparison guards against a record that moved.
    const auto lookUp = [&] {
        const auto found = columnsByItem_.find(std::string_view(itemName));
        return found == columnsByItem_.end() ? -1 : found->second;
    };
    for (KnownName& known : knownNames_) {
        // Compares addresses, not texts, which spares the map lookup for a name seen before.
        if (known.name != itemName) continue;
        // A name that found no column is looked up again each time, so the -1 kept for it is never
        // taken as final.
        if (known.column < 0 || std::strcmp(table_->columns[static_cast<std::size_t>(known.column)].itemName.c_str(), itemName) != 0)
            known.column = lookUp();
        return known.column;
    }
    constexpr std::size_t namesKept = 64;  // a few hundred items at most: the rest are looked up
    const int column = lookUp();
    if (knownNames_.size() < namesKept) knownNames_.push_back({itemName, column});
    return column;
}

int16_t Session::columnValue(EC ec, HEXP, int16_t capacity, void* result, const char* itemName) {
    Session* session = of(ec);
    if (!session || !session->table_ || !itemName) return 0;
    // Counted before the test for a row: otherwise a formula tried without one would seem not to
    // depend on the row.
    ++session->valueRequests_;
    const int index = session->columnFor(itemName);
    const Row* row = session->row_;
    if (index < 0 || !row) return 0;
    const auto column = static_cast<std::size_t>(index);
    if (session->table_->columns[column].type == ColumnType::String) {
        // Fails when the text does not fit in capacity; the formula then sees no value, and the
        // row is noted for a later report.
        if (FUNSTRVARRESULT(result, capacity, row->fields[column].c_str())) return 1;
        if (session->oversizedValues_++ == 0) session->firstOversizedRow_ = session->rowNumber_;
        return 0;
    }
    // result must have room for ZEF_VALUE_SIZE bytes, as capacity is not consulted for these
    // types.
    std::memcpy(result, row->values[column].data(), ZEF_VALUE_SIZE);
    return 1;
}

int16_t Session::aggregateEntry(EC ec, HEXP hexp, int16_t capacity, void* result, const char* funcName, void** args) {
    Session* session = of(ec);
    if (!session || !funcName) return 0;
    try {
        return session->aggregates_.call(ec, hexp, capacity, result, funcName, args) ? 1 : 0;
    } catch (...) {  // nothing may unwind through the engine
        return 0;
    }
}

}  // namespace zefhost
