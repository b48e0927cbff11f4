// container_setup.h - the container that zef run and zef edit build over a data table:
// the built-ins, the aggregates and the constants, one data item per column, a saved
// container (--load) and then the formulas (--formulas, -f).
#pragma once

#include <string>
#include <vector>

#include "commands.h"
#include "data_table.h"
#include "session.h"

namespace zefhost {

// A data item of a saved container that the data file has no column of that type for.
enum class StaleItems {
    Refuse,  // zef run: the container does not fit the file (std::runtime_error)
    Drop,    // zef edit: the item is left out, so the formulas that use it no longer parse
             // and the block reader opens the editor to correct them
};

// Fills the session's container; throws InputError or std::runtime_error when the
// container cannot be built. False when a formula did not parse (each one is reported on
// standard error).
bool setUpContainer(Session& session, const DataTable& table, const std::string& load,
                    const std::vector<FormulaSpec>& specs, StaleItems stale);

}  // namespace zefhost
