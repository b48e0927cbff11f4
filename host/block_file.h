// block_file.h - zef's container files (.zefc) and what the host reads of a container
// block itself.
//
// A container file is the 4 bytes "ZEFC", the block's length as a little-endian 32-bit
// number, and the block as ZEFGETECBLOCK wrote it: the block carries no length of its
// own, so the file keeps it beside it. The host also reads the block's leading parts (the
// operator texts and the data-item records of the engine's layouts 2 and 3) to list them
// and to check a block's data items against a data file before the engine loads it.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "session.h"

namespace zefhost {

void writeContainerFile(const std::string& path, const std::vector<uint8_t>& block);
// Throws InputError when the file is not a complete container file.
std::vector<uint8_t> readContainerFile(const std::string& path);

struct BlockSummary {
    int version = 0;
    std::array<std::string, 20> operatorTexts;  // groups + - * / ||, slots by DataType 0 to 3
    std::vector<BlockItem> dataItems;
    std::size_t expressionCount = 0;
};

// Throws InputError (naming file) when the block is cut short or of another layout.
BlockSummary summariseBlock(const std::vector<uint8_t>& block, const std::string& file);
// The block without the records of the data items of those names (a block of layout 2 or
// 3, as summariseBlock reads it).
std::vector<uint8_t> withoutDataItems(const std::vector<uint8_t>& block, const std::set<std::string>& names,
                                      const std::string& file);

}  // namespace zefhost
