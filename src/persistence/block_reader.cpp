// block_reader.cpp - ZEFSETECCONTENTS: a container filled from a block of version 0, 1, 2
// or 3 (layout in block_format.h).
//
// The reader restores the operator texts and the data items, asking the container's
// resolve callback for every name, and re-creates every expression by parsing its stored
// text under its stored name. In blocks of versions 2 and 3 a formula that names a
// formula stored later ("Unknown function" for a name of the block) is deferred and parsed
// again once the others are in; the container's expressions end in the block's order. A
// formula that fails for another reason goes to the loading fix (load_fix.h).
//
// Safety. Every length, count and text is checked against the block length before it is
// read: a text whose terminator does not lie inside the block, or a record or header that
// passes its end, is a truncated block and ends the reading with 0. The display name of
// each record is ended inside the record, and every record is registered as a data item
// whatever kind its bytes say. What was restored before a failure stays in the container.
//
// Decisions where the format leaves room:
//  - a section that counts 0 entries may end the block (the writer writes an empty
//    data-item list that way); a block that ends one byte into a section marker is
//    truncated; bytes after the data items that are not an expression section are ignored;
//  - a deferred pass that loads no expression ends the reading with 0 and reports the
//    first formula it could not load (with its "Unknown function" error), since the next
//    pass would find the same names missing;
//  - the error procedure, when given, hears of every formula the reader gives up on;
//    without it, blocks of versions 2 and 3 show a code 121 or an unresolved deferral
//    through the load error display, while other parse errors are shown by the editor in
//    correction mode, and blocks of versions 0 and 1 report nothing;
//  - a version 0 text rewritten for keyword names is not limited to its length plus 100.
#include <cstring>
#include <string>
#include <vector>

#include "common/growable_array.h"
#include "common/library.h"
#include "language/error_record.h"
#include "outside/kitlib/kitlib.h"
#include "persistence/block_format.h"
#include "persistence/load_fix.h"
#include "store/container.h"
#include "store/expressions.h"
#include "store/items.h"

namespace zef {
namespace {

constexpr char kReportAverage[] = "ReportAverage";
constexpr char kWordDelimiters[] = " \t\r()*+-/|,";
constexpr size_t kKeywordWordLimit = 16;  // only shorter words of a version 0 text are converted
constexpr size_t kKeywordNameLimit = 70;  // the keyword test takes names shorter than this

// A deferred formula: its text in the block, or a corrected text of the editor (followed
// by its name) in a global block that the list owns; and its place in the block.
struct DeferredEntry {
    uint32_t blockOffset;
    HGLOBAL corrected;
    uint16_t index;
};
static_assert(sizeof(DeferredEntry) == 8, "deferred entry layout");

// The deferred list, a growable array in the container's item store.
class DeferredList {
public:
    explicit DeferredList(StoreId store) : store_(store) {}
    DeferredList(const DeferredList&) = delete;
    DeferredList& operator=(const DeferredList&) = delete;
    ~DeferredList() { release(); }

    bool append(const DeferredEntry& entry) {
        if (array_ == 0) {
            array_ = array::create(store_, sizeof(DeferredEntry), 1);
            if (array_ == 0) return false;
        } else if (array::insert(store_, array_, -1) == 0) {
            return false;
        }
        std::memcpy(array::element(store_, array_, count() - 1), &entry, sizeof entry);
        return true;
    }
    int count() const { return array::count(store_, array_); }
    DeferredEntry at(int i) const {
        DeferredEntry entry;
        std::memcpy(&entry, array::element(store_, array_, i), sizeof entry);
        return entry;
    }
    // The corrected text of an entry now belongs to another list.
    void disown(int i) {
        DeferredEntry entry = at(i);
        entry.corrected = 0;
        std::memcpy(array::element(store_, array_, i), &entry, sizeof entry);
    }
    void swap(DeferredList& other) { std::swap(array_, other.array_); }
    void release() {
        for (int i = 0; i < count(); ++i) {
            if (HGLOBAL text = at(i).corrected; text != 0) GlobalFree(text);
        }
        array::release(store_, array_);
        array_ = 0;
    }

private:
    StoreId store_;
    LocalHandle array_ = 0;
};

// The order array: one expression handle per stored expression, in global memory.
class OrderArray {
public:
    bool allocate(uint32_t count) {
        block_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, count * sizeof(HEXP));
        if (block_ == 0) return false;
        entries_ = static_cast<HEXP*>(GlobalLock(block_));
        return true;
    }
    ~OrderArray() {
        if (block_ == 0) return;
        GlobalUnlock(block_);
        GlobalFree(block_);
    }
    HEXP& operator[](uint32_t i) { return entries_[i]; }

private:
    HGLOBAL block_ = 0;
    HEXP* entries_ = nullptr;
};

class BlockReader {
public:
    BlockReader(EC ec, ExpressionContainer& c, const uint8_t* block, uint32_t length, int version,
                bool loadExpressions, ZEFLOADERRPROC errorProc)
        : ec_(ec), c_(c), block_(block), length_(length), version_(version),
          loadExpressions_(loadExpressions), errorProc_(errorProc), deferred_(c.itemStore) {
        position_ = version == 0 ? 0 : 1;
    }

