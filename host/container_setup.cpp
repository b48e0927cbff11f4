// container_setup.cpp - the container of zef run and zef edit.
#include "container_setup.h"

#include <cstdio>
#include <set>
#include <stdexcept>

#include "block_file.h"
#include "error_report.h"

namespace zefhost {

namespace {

// Parses the formulas into the session; every error is reported; false when any failed.
bool parseAll(Session& session, const std::vector<FormulaSpec>& specs) {
    bool ok = true;
    // A failed formula does not end the loop: the later ones are still parsed, so one run reports
    // them all.
    for (const FormulaSpec& spec : specs) {
        const ParseOutcome outcome = session.parse(spec.name, spec.text);
        if (outcome.hexp) continue;
        ok = false;
        // A name that is not valid or already taken is the name's fault, not the text's.
        if (outcome.error.code == nameErrorCode || outcome.error.code == duplicateNameCode) {
            // The error is rebuilt to start at 0 and run for the length of the name, because the
            // message below shows the name instead of the formula's text.
            const ZEFERROR atName{outcome.error.code, 0, static_cast<int16_t>(spec.name.size())};
            std::fprintf(stderr, "zef: %s: the formula name %s is not valid:\n%s%s", spec.origin.c_str(),
                         spec.name.c_str(), formatFormulaError(spec.name, atName).c_str(),
                         reservedWordHint(spec.name, atName).c_str());
        } else {
            std::fprintf(stderr, "zef: %s: the formula%s%s does not parse:\n%s", spec.origin.c_str(),
                         spec.name.empty() ? "" : " ", spec.name.c_str(),
                         formatFormulaError(spec.text, outcome.error).c_str());
        }
    }
    return ok;
}

// Why a data item of the container does not fit the table, or "" when it does.
std::string misfit(const BlockItem& item, const DataTable& table, const std::string& load) {
    // This runs before registerColumns has given the columns their item names, so the match rests
    // on the headers.
    const int column = table.find(item.name);
    if (column < 0)
        return "the container of " + load + " has the data item " + item.name + ", which " + table.fileName +
               " has no column for";
    // The enum value is compared directly with the container's type code, so ColumnType must keep
    // the same numbers as those codes.
    const auto type = static_cast<int16_t>(table.columns[column].type);
    if (type != item.type)
        return "the data item " + item.name + " of " + load + " is a " + typeName(item.type) + ", the column of " +
               table.fileName + " holds " + typeName(type) + " values";
    return "";
}

}  // namespace

bool setUpContainer(Session& session, const DataTable& table, const std::string& load,
                    const std::vector<FormulaSpec>& specs, StaleItems stale) {
    session.registerFunctions();
    // Without a saved container there is nothing to compare with the table, so its columns are
    // registered without a list of items.
    if (load.empty()) {
        session.registerColumns();
        return parseAll(session, specs);
    }
    std::vector<uint8_t> block = readContainerFile(load);
    BlockSummary summary = summariseBlock(block, load);
    std::set<std::string> dropped;
    for (const BlockItem& item : summary.dataItems) {
        const std::string why = misfit(item, table, load);
        if (why.empty()) continue;
        // Refuse stops at the first misfit, before a column is registered or the block loaded.
        // Drop goes on, so that each misfit is reported and its name collected.
        if (stale == StaleItems::Refuse) throw std::runtime_error(why);
        std::fprintf(stderr, "zef: %s; the formulas that use it are opened in the editor to be corrected\n",
                     why.c_str());
        dropped.insert(item.name);
    }
    if (!dropped.empty()) {
        // The summary is taken again from the shortened block. The old one still lists the dropped
        // items, and registerColumns would be given items that the table cannot serve.
        block = withoutDataItems(block, dropped, load);
        summary = summariseBlock(block, load);
    }
    // The columns are registered from the block's own item list before the block is loaded.
    session.registerColumns(summary.dataItems);
    if (!session.load(block)) throw std::runtime_error("the container of " + load + " did not load");
    // The new formulas come last, on top of what the block brought in; a failure here gives false,
    // not an exception.
    return parseAll(session, specs);
}

}  // namespace zefhost
