// block_file.cpp - reading and writing container files, and listing a block's parts.
#include "block_file.h"

#include <cstring>

#include "csv_reader.h"
#include "input_source.h"
#include "output.h"

namespace zefhost {

namespace {

constexpr char magic[4] = {'Z', 'E', 'F', 'C'};
constexpr std::size_t headerSize = 8;
constexpr std::size_t itemRecordSize = 85;
constexpr uint16_t itemSectionMarker = 250;
constexpr uint16_t expressionSectionMarker = 252;

// Reads the parts of a block without ever reading past its end.
class BlockCursor {
public:
    BlockCursor(const std::vector<uint8_t>& block, const std::string& file) : block_(block), file_(file) {}
    bool atEnd() const { return pos_ >= block_.size(); }
    std::size_t position() const { return pos_; }
    uint8_t byte() { need(1); return block_[pos_++]; }
    uint16_t word() {
        need(2);
        const uint16_t value = static_cast<uint16_t>(block_[pos_] | block_[pos_ + 1] << 8);
        pos_ += 2;
        return value;
    }
    uint16_t peekWord() const {
        return pos_ + 2 <= block_.size() ? static_cast<uint16_t>(block_[pos_] | block_[pos_ + 1] << 8) : 0;
    }
    std::string text() {
        const void* end = std::memchr(block_.data() + pos_, 0, block_.size() - pos_);
        if (!end) fail();
        const std::size_t length = static_cast<const uint8_t*>(end) - (block_.data() + pos_);
        std::string value(reinterpret_cast<const char*>(block_.data() + pos_), length);
        pos_ += length + 1;
        return value;
    }
    const uint8_t* take(std::size_t size) {
        need(size);
        const uint8_t* start = block_.data() + pos_;
        pos_ += size;
        return start;
    }

private:
    void need(std::size_t size) const {
        if (block_.size() - pos_ < size) fail();
    }
    [[noreturn]] void fail() const { throw InputError(file_, 0, 0, "the container block is cut short"); }

    const std::vector<uint8_t>& block_;
    const std::string& file_;
    std::size_t pos_ = 0;
};

// A data item's record and its procedure name.
BlockItem readItem(BlockCursor& cursor) {
    const uint8_t* record = cursor.take(itemRecordSize);
    BlockItem item;
    item.type = static_cast<int16_t>(record[2] | record[3] << 8);
    const char* name = reinterpret_cast<const char*>(record + 12);
    item.name.assign(name, strnlen(name, 64));
    cursor.text();
    return item;
}

// Reads the version and the operator texts; false for a layout zef does not read.
bool readHead(BlockCursor& cursor, std::array<std::string, 20>& operatorTexts, int& version) {
    version = cursor.byte();
    if (version != 2 && version != 3) return false;
    for (std::string& text : operatorTexts) text = cursor.text();
    return true;
}

}  // namespace

void writeContainerFile(const std::string& path, const std::vector<uint8_t>& block) {
    AtomicFile file(path);
    uint8_t header[headerSize];
    std::memcpy(header, magic, sizeof magic);
    const auto length = static_cast<uint32_t>(block.size());
    for (int i = 0; i < 4; ++i) header[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    std::fwrite(header, 1, sizeof header, file.stream());
    std::fwrite(block.data(), 1, block.size(), file.stream());
    file.commit();
}

std::vector<uint8_t> readContainerFile(const std::string& path) {
    const std::string content = readWholeFile(path);
    if (content.size() < headerSize || std::memcmp(content.data(), magic, sizeof magic) != 0)
        throw InputError(path, 0, 0, "not a zef container file (it does not begin with ZEFC)");
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= static_cast<uint32_t>(static_cast<uint8_t>(content[4 + i])) << (8 * i);
    if (content.size() - headerSize != length)
        throw InputError(path, 0, 0,
                         "the container file is damaged: it should hold " + std::to_string(length) +
                             " bytes of container block and holds " + std::to_string(content.size() - headerSize));
    return std::vector<uint8_t>(content.begin() + headerSize, content.end());
}

BlockSummary summariseBlock(const std::vector<uint8_t>& block, const std::string& file) {
    BlockCursor cursor(block, file);
    BlockSummary summary;
    if (!readHead(cursor, summary.operatorTexts, summary.version))
        throw InputError(file, 0, 0,
                         "the container block has layout " + std::to_string(summary.version) +
                             "; zef reads the layouts 2 and 3");
    if (!cursor.atEnd() && cursor.peekWord() == itemSectionMarker) {
        cursor.word();
        const uint16_t count = cursor.word();
        for (uint16_t i = 0; i < count; ++i) summary.dataItems.push_back(readItem(cursor));
    }
    if (!cursor.atEnd() && cursor.peekWord() == expressionSectionMarker) {
        cursor.word();
        summary.expressionCount = cursor.word();
    }
    return summary;
}

std::vector<uint8_t> withoutDataItems(const std::vector<uint8_t>& block, const std::set<std::string>& names,
                                      const std::string& file) {
    BlockCursor cursor(block, file);
    std::array<std::string, 20> operatorTexts;
    int version = 0;
    if (!readHead(cursor, operatorTexts, version) || cursor.atEnd() || cursor.peekWord() != itemSectionMarker)
        return block;
    cursor.word();
    const std::size_t countAt = cursor.position();
    const uint16_t count = cursor.word();
    std::vector<uint8_t> kept(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(cursor.position()));
    uint16_t left = 0;
    for (uint16_t i = 0; i < count; ++i) {
        const std::size_t start = cursor.position();
        if (names.count(readItem(cursor).name)) continue;
        kept.insert(kept.end(), block.begin() + static_cast<std::ptrdiff_t>(start),
                    block.begin() + static_cast<std::ptrdiff_t>(cursor.position()));
        ++left;
    }
    kept.insert(kept.end(), block.begin() + static_cast<std::ptrdiff_t>(cursor.position()), block.end());
    kept[countAt] = static_cast<uint8_t>(left);
    kept[countAt + 1] = static_cast<uint8_t>(left >> 8);
    return kept;
}

}  // namespace zefhost
