// block_writer.cpp - ZEFGETECBLOCKSIZE and ZEFGETECBLOCK: a container saved as one block
// of version 3 (layout in block_format.h). The writer only reads the container.
//
// The block is written piece by piece (an operator text, a section header, an item record
// with its procedure name, an expression's text and name); a piece that does not fit the
// buffer is not written, and nothing after it. A buffer of 0 bytes receives nothing, not
// even the version byte.
//
// Every entry of the data-item list holds an item (a registration appends its entry only
// with its record), so the section's count and the size both count the item records the
// writer writes; an entry without an item would be left out of both, keeping the count
// in the header true to the records that follow.
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string_view>

#include "common/growable_array.h"
#include "common/library.h"
#include "persistence/block_format.h"
#include "store/container.h"
#include "store/expressions.h"
#include "store/items.h"

namespace zef {
namespace {

using Bytes = std::span<const uint8_t>;

Bytes bytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size() + 1};  // with the terminator
}
std::string_view textOrEmpty(const char* text) { return text != nullptr ? text : ""; }

const char* operatorText(const ExpressionContainer& c, int index) {
    return static_cast<const char*>(w16::FarAddress(c.operatorTable[index / 4].text[index % 4]));
}

template <typename Visit>
void forEachDataItem(const ExpressionContainer& c, Visit visit) {
    int n = array::count(c.itemStore, c.dataItemList);
    for (int i = 0; i < n; ++i) {
        const ItemRecord* item = itemAt(c.itemStore, array::handleAt(c.itemStore, c.dataItemList, i));
        if (item != nullptr) visit(*item);
    }
}

template <typename Visit>
void forEachExpression(const ExpressionContainer& c, Visit visit) {
    int n = expressionCount(c);
    for (int i = 0; i < n; ++i) {
        auto* e = static_cast<const ExpressionRecord*>(
            w16::LocalAddress(c.itemStore, array::handleAt(c.itemStore, c.expressionList, i)));
        visit(e != nullptr ? textOrEmpty(expressionText(c, *e)) : "", e != nullptr ? textOrEmpty(expressionName(c, *e)) : "");
    }
}

int dataItemCount(const ExpressionContainer& c) {
    int n = 0;
    forEachDataItem(c, [&](const ItemRecord&) { ++n; });
    return n;
}

uint32_t blockSize(const ExpressionContainer& c, bool withExpressions) {
    uint32_t size = 1;
    for (int i = 0; i < block::kOperatorTexts; ++i) size += uint32_t(textOrEmpty(operatorText(c, i)).size()) + 1;
    if (c.dataItemList != 0) {
        size += block::kSectionHeader;
        forEachDataItem(c, [&](const ItemRecord& item) {
            size += block::kRecordSize + uint32_t(textOrEmpty(procNameOf(item)).size()) + 1;
        });
    }
    if (c.expressionList != 0 && withExpressions) {
        size += block::kSectionHeader;
        forEachExpression(c, [&](std::string_view text, std::string_view name) {
            size += uint32_t(text.size() + name.size()) + 2;
        });
    }
    return size;
}

class BlockWriter {
public:
    BlockWriter(uint8_t* buffer, uint32_t size) : buffer_(buffer), size_(size) {}

    // Writes the parts of one piece, or nothing when the piece does not fit; after a piece
    // that did not fit nothing more is written.
    bool put(std::initializer_list<Bytes> parts) {
        if (stopped_) return false;
        uint64_t total = 0;
        for (Bytes part : parts) total += part.size();
        if (written_ + total > size_) {
            stopped_ = true;
            return false;
        }
        for (Bytes part : parts) {
            std::memcpy(buffer_ + written_, part.data(), part.size());
            written_ += uint32_t(part.size());
        }
        return true;
    }
    bool putHeader(uint16_t marker, int count) {
        uint8_t header[block::kSectionHeader];
        block::writeU16(header, marker);
        block::writeU16(header + 2, uint16_t(count));
        return put({Bytes(header, sizeof header)});
    }
    uint32_t written() const { return written_; }

private:
    uint8_t* buffer_;
    uint32_t size_;
    uint32_t written_ = 0;
    bool stopped_ = false;
};

void writeBlock(const ExpressionContainer& c, BlockWriter& out) {
    for (int i = 0; i < block::kOperatorTexts; ++i) out.put({bytesOf(textOrEmpty(operatorText(c, i)))});
    if (c.dataItemList != 0) {
        out.putHeader(block::kDataItemMarker, dataItemCount(c));
        forEachDataItem(c, [&](const ItemRecord& item) {
            // The procedure-name reference and the entry point mean nothing outside the
            // container: the record is written with both slots zero.
            uint8_t record[block::kRecordSize];
            std::memcpy(record, &item, sizeof record);
            std::memset(record + offsetof(ItemRecord, procNameRef), 0, 8);
            out.put({Bytes(record, sizeof record), bytesOf(textOrEmpty(procNameOf(item)))});
        });
    }
    if (c.expressionList != 0) {
        out.putHeader(block::kExpressionMarker, expressionCount(c));
        forEachExpression(c, [&](std::string_view text, std::string_view name) {
            out.put({bytesOf(text), bytesOf(name)});
        });
    }
}

}  // namespace
}  // namespace zef

using namespace zef;

extern "C" {

uint32_t ZEFGETECBLOCKSIZE(EC ec, int16_t includeExpressions) {
    const ExpressionContainer* c = containerOf(ec);
    return c == nullptr ? 1 : blockSize(*c, includeExpressions != 0);
}

uint32_t ZEFGETECBLOCK(EC ec, uint32_t size, void* buffer) {
    if (buffer == nullptr || size == 0) return 0;
    BlockWriter out(static_cast<uint8_t*>(buffer), size);
    out.put({Bytes(&block::kVersion, 1)});
    const ExpressionContainer* c = containerOf(ec);
    if (c != nullptr) writeBlock(*c, out);
    return out.written();
}

}  // extern "C"
