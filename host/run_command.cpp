// run_command.cpp - zef run and the demo: a CSV file through the formulas, row by row.
//
// The run reads the header and the first rows (to decide the column types), parses the
// formulas, and then streams the file: a pass that fills the aggregates when a formula
// calls one, and the rows pass, which writes each row as it is computed. A file over a
// few megabytes is split among worker processes, one per core unless --jobs says
// otherwise; the output is the same, byte for byte, whatever the number of jobs.
#include <cstdio>
#include <memory>
#include <optional>
#include <sched.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

#include "block_file.h"
#include "commands.h"
#include "container_setup.h"
#include "csv_reader.h"
#include "error_report.h"
#include "output.h"
#include "program_folder.h"
#include "progress.h"
#include "run_passes.h"
#include "session.h"

#ifndef ZEF_EXAMPLES_DIR
// Without a folder set by the build, the demo's fallback is relative to the current directory.
#define ZEF_EXAMPLES_DIR "examples"
#endif

namespace zefhost {

namespace {

// Inputs up to this size are computed in this process unless --jobs asks for more.
constexpr uint64_t smallInput = 4 << 20;

// The numbers in totals and others are positions in the list from planFormulas, and entries point
// into that list or into the table's columns. The plan is valid only with the list and table it
// was made from.
struct OutputPlan {
    using Entry = OutputEntry;
    // In each entry one of column and formula is set and the other stays -1; rowsPass tests column
    // first and otherwise uses formula as an index.
    std::vector<Entry> entries;
    std::vector<int> totals;  // formulas shown under the table
    std::vector<int> others;  // ranges and sets, listed under the table
};

// What run() needs beyond the command line's options; runCommand and demoCommand fill it
// differently and then share the same path.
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

// There are three cases. With --columns the entries are the named ones and nothing is listed below
// the table. With default columns those come first and the formulas are added by role. With
// neither, all data columns come first, then the formulas.
OutputPlan planOutput(const RunSettings& settings, const DataTable& table, const std::vector<PlannedFormula>& formulas) {
    OutputPlan plan;
    // Gives the position of the first formula with exactly this name, or -1.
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
            // Formulas are looked up first, so a formula hides a data column of the same name.
            entry.formula = findFormula(name);
            if (entry.formula < 0) entry.column = table.find(name);
            if (entry.formula < 0 && entry.column < 0)
                throw std::runtime_error("--columns names " + name + ", which is neither a column of " +
                                         table.fileName + " nor a formula");
            // Ranges and sets are refused here, so an entry's formula is always one that rowsPass
            // can evaluate and whose type is Number, DateTime or String.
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
            // Otherwise a total becomes a column that repeats its value in every row, which keeps
            // it in the output of formats that have no place below the rows.
            plan.totals.push_back(static_cast<int>(i));
        } else {
            plan.entries.push_back({-1, static_cast<int>(i)});
        }
    }
    return plan;
}

// How a column's type was decided, and what ruled the other types out.
std::string typeDecision(const Column& column) {
    if (column.origin == TypeOrigin::Header) return "declared in the header";
    if (column.origin == TypeOrigin::Option) return "declared with --type";
    if (!column.anyValue) return "inferred: no values";
    std::string text = "inferred from the values";
    const char* separator = "; ";
    const auto ruledOut = [&](const char* type, const std::optional<RuledOut>& value) {
        if (!value) return;
        text += std::string(separator) + "not a " + type + ": \"" + value->value + "\" (line " + groupDigits(value->line) + ")";
        separator = ", ";
    };
    ruledOut("Number", column.notNumber);
    // For a Number column, what ruled out DateTime had no part in the decision.
    if (column.type != ColumnType::Number) ruledOut("DateTime", column.notDateTime);
    return text;
}