    bool read() {
        bool done = false;
        if (!readOperatorTexts(done)) return false;
        if (done) return true;
        uint16_t marker = 0;
        if (!peekMarker(marker)) return false;
        if (marker == block::kDataItemMarker) {
            if (!readDataItems()) return false;
            if (version_ <= 2) convertReportAverage();
            if (position_ == length_) return true;
            if (!peekMarker(marker)) return false;
        }
        if (version_ == 0 && marker == block::kFunctionMarker) {
            if (!skipFunctions()) return false;
            if (position_ == length_) return true;
            if (!peekMarker(marker)) return false;
        }
        if (marker != block::kExpressionMarker || !loadExpressions_) return true;
        return readExpressions();
    }

private:
    // --- bounded reading -------------------------------------------------------------------
    uint32_t remaining() const { return length_ - position_; }

    // The zero-terminated text at the position; false when its terminator is not inside
    // the block. The position moves past the terminator.
    bool takeText(const char*& text, uint32_t& textLength) {
        if (position_ >= length_) return false;
        const void* end = std::memchr(block_ + position_, 0, remaining());
        if (end == nullptr) return false;
        text = reinterpret_cast<const char*>(block_ + position_);
        textLength = uint32_t(static_cast<const uint8_t*>(end) - (block_ + position_));
        position_ += textLength + 1;
        return true;
    }

    // The marker of the next section; false when fewer than two bytes are left.
    bool peekMarker(uint16_t& marker) const {
        if (remaining() < 2) return false;
        marker = block::readU16(block_ + position_);
        return true;
    }

    // A section header. A count of 0 may end the block; otherwise more must follow.
    bool takeHeader(uint16_t& count) {
        if (remaining() < block::kSectionHeader) return false;
        count = block::readU16(block_ + position_ + 2);
        position_ += block::kSectionHeader;
        return position_ < length_ || count == 0;
    }

    // --- operator texts ----------------------------------------------------------------------
    bool readOperatorTexts(bool& done) {
        for (int i = 0; i < block::kOperatorTexts; ++i) {
            const char* text = nullptr;
            uint32_t textLength = 0;
            if (!takeText(text, textLength)) return false;
            if (textLength != 0 && !restoreOperator(c_.operatorTable[i / 4], i % 4, text)) return false;
            if (position_ == length_) {
                done = true;
                return i == block::kOperatorTexts - 1;
            }
        }
        return true;
    }

    bool restoreOperator(OperatorGroupEntry& group, int slot, const char* text) {
        LocalHandle copy = storeText(c_.itemStore, text);
        if (copy == 0) return false;
        group.text[slot] = w16::FarRef(c_.itemStore, copy);
        if (c_.resolveCallback == 0) return true;
        ZEFPROC entry = procOf<ZEFRESOLVEPROC>(c_.resolveCallback)(textAt(c_.itemStore, copy));
        if (group.entry[slot] != 0) w16::FreeProcInstance(group.entry[slot]);
        group.entry[slot] = 0;
        if (entry == nullptr) {
            w16::LocalFree(c_.itemStore, copy);
            group.text[slot] = 0;
            return false;
        }
        group.entry[slot] = w16::MakeProcInstance(reinterpret_cast<w16::Proc>(entry));
        return true;
    }

