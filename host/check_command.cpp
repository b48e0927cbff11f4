// check_command.cpp - zef check: does a formula parse, and what type does it have?
#include <cstdio>
#include <memory>

#include "commands.h"
#include "csv_reader.h"
#include "error_report.h"
#include "session.h"

namespace zefhost {

int checkCommand(const std::string& formulaText, const std::string& data) {
    try {
        std::unique_ptr<DataTable> table;
        if (!data.empty()) table = std::make_unique<DataTable>(DataTable::load(data));
        Session session(table.get());
        session.registerFunctions();
        session.registerColumns();
        const FormulaSpec spec = formulaFromSpec(formulaText, "the formula");
        const ParseOutcome outcome = session.parse(spec.name, spec.text);
        if (!outcome.hexp) {
            std::fputs(formatFormulaError(spec.text, outcome.error).c_str(), stdout);
            std::fputs(reservedWordHint(spec.name, outcome.error).c_str(), stdout);
            return 1;
        }
        const Category category = ZEFISEXPRANGE(session.ec(), outcome.hexp, 1)   ? Category::Set
                                  : ZEFISEXPRANGE(session.ec(), outcome.hexp, 2) ? Category::Range
                                                                                  : Category::Formula;
        std::printf("%s\n", describeType(category, outcome.type).c_str());
        return 0;
    } catch (const std::exception& error) {
        reportFault(error);
    }
    return 2;
}

}  // namespace zefhost
