// formula_specs.cpp - formulas as zef takes them: "Name = formula" from -f and from files.
#include <sstream>

#include "commands.h"
#include "input_source.h"
#include "values.h"

namespace zefhost {

// Turns a line such as "Total = A + 1" into a name and a formula text by splitting at the first
// equals sign outside a quoted string; later ones stay in the text. So "= A = 1" gives an empty
// name and the text "A = 1", and a line without such a sign is all text. A formula file is read
// whole and its lines go through the same split.
FormulaSpec formulaFromSpec(const std::string& spec, std::string origin) {
    FormulaSpec formula;
    formula.origin = std::move(origin);
    bool inString = false;
    std::size_t equals = std::string::npos;
    for (std::size_t i = 0; i < spec.size() && equals == std::string::npos; ++i) {
        if (spec[i] == '\'') inString = !inString;  // a doubled quote toggles twice
        else if (spec[i] == '=' && !inString) equals = i;
    }
    if (equals == std::string::npos) {
        formula.text = std::string(trimBlanks(spec));
    } else {
        formula.name = std::string(trimBlanks(std::string_view(spec).substr(0, equals)));
        formula.text = std::string(trimBlanks(std::string_view(spec).substr(equals + 1)));
    }
    return formula;
}

std::vector<FormulaSpec> readFormulaFile(const std::string& path) {
    std::istringstream lines(readWholeFile(path));
    std::vector<FormulaSpec> formulas;
    std::string line;
    // Skipped lines count too, so an origin such as sums.txt:3 is the real line in the file.
    for (std::size_t number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // the scanner takes no carriage return
        const std::string_view content = trimBlanks(line);
        if (content.empty() || content.front() == '#') continue;
        formulas.push_back(formulaFromSpec(line, path + ":" + std::to_string(number)));
    }
    return formulas;
}

}  // namespace zefhost
