// scanner_tables.h - the scanner resource (type 300, id 1) that tools/lexgen generates
// from scanner.rules, and the counts of its automaton. The counts go with the resource:
// the scanner reads the table offsets from them and checks the resource against them.
#pragma once

#include <cstdint>

namespace zef {

struct ScannerLayout {
    uint16_t states;        // states 0 .. states - 1; `states` itself is the jam state
    uint16_t ruleEntries;   // entries of the rule list
    uint16_t contextRows;   // rows of the trailing-context table
    uint16_t rowBytes;      // bytes of one row: one bit per state
    uint16_t packedLength;  // entries of the next and check tables
    uint32_t usedBytes;     // bytes before the zero padding
};

extern const uint8_t kScannerResource[];
extern const uint32_t kScannerResourceSize;
extern const ScannerLayout kScannerLayout;

constexpr uint16_t kScannerResourceType = 300;
constexpr uint16_t kScannerResourceId = 1;

}  // namespace zef
