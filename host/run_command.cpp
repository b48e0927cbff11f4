// run_command.cpp - zef run and the demo: a CSV file through the formulas, row by row.
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <unistd.h>

#include "block_file.h"
#include "commands.h"
#include "container_setup.h"
#include "csv_reader.h"
#include "error_report.h"
#include "output.h"
#include "progress.h"
#include "session.h"

#ifndef ZEF_EXAMPLES_DIR
#define ZEF_EXAMPLES_DIR "examples"
#endif

namespace zefhost {

namespace {

// What a formula becomes in the output.
enum class Role { PerRow, Total, NotEvaluated };

struct PlannedFormula {
    Formula formula;
    Role role = Role::PerRow;
};

struct OutputPlan {
    struct Entry {
        int column = -1;          // a data column, or
        int formula = -1;         // a formula of the plan
    };
    std::vector<Entry> entries;
    std::vector<int> totals;  // formulas shown under the table
    std::vector<int> others;  // ranges and sets, listed under the table
};

struct RunSettings {
    RunOptions options;
    std::size_t headRows = 0;         // 0: every row
    bool aligned = false;
    bool listTotalsBelow = false;     // totals under the table rather than as columns
    std::vector<std::string> defaultColumns;  // when non-empty and --columns is not given
    std::string title;
};

std::string describe(const PlannedFormula& planned) {
    return describeType(planned.formula.category, planned.formula.type);
}

// Classifies every formula: ranges and sets are kept but not evaluated; a formula that
// asks for no data item's value when it is evaluated is the same for every row.
std::vector<PlannedFormula> planFormulas(Session& session) {
    std::vector<PlannedFormula> planned;
    std::string scratch;
    session.setRow(0);
    for (Formula& formula : session.formulas()) {
        PlannedFormula entry{std::move(formula), Role::PerRow};
        if (entry.formula.category != Category::Formula ||
            (entry.formula.type != DT_NUMBER && entry.formula.type != DT_DATETIME && entry.formula.type != DT_STRING)) {
            entry.role = Role::NotEvaluated;
        } else {
            const std::size_t before = session.valueRequests();
            session.evaluate(entry.formula, scratch);
            if (session.valueRequests() == before) entry.role = Role::Total;
        }
        planned.push_back(std::move(entry));
    }
    return planned;
}

OutputPlan planOutput(const RunSettings& settings, const DataTable& table, const std::vector<PlannedFormula>& formulas) {
    OutputPlan plan;
    auto findFormula = [&](const std::string& name) {
        for (std::size_t i = 0; i < formulas.size(); ++i)
            if (formulas[i].formula.name == name) return static_cast<int>(i);
        return -1;
    };
    const std::vector<std::string>& chosen =
        !settings.options.columns.empty() ? settings.options.columns : settings.defaultColumns;
    if (!chosen.empty()) {
        for (const std::string& name : chosen) {
            OutputPlan::Entry entry;
            entry.formula = findFormula(name);
            if (entry.formula < 0) entry.column = table.find(name);
            if (entry.formula < 0 && entry.column < 0)
                throw std::runtime_error("--columns names " + name + ", which is neither a column of " +
                                         table.fileName + " nor a formula");
            if (entry.formula >= 0 && formulas[entry.formula].role == Role::NotEvaluated)
                throw std::runtime_error("--columns names " + name + ", a " + describe(formulas[entry.formula]) +
                                         ", which has no value of its own");
            plan.entries.push_back(entry);
        }
        if (settings.options.columns.empty()) {  // the demo's columns: formulas come along
            for (std::size_t i = 0; i < formulas.size(); ++i) {
                if (formulas[i].role == Role::PerRow) plan.entries.push_back({-1, static_cast<int>(i)});
                else if (formulas[i].role == Role::Total) plan.totals.push_back(static_cast<int>(i));
                else plan.others.push_back(static_cast<int>(i));
            }
        }
        return plan;
    }
    for (std::size_t i = 0; i < table.columns.size(); ++i) plan.entries.push_back({static_cast<int>(i), -1});
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        const Role role = formulas[i].role;
        if (role == Role::NotEvaluated) {
            plan.others.push_back(static_cast<int>(i));
        } else if (role == Role::Total && settings.listTotalsBelow) {
            plan.totals.push_back(static_cast<int>(i));
        } else {
            plan.entries.push_back({-1, static_cast<int>(i)});
        }
    }
    return plan;
}

void explain(const Session& session, const DataTable& table, const std::vector<PlannedFormula>& formulas) {
    std::fprintf(stderr, "%s: %s row%s, %zu column%s\n", table.fileName.c_str(), groupDigits(table.rows).c_str(),
                 table.rows == 1 ? "" : "s", table.columns.size(), table.columns.size() == 1 ? "" : "s");
    for (const Column& column : table.columns) {
        std::fprintf(stderr, "  %-20s %-9s %s", column.header.c_str(), typeName(static_cast<int16_t>(column.type)),
                     column.declared ? "declared in the header" : "inferred from the values");
        if (column.itemName != column.header) std::fprintf(stderr, ", data item %s", column.itemName.c_str());
        std::fputc('\n', stderr);
    }
    std::fprintf(stderr, "formulas: %zu\n", formulas.size());
    for (const PlannedFormula& planned : formulas) {
        const char* role = planned.role == Role::PerRow ? "per row" : planned.role == Role::Total ? "total" : "not evaluated";
        std::fprintf(stderr, "  %-20s %-18s %-13s %s%s\n", planned.formula.name.c_str(), describe(planned).c_str(), role,
                     planned.formula.text.c_str(),
                     ZEFISAGGREGATEUSED(session.ec(), planned.formula.hexp) ? "  (calls an aggregate)" : "");
    }
}

int run(const RunSettings& settings) {
    const RunOptions& options = settings.options;
    try {
        const auto start = Progress::Clock::now();
        DataTable table = DataTable::load(options.data, start);
        Session session(&table);
        std::vector<FormulaSpec> specs;
        if (!options.formulasFile.empty()) specs = readFormulaFile(options.formulasFile);
        for (std::size_t i = 0; i < options.formulas.size(); ++i)
            specs.push_back(formulaFromSpec(options.formulas[i], "-f " + std::to_string(i + 1)));
        if (!setUpContainer(session, table, options.load, specs, StaleItems::Refuse)) return 1;
        if (!options.save.empty()) writeContainerFile(options.save, session.block());

        const std::vector<PlannedFormula> formulas = planFormulas(session);
        if (options.explain) explain(session, table, formulas);
        const OutputPlan plan = planOutput(settings, table, formulas);

        std::unique_ptr<AtomicFile> file;
        std::FILE* out = stdout;
        if (!options.out.empty()) {
            file = std::make_unique<AtomicFile>(options.out);
            out = file->stream();
        }
        std::vector<OutputColumn> columns;
        for (const OutputPlan::Entry& entry : plan.entries) {
            if (entry.column >= 0) {
                const Column& column = table.columns[entry.column];
                columns.push_back({column.header, column.type == ColumnType::Number});
            } else {
                const Formula& formula = formulas[entry.formula].formula;
                columns.push_back({formula.name, formula.type == DT_NUMBER});
            }
        }
        const bool aligned = settings.aligned && !file;
        if (aligned && !settings.title.empty()) std::fprintf(out, "%s\n\n", settings.title.c_str());
        std::unique_ptr<RowWriter> writer;
        if (aligned) writer = std::make_unique<AlignedWriter>(out, columns);
        else writer = std::make_unique<CsvWriter>(out, columns);
        const std::size_t rows = settings.headRows ? std::min(settings.headRows, table.rows) : table.rows;
        std::vector<std::size_t> failures(formulas.size(), 0), firstFailure(formulas.size(), 0);
        std::vector<std::string> cells(plan.entries.size());
        {
            // A table on the terminal shows its own progress; a bar would break its lines.
            Progress progress("zef run", aligned ? 0 : rows, "rows", start);
            for (std::size_t row = 0; row < rows; ++row) {
                session.setRow(row);
                for (std::size_t i = 0; i < plan.entries.size(); ++i) {
                    const OutputPlan::Entry& entry = plan.entries[i];
                    if (entry.column >= 0) {
                        cells[i].assign(table.columns[entry.column].cell(row));
                    } else if (!session.evaluate(formulas[entry.formula].formula, cells[i])) {
                        cells[i].clear();
                        if (failures[entry.formula]++ == 0) firstFailure[entry.formula] = row + 1;
                    }
                }
                writer->row(cells);
                progress.update(row + 1);
            }
        }
        writer->finish();

        if (aligned && (!plan.totals.empty() || !plan.others.empty())) {
            std::fprintf(out, "\n");
            std::size_t width = 0;
            for (int i : plan.totals) width = std::max(width, formulas[i].formula.name.size());
            for (int i : plan.others) width = std::max(width, formulas[i].formula.name.size());
            if (!plan.totals.empty()) std::fprintf(out, "Totals\n");
            for (int i : plan.totals) {
                std::string value;
                if (!session.evaluate(formulas[i].formula, value)) value = "(no value)";
                std::fprintf(out, "  %-*s  %s\n", static_cast<int>(width), formulas[i].formula.name.c_str(), value.c_str());
            }
            if (!plan.totals.empty() && !plan.others.empty()) std::fprintf(out, "\n");
            if (!plan.others.empty()) std::fprintf(out, "Ranges and sets\n");
            for (int i : plan.others)
                std::fprintf(out, "  %-*s  %s: %s\n", static_cast<int>(width), formulas[i].formula.name.c_str(),
                             describe(formulas[i]).c_str(), formulas[i].formula.text.c_str());
        }
        if (aligned && settings.headRows && table.rows > rows)
            std::fprintf(out, "\n(the first %s of %s rows)\n", groupDigits(rows).c_str(), groupDigits(table.rows).c_str());

        if (file) file->commit();
        else std::fflush(stdout);
        if (session.oversizedValues())
            std::fprintf(stderr,
                         "zef: texts longer than a String value holds (65,534 characters) reached the formulas "
                         "as no value %s (the first in row %s)\n",
                         session.oversizedValues() == 1 ? "once" : (groupDigits(session.oversizedValues()) + " times").c_str(),
                         groupDigits(session.firstOversizedRow()).c_str());
        for (std::size_t i = 0; i < formulas.size(); ++i)
            if (failures[i])
                std::fprintf(stderr, "zef: the formula %s has no value in %s of %s rows (the first is row %s)\n",
                             formulas[i].formula.name.c_str(), groupDigits(failures[i]).c_str(),
                             groupDigits(rows).c_str(), groupDigits(firstFailure[i]).c_str());
        return 0;
    } catch (const InputError& error) {
        std::fprintf(stderr, "zef: %s\n", describeInputError(error).c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zef: %s\n", error.what());
    }
    return 1;
}

}  // namespace

int runCommand(const RunOptions& options) {
    RunSettings settings;
    settings.options = options;
    settings.aligned = options.out.empty() && isatty(STDOUT_FILENO);
    settings.listTotalsBelow = settings.aligned && options.columns.empty();
    return run(settings);
}

int demoCommand() {
    // The installed examples first, then those of the source tree the program was built from.
    std::string folder = ZEF_EXAMPLES_DIR;
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        std::string exe(self, static_cast<std::size_t>(length));
        const std::string installed = exe.substr(0, exe.rfind('/')) + "/../share/zef21/examples";
        if (access((installed + "/orders.csv").c_str(), R_OK) == 0) folder = installed;
    }
    RunSettings settings;
    settings.options.data = folder + "/orders.csv";
    settings.options.formulasFile = folder + "/orders.formulas";
    settings.headRows = 10;
    settings.aligned = true;
    settings.listTotalsBelow = true;
    settings.defaultColumns = {"OrderId", "OrderDate", "Customer", "Qty", "Price", "Discount"};
    settings.title = "zef demo: the orders of examples/orders.csv through the formulas of examples/orders.formulas";
    return run(settings);
}

}  // namespace zefhost
