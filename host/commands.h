// commands.h - the commands of zef: the demo, run, check, show and catalog. Each returns
// the process's exit status and writes its errors on standard error.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zefhost {

struct RunOptions {
    std::string data;                   // the CSV file
    std::vector<std::string> formulas;  // -f 'Name = formula', in order
    std::string formulasFile;           // --formulas: parsed before the -f formulas
    std::string load;                   // --load C.zefc: the container block to start from
    std::string save;                   // --save C.zefc
    std::string out;                    // --out OUT.csv: the output, in the format chosen
    std::vector<std::string> columns;   // --columns: the output columns, in order
    std::vector<std::string> types;     // --type NAME=TYPE, in order
    std::string format;                 // --format csv, tsv or json; empty: the aligned table on a terminal, else CSV
    unsigned jobs = 0;                  // --jobs; 0: one per core for a file over a few megabytes
    bool explain = false;
};

int runCommand(const RunOptions& options);
// The demo: the shipped sample and formulas, the first rows and the totals.
int demoCommand();
int checkCommand(const std::string& formula, const std::string& data);
int showCommand(const std::string& file);

struct CatalogOptions {
    std::string server;  // empty: the list of servers
    bool flags = false, ints = false, strings = false, functions = false, keywords = false, types = false,
         params = false;
};
int catalogCommand(const CatalogOptions& options);

// One formula of a formulas file or of -f: "Name = formula", or a formula alone (which
// gets a generated name). The "=" is the first one outside a string literal.
struct FormulaSpec {
    std::string name;
    std::string text;
    std::string origin;  // where it came from, for messages: "orders.formulas:3", "-f 2"
};
FormulaSpec formulaFromSpec(const std::string& spec, std::string origin);
// Lines of "Name = formula"; blank lines and lines starting with "#" are skipped.
std::vector<FormulaSpec> readFormulaFile(const std::string& path);

}  // namespace zefhost