    // --- data items --------------------------------------------------------------------------
    uint32_t recordSize() const {
        return version_ == 0 ? block::kRecordSizeV0 : version_ == 1 ? block::kRecordSizeV1 : block::kRecordSize;
    }

    bool readDataItems() {
        uint16_t count = 0;
        if (!takeHeader(count)) return false;
        for (uint16_t i = 0; i < count; ++i) {
            // The record and at least the terminator of its procedure name must follow.
            if (remaining() <= recordSize()) return false;
            const uint8_t* record = block_ + position_;
            position_ += recordSize();
            const char* procName = nullptr;
            uint32_t nameLength = 0;
            if (!takeText(procName, nameLength)) return false;
            if (!restoreDataItem(record, procName)) return false;
        }
        return true;
    }

    // The record of the block as the item the container keeps.
    void convertRecord(const uint8_t* record, ExpressionItem& item) {
        if (version_ >= 2) {
            ItemRecord stored;
            std::memcpy(&stored, record, block::kRecordSize);
            item.dataType = stored.dataType;
            std::memcpy(item.displayName, stored.displayName, sizeof item.displayName);
            item.paramCount = stored.paramCount;
            item.third = stored.third;
            item.fourth = stored.fourth;
            item.fifth = stored.fifth;
            return;
        }
        item.dataType = int16_t(block::readU16(record + 2));
        char name[block::kOldNameSize + 1] = {};
        std::memcpy(name, record + block::kOldNameOffset, block::kOldNameSize);
        const uint8_t* fields = record + block::kOldFieldsOffset;
        item.paramCount = int16_t(block::readU16(fields));
        if (version_ == 1) {
            std::memcpy(item.displayName, name, sizeof name);
            item.third = int16_t(block::readU16(fields + 2));
            item.fourth = int16_t(block::readU16(fields + 4));
            item.fifth = block::readU16(fields + 6);
            return;
        }
        // Version 0 names may be unit words, which later versions no longer accept as names.
        if (ZEFINPUTNAMEISKEYWORD(item.displayName, name)) keywordNames_ = true;
    }

    bool restoreDataItem(const uint8_t* record, const char* procName) {
        ExpressionItem item{};
        convertRecord(record, item);
        item.kind = kDataItem;
        item.displayName[sizeof item.displayName - 1] = 0;
        item.procName = procName;
        LocalHandle before = c_.dataItemList;
        int countBefore = array::count(c_.itemStore, before);
        if (ZEFADDEXPRESSIONITEM(ec_, &item) == 0) return false;
        LocalHandle added = array::handleAt(c_.itemStore, c_.dataItemList, countBefore);
        const ItemRecord* stored = itemAt(c_.itemStore, added);
        if (stored == nullptr || stored->procNameRef == 0) return false;
        return c_.resolveCallback == 0 || stored->entryRef != 0;
    }

    // Blocks before version 3 did not keep the subclass of data items: they take the one
    // of the first parameter of the host's "ReportAverage" function.
    void convertReportAverage() {
        LocalHandle function = findItem(c_.itemStore, c_.functionList, kReportAverage);
        const ItemRecord* record = itemAt(c_.itemStore, function);
        if (record == nullptr || storedParamCount(c_.itemStore, function) == 0) return;
        int16_t subclass = record->params[0].subclass;
        int n = array::count(c_.itemStore, c_.dataItemList);
        for (int i = 0; i < n; ++i) {
            ItemRecord* item = itemAt(c_.itemStore, array::handleAt(c_.itemStore, c_.dataItemList, i));
            if (item != nullptr) item->third = subclass;
        }
    }

    bool skipFunctions() {
        uint16_t count = 0;
        if (!takeHeader(count)) return false;
        for (uint16_t i = 0; i < count; ++i) {
            if (remaining() < block::kRecordSizeV0) return false;
            int16_t params = int16_t(block::readU16(block_ + position_ + block::kOldParamCountOffset));
            uint32_t size = (9u + uint32_t(params < 0 ? 0 : params)) * 6u;
            if (remaining() < size) return false;
            position_ += size;
            const char* text = nullptr;
            uint32_t textLength = 0;
            if (!takeText(text, textLength)) return false;
        }
        return true;
    }

