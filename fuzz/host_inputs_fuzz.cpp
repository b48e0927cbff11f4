// host_inputs_fuzz.cpp - the zef host's CSV reader (with type inference and the reading of
// Numbers and DateTimes) and its container-block summary on arbitrary bytes: every input
// must give a table or an InputError, never a crash or a read past the input.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "block_file.h"
#include "csv_reader.h"
#include "data_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const zefhost::DataTable table = zefhost::DataTable::parse(text, "fuzz.csv");
        for (const zefhost::Column& column : table.columns)
            for (std::size_t row = 0; row < table.rows; ++row) (void)column.isNull(row);
    } catch (const zefhost::InputError&) {
    }
    try {
        (void)zefhost::summariseBlock(std::vector<uint8_t>(data, data + size), "fuzz.zefc");
    } catch (const zefhost::InputError&) {
    }
    return 0;
}