// Everything goes to standard error, so that it does not mix with rows written to standard output.
void explain(const Session& session, const DataTable& table, const std::vector<PlannedFormula>& formulas) {
    std::fprintf(stderr, "%s: %zu column%s", table.fileName.c_str(), table.columns.size(),
                 table.columns.size() == 1 ? "" : "s");
    // A first line of 0 means there is no sample to report, and the phrase is left out.
    if (table.sampleFirstLine)
        std::fprintf(stderr, "; types inferred from the values of lines %s to %s", groupDigits(table.sampleFirstLine).c_str(),
                     groupDigits(table.sampleLastLine).c_str());
    std::fputc('\n', stderr);
    for (const Column& column : table.columns) {
        std::fprintf(stderr, "  %-20s %-9s %s", column.header.c_str(), typeName(static_cast<int16_t>(column.type)),
                     typeDecision(column).c_str());
        // The data item's name is shown where it differs from the header, as formulas have to use
        // the former.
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

// The last line of --explain: how much was read, and by how many processes.
void explainPasses(const DataTable& table, const RowTally& tally, const Passes& passes) {
    // These are the records read, not the rows computed: with a row limit the two differ.
    std::fprintf(stderr, "%s: %s row%s", table.fileName.c_str(), groupDigits(tally.rows).c_str(), tally.rows == 1 ? "" : "s");
    if (passes.workers() > 0)
        std::fprintf(stderr, ", in %s parts by %u worker processes\n", groupDigits(passes.parts()).c_str(), passes.workers());
    else
        std::fprintf(stderr, ", in this process\n");
}

// The processors this process may run on.
unsigned availableCores() {
    // The affinity mask can hold fewer processors than the machine has, for example under taskset.
    // If the call fails, the hardware's count is used, and since that may be 0 when unknown, at
    // least 1.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1U, std::thread::hardware_concurrency());
}

// A stream is read once, and the demo's first rows stop early: both in this process.
unsigned chooseJobs(const RunSettings& settings, const InputSource& input) {
    // This test comes before --jobs, so a number given there has no effect on a stream or on a run
    // with a row limit.
    if (!input.isFile() || settings.headRows) return 1;
    // A value of 0 stands for --jobs not given.
    if (settings.options.jobs) return settings.options.jobs;
    // An input of exactly 4,194,304 bytes is still computed in this process; one byte more brings
    // in the workers.
    return input.size() > smallInput ? availableCores() : 1;
}

// Any other name, the empty one included, gives CSV; no name is refused here.
OutputFormat outputFormat(const std::string& name) {
    if (name == "tsv") return OutputFormat::Tsv;
    if (name == "json") return OutputFormat::Json;
    return OutputFormat::Csv;
}

// The totals and the ranges and sets, under the aligned table.
void writeBelowTable(std::FILE* out, Session& session, const OutputPlan& plan, const std::vector<PlannedFormula>& formulas) {
    if (plan.totals.empty() && plan.others.empty()) return;
    std::fprintf(out, "\n");
    // One width over both lists lines up the second column of the two sections.
    std::size_t width = 0;
    for (int i : plan.totals) width = std::max(width, formulas[i].formula.name.size());
    for (int i : plan.others) width = std::max(width, formulas[i].formula.name.size());
    if (!plan.totals.empty()) std::fprintf(out, "Totals\n");
    for (int i : plan.totals) {
        std::string value;
        // Totals are evaluated here, in this process, even when workers computed the rows. This
        // relies on the aggregates having been finished before the rows pass.
        if (!session.evaluate(formulas[i].formula, value)) value = "(no value)";
        std::fprintf(out, "  %-*s  %s\n", static_cast<int>(width), formulas[i].formula.name.c_str(), value.c_str());
    }
    if (!plan.totals.empty() && !plan.others.empty()) std::fprintf(out, "\n");
    if (!plan.others.empty()) std::fprintf(out, "Ranges and sets\n");
    for (int i : plan.others)
        std::fprintf(out, "  %-*s  %s: %s\n", static_cast<int>(width), formulas[i].formula.name.c_str(),
                     describe(formulas[i]).c_str(), formulas[i].formula.text.c_str());
}

// These messages do not change the exit status. Failures are counted for formulas among the
// output's entries; a total listed below the table shows "(no value)" there instead.
void reportShortfalls(const std::vector<PlannedFormula>& formulas, const RowTally& tally) {
    // The string built for the count is a temporary that lives until the fprintf call is over, so
    // its c_str() may be passed.
    if (tally.oversized)
        std::fprintf(stderr,
                     "zef: texts longer than a String value holds (65,534 characters) reached the formulas "
                     "as no value %s (the first in row %s)\n",
                     tally.oversized == 1 ? "once" : (groupDigits(tally.oversized) + " times").c_str(),
                     groupDigits(tally.firstOversized).c_str());
    for (std::size_t i = 0; i < formulas.size(); ++i)
        if (tally.failures[i])
            std::fprintf(stderr, "zef: the formula %s has no value in %s of %s rows (the first is row %s)\n",
                         formulas[i].formula.name.c_str(), groupDigits(tally.failures[i]).c_str(),
                         groupDigits(tally.computed).c_str(), groupDigits(tally.firstFailure[i]).c_str());
}

// The formulas of --formulas, then those of -f.
std::vector<FormulaSpec> formulaSpecs(const RunOptions& options) {
    std::vector<FormulaSpec> specs;
    if (!options.formulasFile.empty()) specs = readFormulaFile(options.formulasFile);
    for (std::size_t i = 0; i < options.formulas.size(); ++i)
        specs.push_back(formulaFromSpec(options.formulas[i], "-f " + std::to_string(i + 1)));
    return specs;
}

// Where the rows go: the aligned table, or rows in a format, on standard output or into
// the file of --out.
struct Destination {
    // Members are destroyed in reverse order, so rows, which write to the file's stream, go before
    // the file. Keep file declared first.
    std::unique_ptr<AtomicFile> file;
    // Either standard output or the stream of file; it is not owned here.
    std::FILE* out;
    RowDestination rows;

    // The result refers to the writer, format and stream held here, so the Destination must
    // outlive it. A null format tells Passes::rows to have workers pack the cells, which the
    // parent then lays out.
    RowOutput rowOutput() const { return RowOutput{*rows.writer, rows.aligned ? nullptr : rows.format.get(), rows.stream}; }
};

Destination openDestination(const RunSettings& settings, const DataTable& table,
                            const std::vector<PlannedFormula>& formulas, const OutputPlan& plan) {
    std::unique_ptr<AtomicFile> file;
    std::FILE* out = stdout;
    if (!settings.options.out.empty()) {
        // The rows go through the AtomicFile's stream, and run() calls commit() after the last of
        // them; a fault on the way skips the commit.
        file = std::make_unique<AtomicFile>(settings.options.out);
        out = file->stream();
    }
    std::vector<OutputColumn> columns;
    for (const OutputPlan::Entry& entry : plan.entries) {
        if (entry.column >= 0) {
            const Column& column = table.columns[entry.column];
            columns.push_back({column.header, column.type});
        } else {
            const Formula& formula = formulas[entry.formula].formula;
            // The cast holds because planOutput lets no range, set or formula of another type into
            // the entries.
            columns.push_back({formula.name, static_cast<ColumnType>(formula.type)});
        }
    }
    // With --out the rows are always in a format, whatever the settings say.
    const bool aligned = settings.aligned && !file;
    if (aligned && !settings.title.empty()) std::fprintf(out, "%s\n\n", settings.title.c_str());
    return Destination{std::move(file), out, RowDestination(out, columns, aligned, outputFormat(settings.options.format))};
}

// Gives the exit status: 0 when the output was written, 1 when the container could not be set up
// or an exception was caught. The destination is opened only once the formulas and --columns have
// been checked.
int run(const RunSettings& settings) {
    const RunOptions& options = settings.options;
    try {
        const auto start = Progress::Clock::now();
        std::vector<TypeChoice> choices;
        for (const std::string& option : options.types) choices.push_back(typeChoiceFromOption(option));
        InputSource input(options.data);
        // Declared after input, so it is destroyed first: its destructor waits for the thread that
        // still reads from input.
        std::optional<Passes> passes;
        // For a file the passes are made before the table is read, so that cutting it into parts
        // goes on in the background while the types and formulas are worked out.
        if (input.isFile()) passes.emplace(input, chooseJobs(settings, input), start);
        DataTable table = DataTable::read(*input.fromStart(), options.data, choices);
        Session session(&table);
        if (!setUpContainer(session, table, options.load, formulaSpecs(options), StaleItems::Refuse)) return 1;
        if (!options.save.empty()) writeContainerFile(options.save, session.block());

        Aggregates& aggregates = session.aggregates();
        aggregates.prepare(session.ec());
        // The plan's positions and the tally's counts follow the order of this list, so it must
        // stay unchanged until the reports are done.
        const std::vector<PlannedFormula> formulas = planFormulas(session);
        if (options.explain) explain(session, table, formulas);
        const OutputPlan plan = planOutput(settings, table, formulas);
        const Destination destination = openDestination(settings, table, formulas, plan);

        if (!passes) {  // a stream: read once, unless the aggregates want a copy that can be read again
            if (aggregates.any()) input.spool();
            passes.emplace(input, chooseJobs(settings, input), start);
        }
        // This pass has to be complete before the rows pass, whose formulas read the aggregates'
        // results.
        if (aggregates.any()) passes->aggregates(table, aggregates);
        const bool valueTexts = !destination.rows.aligned && destination.rows.format->wantsValueTexts();
        const RowTally tally =
            passes->rows(RowJob{table, session, formulas, plan.entries, valueTexts, settings.headRows}, destination.rowOutput());
        // The writer is finished before the lines below the table go to the same stream, and
        // before the file is committed.
        destination.rows.writer->finish();

        if (destination.rows.aligned) writeBelowTable(destination.out, session, plan, formulas);
        // Needs the count of all records, which rowsPass keeps even past the limit: 10 rows
        // computed out of 25 give "the first 10 of 25 rows".
        if (destination.rows.aligned && settings.headRows && tally.rows > tally.computed)
            std::fprintf(destination.out, "\n(the first %s of %s rows)\n", groupDigits(tally.computed).c_str(),
                         groupDigits(tally.rows).c_str());
        // Flushing first puts the rows ahead of the messages below when both streams go to one
        // terminal.
        if (destination.file) destination.file->commit();
        else std::fflush(stdout);
        if (options.explain) explainPasses(table, tally, *passes);
        reportShortfalls(formulas, tally);
        return 0;
    } catch (const std::exception& error) {
        reportFault(error);
    }
    return 1;
}

}  // namespace

int runCommand(const RunOptions& options) {
    RunSettings settings;
    settings.options = options;
    // Either --out or --format turns the aligned table off, as does output into a pipe or a file,
    // so other programs get plain CSV by default.
    settings.aligned = options.out.empty() && options.format.empty() && isatty(STDOUT_FILENO);
    // With --columns a named total is shown as a column, where the user asked for it.
    settings.listTotalsBelow = settings.aligned && options.columns.empty();
    return run(settings);
}

int demoCommand() {
    // The installed examples first, then those of the source tree the program was built from.
    std::string folder = ZEF_EXAMPLES_DIR;
    if (const std::string self = programFolder(); !self.empty()) {
        const std::string installed = self + "/../share/zef21/examples";
        // Only the CSV file is tested, but the formulas file is then taken from the same folder,
        // so the two must be installed together.
        if (access((installed + "/orders.csv").c_str(), R_OK) == 0) folder = installed;
    }
    RunSettings settings;
    settings.options.data = folder + "/orders.csv";
    settings.options.formulasFile = folder + "/orders.formulas";
    // The limit also makes chooseJobs pick this one process. The aggregates pass ignores it, so
    // aggregates cover all orders, not just the ten shown.
    settings.headRows = 10;
    settings.aligned = true;
    settings.listTotalsBelow = true;
    settings.defaultColumns = {"OrderId", "OrderDate", "Customer", "Qty", "Price", "Discount"};
    settings.title = "zef demo: the orders of examples/orders.csv through the formulas of examples/orders.formulas";
    return run(settings);
}

}  // namespace zefhost
