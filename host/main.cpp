// main.cpp - the zef command: the reference host of the ZEF21 formula engine and the
// DIALEX21 catalog. Reads the command line and hands over to the commands.
#include <CLI/CLI.hpp>

#include "commands.h"
#include "dialex21.h"
#include "edit_command.h"
#include "zef21.h"

namespace {

// The help texts come first as raw strings, which keep their own line breaks, and main() builds
// the command line from them with CLI11. Each subcommand binds its options to a local struct or
// string, parsing fills these, and the subcommand that was found gets them in one call into
// zefhost, whose return value becomes the exit status. Nothing is computed here: the work beyond
// parsing is splitting the --columns list. The options are bound by reference, so the variables
// have to stay in place from their declaration until the parse is done.
const char* const zefDescription = R"(DESCRIPTION
  zef computes formulas of the ZEF21 formula language over the rows of a CSV file.
  Every column becomes a data item; formulas may use the 45 built-in functions and the
  aggregates SUM, AVG, MIN, MAX and COUNT, which look at a whole column. Without a
  command, zef runs its demo: the shipped sample orders and formulas, the first rows with
  the computed columns, and the totals. Each command has its own help (zef run --help,
  zef check --help, ...), and the manual page (man zef) has them all.)";

// Follows zefDescription in the footer of the main help, with a blank line put between them by
// main(); neither text ends in a line break of its own. The exit codes of zef check are told again
// in checkDescription, so a change to them has to reach both texts.
const char* const zefFooterExamples = R"(EXAMPLES
  zef
  zef run examples/orders.csv -f 'Amount = Qty * Price' -f 'Share = Qty / SUM(Qty)'
  zef check 'StrLeft(Customer, 3)' --data examples/orders.csv
  zef catalog Oracle --types

EXIT STATUS
  0 success; 1 an error (reported on standard error); zef check gives 1 for a formula
  that is not valid and 2 when it cannot check.)";

const char* const runSummary = "compute formulas for every row of a CSV file";

// The limit of 4 MB and the default of one worker per core are repeated in the help of --jobs, and
// the type names in the help of --type; these texts have to be changed together.
const char* const runDescription = R"(DESCRIPTION
  The first line of DATA.csv names the columns. A name may end in :Number, :DateTime or
  :String to declare the column's type, and --type NAME=TYPE declares it too (over the
  header); otherwise the type is inferred from the values of the first 10,000 rows
  (Number when every value is a number, DateTime when every value is a date as the
  engine reads dates in the country settings in force: 2024-03-31 14:05:00, 12/31/2024,
  Dec 31 2024, ...; String otherwise). A later value that does not fit its column's type
  stops the run with its place. --explain shows what was decided and why. Each column
  becomes a data item of the same name (characters that cannot stand in a name become _,
  and unit words get a leading _: Days becomes _Days). DATA.csv may be /dev/stdin.

  Formulas are written 'Name = formula' (a formula without a name gets one, Formula1 ...)
  and are parsed in order: those of --formulas FILE first (one per line, # starts a
  comment), then each -f. A formula refers to an earlier one as Name(). Ranges (a AND b)
  and sets (a, b, c) are accepted and kept, but have no value of their own.
  SUM(x), AVG(x), MIN(x), MAX(x), COUNT(x), COUNT(*) and COUNT(DISTINCT x) aggregate a
  whole column; a run that uses them reads the data twice (standard input is then copied
  to a temporary file first).

  The output has the columns of the file and then one column per formula. On a terminal
  it is an aligned table, with the formulas that are the same for every row (totals)
  listed under it; otherwise, or with --format, it is CSV, TSV or JSON (an array of one
  object per row) with every formula as a column. --out writes it to a file, which
  appears only when the run succeeds. Rows are written as they are computed; a file over
  4 MB is split among worker processes, one per core (--jobs N sets their number), and
  the output is the same whatever their number. A run that takes more than a second
  shows its progress on standard error when that is a terminal.)";

// The single quotes keep the shell from reading the parentheses, the * and the blanks of a
// formula; a user who copies an example needs them.
const char* const runFooter = R"(EXAMPLES
  zef run examples/orders.csv --formulas examples/orders.formulas --out result.csv
  zef run orders.csv -f 'Net = Qty * Price * (1 - Discount)' --columns OrderId,Net
  zef run orders.csv -f 'Total = SUM(Qty)' --save totals.zefc
  zef run orders.csv --load totals.zefc
  zef run weather.csv --type Station=String -f 'Year = DateYear(Date)' --format json
  zcat big.csv.gz | zef run /dev/stdin -f 'Net = Qty * Price' --columns Net)";

const char* const checkSummary = "check one formula and tell its type";

const char* const checkDescription = R"(DESCRIPTION
  Parses the formula against the data items of --data DATA.csv (its columns, typed as
  zef run types them) or, without --data, against the built-in functions and the
  aggregates alone. A valid formula prints its type (Number, DateTime, String, or a range
  or set of one). An invalid one prints the error as the formula engine's error dialog
  shows it: the message, the formula, and the offending part marked with ^ under it.

