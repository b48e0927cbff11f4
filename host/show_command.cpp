// show_command.cpp - zef show: what a saved container holds.
#include <cstdio>

#include "block_file.h"
#include "commands.h"
#include "csv_reader.h"
#include "output.h"
#include "session.h"

namespace zefhost {

namespace {

// In the order of operatorTexts, which holds four entries in a row for each operator, one per type
// code.
const char* const operatorNames[] = {"+", "-", "*", "/", "||"};

}  // namespace

// Uses the block twice: the summary gives the data items and operator texts straight from the
// bytes, while a session without a table loads the block to give the formulas. Returns 0 only when
// every step succeeded and the load was complete.
int showCommand(const std::string& path) {
    try {
        const std::vector<uint8_t> block = readContainerFile(path);
        const BlockSummary summary = summariseBlock(block, path);
        Session session(nullptr);
        session.registerFunctions();
        // The result is kept for the end, so the formulas that did load are still listed.
        const bool loaded = session.load(block);

        std::printf("%s: container block of %s bytes, layout %d\n", path.c_str(), groupDigits(block.size()).c_str(),
                    summary.version);
        std::printf("\nData items (%zu)\n", summary.dataItems.size());
        for (const BlockItem& item : summary.dataItems) std::printf("  %-24s %s\n", item.name.c_str(), typeName(item.type));

        std::printf("\nOperator texts\n");
        bool anyOperator = false;
        for (std::size_t i = 0; i < summary.operatorTexts.size(); ++i) {
            if (summary.operatorTexts[i].empty()) continue;
            anyOperator = true;
            // Index 9, for example, is operator 9 / 4 = 2, the "*", on type code 9 % 4 = 1. The
            // names cover indexes up to 19.
            std::printf("  %-2s on %-9s %s\n", operatorNames[i / 4], typeName(static_cast<int16_t>(i % 4)),
                        summary.operatorTexts[i].c_str());
        }
        if (!anyOperator) std::printf("  (none)\n");

        const std::vector<Formula> formulas = session.formulas();
        std::printf("\nFormulas (%zu)\n", formulas.size());
        for (const Formula& formula : formulas) {
            std::printf("  %s\n", formula.name.c_str());
            std::printf("    text:      %s\n", formula.text.c_str());
            std::printf("    extended:  %s\n", session.extendedText(formula.hexp).c_str());
            std::printf("    type:      %s\n", describeType(formula.category, formula.type).c_str());
        }
        // Compares the formulas present with the number the block announces, such as 3 of 5.
        if (!loaded) {
            std::fprintf(stderr, "zef: %s: the container did not load completely (%zu of %zu formulas)\n", path.c_str(),
                         formulas.size(), summary.expressionCount);
            return 1;
        }
        return 0;
    } catch (const std::exception& error) {
        reportFault(error);
    }
    return 1;
}

}  // namespace zefhost