    // --- expressions -------------------------------------------------------------------------
    enum class Outcome { Parsed, Deferred, Failed };

    void report(const char* text, const ZEFERROR& error) const {
        if (errorProc_ != nullptr) {
            errorProc_(ec_, text, &error);
        } else if (version_ >= 2) {
            displayLoadError(ec_, text, error);
        }
    }

    bool readExpressions() {
        uint16_t count = 0;
        if (!takeHeader(count)) return false;
        pairs_ = {reinterpret_cast<const char*>(block_ + position_), remaining(), count};
        if (version_ < 2) return readInOrder(count);
        if (count != 0 && !order_.allocate(count)) {
            ZEFERROR error{kErrMemory, 0, 0};
            report(pairs_.start, error);
            return false;
        }
        for (uint16_t i = 0; i < count; ++i) {
            uint32_t textOffset = position_;
            const char* text = nullptr;
            const char* name = nullptr;
            if (!takePair(text, name)) return false;
            ZEFERROR error{};
            if (attempt(text, name, {textOffset, 0, i}, deferred_, error) == Outcome::Failed) return false;
        }
        return runDeferredPasses() && restoreOrder(count);
    }

    bool takePair(const char*& text, const char*& name) {
        uint32_t textLength = 0;
        uint32_t nameLength = 0;
        return takeText(text, textLength) && takeText(name, nameLength);
    }

    // Versions 0 and 1: every expression at its place; the first failure ends the reading.
    bool readInOrder(uint16_t count) {
        for (uint16_t i = 0; i < count; ++i) {
            const char* text = nullptr;
            const char* name = nullptr;
            if (!takePair(text, name)) return false;
            std::string convertedText = text;
            std::string convertedName = name;
            if (version_ == 0) {
                convertedName = keywordName(name);
                if (keywordNames_) convertedText = rewriteKeywords(text);
            }
            ZEFERROR error{};
            int16_t type = 0;
            if (ZEFPARSESTRING(ec_, convertedText.c_str(), convertedName.c_str(), &error, &type) == 0) {
                report(convertedText.c_str(), error);
                return false;
            }
        }
        return true;
    }

    static std::string keywordName(const char* name) {
        size_t length = std::strlen(name);
        if (length >= kKeywordNameLimit) return name;
        std::vector<char> out(length + 2);
        ZEFINPUTNAMEISKEYWORD(out.data(), name);
        return out.data();
    }

    // A version 0 text with every word shorter than 16 characters that is a unit word
    // replaced by its converted form; delimiters and other words stay as they are.
    static std::string rewriteKeywords(const char* text) {
        std::string out;
        std::vector<char> word(std::strlen(text) + 1);
        const char* p = text;
        while (*p != 0) {
            int consumed = kit::nextWord(word.data(), int(word.size()), p, kWordDelimiters);
            size_t wordLength = std::strlen(word.data());
            out.append(p, size_t(consumed) - wordLength);
            out += wordLength < kKeywordWordLimit ? keywordName(word.data()) : std::string(word.data());
            p += consumed;
        }
        return out;
    }

    // One parse of a stored or corrected text (versions 2 and 3) and what follows from it.
    Outcome attempt(const char* text, const char* name, const DeferredEntry& where, DeferredList& into,
                    ZEFERROR& error) {
        int16_t type = 0;
        HEXP hexp = ZEFPARSESTRING(ec_, text, name, &error, &type);
        if (hexp != 0) {
            order_[where.index] = hexp;
            return Outcome::Parsed;
        }
        if (error.code == kErrMemory) {
            report(text, error);
            return Outcome::Failed;
        }
        if (error.code == kErrFunc && isStoredName(text, pairs_.start, pairs_.bytes, error, pairs_.count)) {
            if (into.append(where)) return Outcome::Deferred;
            error = {kErrMemory, 0, 0};
            report(text, error);
            return Outcome::Failed;
        }
        LoadFix fix = runLoadingFix(ec_, text, name, error, pairs_);
        if (fix.expression != 0) {
            order_[where.index] = fix.expression;
            return Outcome::Parsed;
        }
        if (fix.correctedText != 0) {
            if (into.append({0, fix.correctedText, where.index})) return Outcome::Deferred;
            GlobalFree(fix.correctedText);
            error = {kErrMemory, 0, 0};
        }
        if (error.code == kErrMemory || errorProc_ != nullptr) report(text, error);
        return Outcome::Failed;
    }