EXIT STATUS
  0 the formula is valid; 1 it is not; 2 the check could not be made (a missing or
  damaged data file).)";

const char* const showSummary = "list what a saved container holds";

const char* const showDescription = R"(DESCRIPTION
  Reads a container saved with zef run --save and lists its data items with their
  types, its operator texts, and its formulas, each with its source text, its extended
  text (references to named formulas replaced by their text) and its type.)";

const char* const editSummary = "build formulas in the Formula Editor, in the browser";

const char* const editDescription = R"(DESCRIPTION
  Opens the Formula Editor over DATA.csv: its columns are the data items (typed as zef run
  types them, --type included), with the built-in functions, the aggregates and @PI and
  @NOW. The file is read through first: a fault in it stops zef edit as it stops zef run.
  The Values window lists a column's distinct values, read from the file when first asked
  for (a window of at most 10,000 values is kept; later ones are read again). zef prints
  the address of the editor's page (on 127.0.0.1, with a secret token) and opens it in the
  browser when there is a desktop session. Build formulas by typing or double-clicking,
  name them and press OK; Cancel or Ctrl+C in the terminal ends the editor too. Formulas
  saved or deleted in the editor stay so. Then --save writes the container, and zef
  prints the formulas with their types and the values of the first rows.

  --load starts from a saved container; a formula of it that no longer parses (a column
  renamed in the file) opens the editor to be corrected before loading goes on. --formula
  opens the editor on that formula, --range and --set start a new range or set, --item
  lists the values of that data item at once.)";

const char* const editFooter = R"(EXAMPLES
  zef edit examples/orders.csv --save orders.zefc
  zef edit examples/orders.csv --load orders.zefc --formula Amount --save orders.zefc
  zef edit examples/orders.csv --set --item Region --no-open --port 8021)";

const char* const catalogSummary = "ask the DIALEX21 catalog of SQL dialects";

const char* const catalogDescription = R"(DESCRIPTION
  Without a server: the 28 servers with their codes, versions and the sizes of their
  catalogs, and the list of system tables. With a server (its code, or its name in any
  letter case): a summary of the server, or what the options ask for; several options
  may be given together.)";

