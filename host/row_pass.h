// row_pass.h - the passes of zef run over records, the same in the serial run and in
// every worker process: the aggregates pass adds each row to the aggregates' states; the
// rows pass evaluates the formulas for each row and hands the output row to a writer.
//
// A worker writes its rows into its part's result: as text in the output format, or, for
// the aligned table (which the parent lays out), as the cells' texts one after another.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "output.h"
#include "progress.h"
#include "record_stream.h"
#include "session.h"
#include "wire.h"

namespace zefhost {

// What a formula becomes in the output.
enum class Role { PerRow, Total, NotEvaluated };

struct PlannedFormula {
    Formula formula;
    Role role = Role::PerRow;
};

// An output column: a data column, or a formula.
struct OutputEntry {
    int column = -1;
    int formula = -1;
};

struct RowJob {
    const DataTable& table;
    Session& session;
    const std::vector<PlannedFormula>& formulas;
    const std::vector<OutputEntry>& entries;
    bool valueTexts = false;   // data columns as their values' texts (JSON), not as read
    std::size_t headRows = 0;  // rows computed; 0: every row
};

// What a rows pass counts, over a part of the file or the whole.
struct RowTally {
    explicit RowTally(std::size_t formulas = 0) : failures(formulas), firstFailure(formulas) {}

    std::size_t rows = 0;       // records read
    std::size_t computed = 0;   // rows computed
    std::vector<std::size_t> failures, firstFailure;  // by formula: rows without a value; the first, from 1
    std::size_t oversized = 0, firstOversized = 0;    // String values too long for the formulas

    // Adds the tally of the rows that follow these.
    void append(const RowTally& later);
    void write(WireWriter& out) const;
    void read(WireReader& in);
};

// Classifies every formula of the session's container: ranges, sets and formulas of other
// types are kept but not evaluated; a formula that asks for no data item's value when it
// is evaluated is the same for every row (a total). The formulas are evaluated without a
// row, before the aggregates have their values.
std::vector<PlannedFormula> planFormulas(Session& session);

// The passes read records from records up to its end; a fault throws InputError.
// eachRow hands every row, converted, to use; it gives the number of rows.
template <class Use>
std::size_t eachRow(RecordStream& records, const DataTable& table, Progress& progress, Use&& use) {
    Row row;
    std::size_t rows = 0;
    while (records.next(row.fields, row.starts)) {
        row.line = records.recordLine();
        convertRow(table, row);
        use(row);
        ++rows;
        progress.update(records.offset());
    }
    return rows;
}
std::size_t aggregatePass(RecordStream& records, const DataTable& table, Aggregates& aggregates, Progress& progress);
RowTally rowsPass(RecordStream& records, const RowJob& job, RowWriter& writer, Progress& progress);

// A worker's writers: rows appended to its part's result.
class FormattedRows : public RowWriter {
public:
    FormattedRows(std::string& out, const RowFormat& format) : out_(out), format_(format) {}
    void row(const RowCells& cells) override { format_.appendRow(out_, cells); }
    void finish() override {}

private:
    std::string& out_;
    const RowFormat& format_;
};

class PackedRows : public RowWriter {
public:
    explicit PackedRows(std::string& out) : out_(out) {}
    void row(const RowCells& cells) override;
    void finish() override {}

private:
    std::string& out_;
};

// Hands the rows that PackedRows wrote, width cells each, to writer.
void unpackRows(std::string_view packed, std::size_t width, RowWriter& writer);

}  // namespace zefhost