    // The text and name of a deferred entry.
    void entryTexts(const DeferredEntry& entry, std::string& text, std::string& name) const {
        if (entry.corrected == 0) {
            // The pair was checked against the block when it was first read.
            const char* stored = reinterpret_cast<const char*>(block_ + entry.blockOffset);
            text = stored;
            name = stored + text.size() + 1;
            return;
        }
        const char* bytes = static_cast<const char*>(GlobalLock(entry.corrected));
        size_t size = GlobalSize(entry.corrected);
        size_t textLength = strnlen(bytes, size);
        text.assign(bytes, textLength);
        name = textLength < size ? std::string(bytes + textLength + 1, strnlen(bytes + textLength + 1, size - textLength - 1)) : "";
        GlobalUnlock(entry.corrected);
    }

    bool runDeferredPasses() {
        while (deferred_.count() != 0) {
            DeferredList pass(c_.itemStore);
            pass.swap(deferred_);
            bool loadedAny = false;
            bool unresolvedKept = false;
            std::string unresolvedText;
            ZEFERROR unresolvedError{};
            for (int i = 0; i < pass.count(); ++i) {
                DeferredEntry entry = pass.at(i);
                std::string text;
                std::string name;
                entryTexts(entry, text, name);
                ZEFERROR error{};
                int before = deferred_.count();
                Outcome outcome = attempt(text.c_str(), name.c_str(), entry, deferred_, error);
                if (outcome == Outcome::Failed) return false;
                if (outcome == Outcome::Parsed) {
                    loadedAny = true;
                    reordered_ = true;
                    continue;
                }
                if (deferred_.at(before).corrected == entry.corrected) pass.disown(i);
                if (!unresolvedKept) {
                    unresolvedKept = true;
                    unresolvedText = text;
                    unresolvedError = error;
                }
            }
            if (!loadedAny && deferred_.count() != 0) {
                report(unresolvedText.c_str(), unresolvedError);
                return false;
            }
        }
        return true;
    }

    // Deferred expressions joined the container after their place: the list is put back in
    // the block's order when it holds exactly the block's expressions.
    bool restoreOrder(uint16_t count) {
        if (!reordered_ || expressionCount(c_) != count) return true;
        for (uint16_t k = 0; k < count; ++k) {
            if (order_[k] == 0) return true;
        }
        for (uint16_t k = 0; k < count; ++k) array::setHandleAt(c_.itemStore, c_.expressionList, k, order_[k]);
        return true;
    }

    EC ec_;
    ExpressionContainer& c_;
    const uint8_t* block_;
    uint32_t length_;
    uint32_t position_ = 0;
    int version_;
    bool loadExpressions_;
    ZEFLOADERRPROC errorProc_;
    bool keywordNames_ = false;  // version 0: an item name was converted
    StoredPairs pairs_;
    OrderArray order_;
    DeferredList deferred_;
    bool reordered_ = false;
};

}  // namespace
}  // namespace zef

using namespace zef;

extern "C" int16_t ZEFSETECCONTENTS(EC ec, uint32_t length, const void* block, int16_t loadExpressions,
                                    ZEFLOADERRPROC errorProc) {
    ExpressionContainer* c = containerOf(ec);
    if (c == nullptr || block == nullptr || length == 0) return 0;
    const auto* bytes = static_cast<const uint8_t*>(block);
    if (bytes[0] > block::kVersion) return 0;
    BlockReader reader(ec, *c, bytes, length, bytes[0], loadExpressions != 0, errorProc);
    return reader.read() ? 1 : 0;
}