// zef's own version, then the version that each library it loaded reports, one a line.
std::string versionText() {
    // The std::string on the left makes every + after it join strings; two literals alone could
    // not be added. The result is one text with a line break before each library's name and none
    // at the end.
    return std::string("zef ") + ZEF21_VERSION + "\nlibzef21 " + ZEFGETVERSION() + "\nlibdialex21 " +
           DIALEXGETVERSION() + "\nlibkitlib21 " + KITGETVERSION() + "\nlibdecmat21 " + DECGETVERSION() +
           "\nlibw16 " + W16GETVERSION();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("zef - formulas over CSV files with the ZEF21 formula engine", "zef");
    // CLI11 hands a parent's footer down to the subcommands created after it, so each
    // add_subcommand() below is followed by a footer() of its own; without it the command's help
    // would end with this general text.
    app.footer(std::string(zefDescription) + "\n\n" + zefFooterExamples);
    // A minimum of 0 lets plain zef through the parse, which then ends at demoCommand(); with 1 it
    // would be an error. The maximum of 1 means that a single branch after the parse can apply.
    app.require_subcommand(0, 1);
    app.get_formatter()->column_width(34);
    // versionText is passed as a function, not called: CLI11 calls it when --version is met, so
    // other runs do not ask the libraries.
    app.set_version_flag("--version", versionText, "Print the versions of zef and its libraries and exit");

    zefhost::RunOptions run;
    std::string columns;
    // The pointer shares its name with the function zefhost::runCommand, so the call below must
    // name the namespace; the same holds for the other four commands.
    CLI::App* runCommand = app.add_subcommand("run", runSummary);
    runCommand->footer(std::string(runDescription) + "\n\n" + runFooter);
    // A name without dashes makes a positional argument. The empty type_name() drops the word that
    // CLI11 would print after it in the help, since the name already says what to give.
    runCommand->add_option("DATA.csv", run.data, "the CSV file; its first line names the columns")->required()->type_name("");
    runCommand->add_option("-f,--formula", run.formulas, "a formula 'Name = formula'; may be given many times")
        ->type_name("'NAME = FORMULA'");
    runCommand->add_option("--formulas", run.formulasFile, "a file of formulas, one 'Name = formula' per line")
        ->type_name("FILE");
    runCommand->add_option("--load", run.load, "start from the container saved in C.zefc")->type_name("C.zefc");
    runCommand->add_option("--save", run.save, "save the container (data items and formulas) in C.zefc")->type_name("C.zefc");
    runCommand->add_option("--out", run.out, "write the result to OUT.csv")->type_name("OUT.csv");
    runCommand->add_option("--columns", columns, "the output columns, in order: A,B,...")->type_name("A,B,...");
    runCommand->add_option("--type", run.types, "the type of a column: Number, DateTime or String; may be given many times")
        ->type_name("NAME=TYPE");
    // The check runs during the parse, so a wrong format ends in the catch below before any
    // command starts. The comparison is exact: json passes, JSON does not.
    runCommand->add_option("--format", run.format, "the output: csv, tsv or json")
        ->check(CLI::IsMember({"csv", "tsv", "json"}))
        ->type_name("FORMAT");
    // Both ends are included: 1 and 1024 pass, 0 and 1025 are refused by the parse.
    runCommand->add_option("--jobs", run.jobs, "worker processes (default: one per core for a file over 4 MB)")
        ->check(CLI::Range(1, 1024))
        ->type_name("N");
    runCommand->add_flag("--explain", run.explain, "show the column types and formulas on standard error");

    std::string formula, data;
    CLI::App* checkCommand = app.add_subcommand("check", checkSummary);
    checkCommand->footer(checkDescription);
    checkCommand->add_option("formula", formula, "the formula, optionally written 'Name = formula'")->required()->type_name("");
    checkCommand->add_option("--data", data, "a CSV file whose columns the formula may use")->type_name("DATA.csv");

    std::string container;
    CLI::App* showCommand = app.add_subcommand("show", showSummary);
    showCommand->footer(showDescription);
    showCommand->add_option("C.zefc", container, "a container file written by zef run --save")->required()->type_name("");

    zefhost::EditOptions edit;
    CLI::App* editCommand = app.add_subcommand("edit", editSummary);
    editCommand->footer(std::string(editDescription) + "\n\n" + editFooter);
    editCommand->add_option("DATA.csv", edit.data, "the CSV file; its first line names the columns")->required()->type_name("");
    editCommand->add_option("--type", edit.types, "the type of a column: Number, DateTime or String; may be given many times")
        ->type_name("NAME=TYPE");
    editCommand->add_option("--formulas", edit.formulasFile, "formulas to start with, one 'Name = formula' per line")
        ->type_name("FILE");
    // --load and --save may name the same file, as an example in editFooter does: the container is
    // the starting point, and saving waits until the editor ends.
    editCommand->add_option("--load", edit.load, "start from the container saved in C.zefc")->type_name("C.zefc");
    editCommand->add_option("--save", edit.save, "save the container in C.zefc when the editor ends")->type_name("C.zefc");
    editCommand->add_option("--formula", edit.formula, "open the editor on this formula")->type_name("NAME");
    editCommand->add_flag("--set", edit.set, "start a new set");
    editCommand->add_flag("--range", edit.range, "start a new range");
    editCommand->add_option("--item", edit.item, "list the values of this data item at once")->type_name("NAME");
    editCommand->add_option("--port", edit.port, "serve the editor on this port of 127.0.0.1 (default: a free one)")
        ->type_name("N");
    editCommand->add_flag("--no-open", edit.noOpen, "only print the address; do not open a browser");

    zefhost::CatalogOptions catalog;
    CLI::App* catalogCommand = app.add_subcommand("catalog", catalogSummary);
    catalogCommand->footer(catalogDescription);
    // Not marked required(), as zef catalog alone is a valid call: server then keeps its default,
    // and the help promises the list of servers for that case.
    catalogCommand->add_option("SERVER", catalog.server, "a server code (1 to 28) or name")->type_name("");
    catalogCommand->add_flag("--flags", catalog.flags, "the 49 flags");
    catalogCommand->add_flag("--ints", catalog.ints, "the 12 integers");
    catalogCommand->add_flag("--strings", catalog.strings, "the 24 strings");
    catalogCommand->add_flag("--functions", catalog.functions, "the SQL functions");
    catalogCommand->add_flag("--keywords", catalog.keywords, "the keywords");
    catalogCommand->add_flag("--types", catalog.types, "the column types");
    catalogCommand->add_flag("--params", catalog.params, "the connection parameters");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 reports --help and --version by exceptions of this kind too, so the catch is also
        // the normal way out for them; app.exit() prints the text and returns 0 for these, and a
        // nonzero code for a real error.
        return app.exit(error);
    }

    if (runCommand->parsed()) {
        // Splits at the commas: with A,,B the pieces start at 0, 2 and 3, the empty one at 2 is
        // passed over, and start becomes 5, past the size of 4, which ends the loop. Without
        // --columns the loop is not entered and run.columns keeps its default.
        for (std::size_t start = 0; !columns.empty() && start <= columns.size();) {
            // find() gives npos after the last comma; the smaller of that and the size makes the
            // last name end at the end of the text.
            const std::size_t comma = std::min(columns.find(',', start), columns.size());
            // Blanks are not trimmed: the second name of "A, B" starts with one.
            if (comma > start) run.columns.push_back(columns.substr(start, comma - start));
            start = comma + 1;
        }
        return zefhost::runCommand(run);
    }
    if (checkCommand->parsed()) return zefhost::checkCommand(formula, data);
    if (showCommand->parsed()) return zefhost::showCommand(container);
    if (catalogCommand->parsed()) return zefhost::catalogCommand(catalog);
    if (editCommand->parsed()) return zefhost::editCommand(edit);
    // Reached when no subcommand was given, as the five tests above cover all that were added.
    return zefhost::demoCommand();
}
