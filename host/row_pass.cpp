// row_pass.cpp - reading, converting and computing rows.
#include "row_pass.h"

namespace zefhost {

// Both tallies must come from the same list of formulas, as this one's size also bounds the reads
// from later. First rows of later count from 1 within its own part, so they are shifted by the
// rows computed here.
void RowTally::append(const RowTally& later) {
    for (std::size_t i = 0; i < failures.size(); ++i) {
        // With 100 rows computed here and later failing first in its row 3, the first failure
        // becomes row 103. A failure already noted here stands, since its row comes earlier.
        if (failures[i] == 0 && later.failures[i] != 0) firstFailure[i] = computed + later.firstFailure[i];
        failures[i] += later.failures[i];
    }
    if (oversized == 0 && later.oversized != 0) firstOversized = computed + later.firstOversized;
    oversized += later.oversized;
    rows += later.rows;
    // This count grows last: the shifts above need it as it was before the later part.
    computed += later.computed;
}

// The number of formulas is not written, so the reading tally must be constructed with the same
// number.
void RowTally::write(WireWriter& out) const {
    out.number(rows);
    out.number(computed);
    for (std::size_t i = 0; i < failures.size(); ++i) {
        out.number(failures[i]);
        out.number(firstFailure[i]);
    }
    out.number(oversized);
    out.number(firstOversized);
}

// Takes the numbers in the order write() puts them; the size given to the constructor decides how
// many pairs are read.
void RowTally::read(WireReader& in) {
    rows = static_cast<std::size_t>(in.number());
    computed = static_cast<std::size_t>(in.number());
    for (std::size_t i = 0; i < failures.size(); ++i) {
        failures[i] = static_cast<std::size_t>(in.number());
        firstFailure[i] = static_cast<std::size_t>(in.number());
    }
    oversized = static_cast<std::size_t>(in.number());
    firstOversized = static_cast<std::size_t>(in.number());
}

std::vector<PlannedFormula> planFormulas(Session& session) {
    std::vector<PlannedFormula> planned;
    std::string scratch;
    session.setRow(nullptr, 0);
    for (Formula& formula : session.formulas()) {
        // The formulas are moved out of the session's list, so from here on the returned list is
        // the one to use.
        PlannedFormula entry{std::move(formula), Role::PerRow};
        if (entry.formula.category != Category::Formula ||
            (entry.formula.type != DT_NUMBER && entry.formula.type != DT_DATETIME && entry.formula.type != DT_STRING)) {
            entry.role = Role::NotEvaluated;
        } else {
            // The session counts the requests for data items' values. If the count is unchanged
            // after the evaluation, the formula needed no row. Whether it had a value here does
            // not matter: the result and the text are ignored.
            const std::size_t before = session.valueRequests();
            session.evaluate(entry.formula, scratch);
            if (session.valueRequests() == before) entry.role = Role::Total;
        }
        planned.push_back(std::move(entry));
    }
    return planned;
}

// Adds to the states without finishing them: Passes::aggregates calls finish() once, after the
// last row or the last part.
std::size_t aggregatePass(RecordStream& records, const DataTable& table, Aggregates& aggregates, Progress& progress) {
    return eachRow(records, table, progress, [&aggregates](const Row& row) { aggregates.add(row); });
}

namespace {

// A data column's cell: the text as read, or the text of its value.
void dataCell(const RowJob& job, const Row& row, int column, std::string& text) {
    const auto index = static_cast<std::size_t>(column);
    const ColumnType type = job.table.columns[index].type;
    // A String's value is its text, so it is taken as read in either mode.
    if (!job.valueTexts || type == ColumnType::String) text.assign(row.fields[index]);
    else if (type == ColumnType::Number) text = numberToText(row.values[index].data());
    else text = dateToText(row.values[index].data());
}

}  // namespace

// One Row and one RowCells serve all rows, so a writer that needs a row's cells after row()
// returns has to copy them.
RowTally rowsPass(RecordStream& records, const RowJob& job, RowWriter& writer, Progress& progress) {
    RowTally tally(job.formulas.size());
    Row row;
    RowCells cells;
    cells.texts.resize(job.entries.size());
    cells.missing.resize(job.entries.size());
    // The totals are the same for every row: their cells are computed once.
    std::vector<char> fixed(job.entries.size(), 0);
    for (std::size_t i = 0; i < job.entries.size(); ++i) {
        const OutputEntry& entry = job.entries[i];
        if (entry.formula < 0 || job.formulas[static_cast<std::size_t>(entry.formula)].role != Role::Total) continue;
        fixed[i] = 1;
        cells.missing[i] = !job.session.evaluate(job.formulas[static_cast<std::size_t>(entry.formula)].formula, cells.texts[i]);
    }
    // A worker can compute several parts with one session; starting from zero keeps an earlier
    // part's count out of this tally.
    job.session.clearOversizedValues();
    while (records.next(row.fields, row.starts)) {
        row.line = records.recordLine();
        convertRow(job.table, row);
        ++tally.rows;
        progress.update(records.offset());
        // Past the limit, records are still read and converted, so tally.rows counts the whole
        // input and a fault in a later record still ends the run.
        if (job.headRows && tally.computed == job.headRows) continue;
        // Rows are numbered from 1 within this pass; for a part of a file, RowTally::append turns
        // the numbers into those of the whole.
        const std::size_t number = ++tally.computed;
        job.session.setRow(&row, number);
        for (std::size_t i = 0; i < job.entries.size(); ++i) {
            const OutputEntry& entry = job.entries[i];
            if (entry.column >= 0) {
                dataCell(job, row, entry.column, cells.texts[i]);
                continue;
            }
            const auto formula = static_cast<std::size_t>(entry.formula);
            if (fixed[i]) {
                // A total without a value counts as a failure in each computed row, as a formula
                // evaluated per row would.
                if (cells.missing[i] && tally.failures[formula]++ == 0) tally.firstFailure[formula] = number;
                continue;
            }
            cells.missing[i] = !job.session.evaluate(job.formulas[formula].formula, cells.texts[i]);
            if (!cells.missing[i]) continue;
            // PackedRows passes on the texts without the missing flags, so a cell without a value
            // must not keep text from the evaluation.
            cells.texts[i].clear();
            if (tally.failures[formula]++ == 0) tally.firstFailure[formula] = number;
        }
        writer.row(cells);
    }
    // The session points at the local row, which ends with this function.
    job.session.setRow(nullptr, 0);
    tally.oversized = job.session.oversizedValues();
    tally.firstOversized = job.session.firstOversizedRow();
    return tally;
}

// Neither the number of cells nor their missing flags are written; unpackRows has to be given the
// same width.
void PackedRows::row(const RowCells& cells) {
    WireWriter out(out_);
    for (const std::string& text : cells.texts) out.text(text);
}

void unpackRows(std::string_view packed, std::size_t width, RowWriter& writer) {
    WireReader in(packed);
    RowCells cells;
    cells.texts.resize(width);
    cells.missing.resize(width);
    // A row of width 0 would take no bytes from the input, so the loop could not advance.
    while (width > 0 && in.remaining() > 0) {
        for (std::string& text : cells.texts) text = in.text();
        writer.row(cells);
    }
}

}  // namespace zefhost
