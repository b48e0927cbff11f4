// error_report.cpp - the texts of the formula errors and their display with a marked span.
#include "error_report.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zefhost {

std::string_view errorMessage(int16_t code) {
    // The host has no access to the engine's string table, so it carries the same texts.
    static const std::array<std::pair<int16_t, const char*>, 37> messages{{
        {100, "ERR_TYPENUM: Input item, constant, or function must be Number data type."},
        {101, "ERR_PARM: Parameter must be a input item."},
        {102, "ERR_VAR: Unknown input item."},
        {103, "ERR_FUNC: Unknown function."},
        {105, "ERR_NUMPARMSHI: Too many parameters for this function."},
        {106, "ERR_GENERAL: Error while parsing formula."},
        {107, "ERR_NAME: Invalid Formula Name."},
        {108, "ERR_INPUT: Invalid Input item Name."},
        {109, "ERR_SYNTAX: Incomplete or invalid formula"},
        {110, "ERR_UNKNOWNCHAR: This character is not allowed here."},
        {111, "ERR_OPERATORNUM: This Operator does not work with Numbers."},
        {112, "ERR_MAXTOKEN: Text exceeds maximum length."},
        {113, "ERR_OPERATORSTR: This Operator does not work with Strings."},
        {114, "ERR_OPERATORDATE: This Operator does not work with Dates."},
        {115, "ERR_TYPESTR: Literal or function must be String data type."},
        {116, "ERR_TYPEDATE: Input item or function must be of a Date data type."},
        {117, "ERR_NUMPARMSLO: Not enough Parameters for this function."},
        {118, "ERR_PARMNUM: Parameter must be Number input item, literal or function."},
        {119, "ERR_PARMSTR : Parameter must be String input item, literal or function."},
        {120, "ERR_PARMDATE: Parameter must be Date input item or function."},
        {121, "ERR_MEMORY: Not enough resources to evaluate formula."},
        {122, "ERR_TOCOMPLEX: This Formula too complex to evaluate."},
        {123, "ERR_INVALIDDATE: Invalid Date constant."},
        {124, "ERR_EXPPARMS: Named Formulas can not have parameters."},
        {125, "ERR_RECURSIVE: Formula referrences parent Formula, recursion not supported."},
        {126, "ERR_DUPNAME: Duplicate Formula Name."},
        {127, "ERR_EXPDATATYPE: Formula return DataType can not be changed."},
        {128, "ERR_TYPENUMDATE: Input item or function must be of a Date or Number data type."},
        {129, "ERR_KEYWORD: Misplaced Key Word."},
        {130, "ERR_MISKEYWORD: Missing DISTINCT Key Word."},
        {131, "ERR_MEMLOW: Error creating dialog box, memory critically low."},
        {132, "ERR_OPERATORKEYWORD: This Operator does not work with Keywords."},
        {133, "ERR_PARMKEYWORD: Parameter must be a valid keyword."},
        {134, "ERR_RANGETYPE: Range data type conflict."},
        {135, "ERR_BETWEEN: Data types must match."},
        {136, "ERR_IMBEDDEDRANGE: Can not use a range formula in another formula."},
        {137, "ERR_SUBCLASS: Parmeter variable must be of expected type."},
    }};
    for (const auto& [number, text] : messages)
        if (number == code) return text;
    return {};
}

std::string formatFormulaError(std::string_view text, const ZEFERROR& error) {
    std::string report(errorMessage(error.code));
    if (report.empty()) report = "The formula is not valid (error code " + std::to_string(error.code) + ").";
    report += '\n';

    const std::size_t start = std::min<std::size_t>(error.start < 0 ? 0 : error.start, text.size());
    std::size_t lineStart = 0;
    if (start > 0) {
        const std::size_t newline = text.rfind('\n', start - 1);
        if (newline != std::string_view::npos) lineStart = newline + 1;
    }
    std::size_t lineEnd = text.find('\n', start);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    const std::string_view line = text.substr(lineStart, lineEnd - lineStart);

    std::size_t length = error.length < 1 ? 1 : static_cast<std::size_t>(error.length);
    length = std::max<std::size_t>(1, std::min(length, lineEnd - start));

    report += "  ";
    report += line;
    report += "\n  ";
    // Tabs stay tabs in the marker line so that the marks sit under their characters.
    for (std::size_t i = lineStart; i < start; ++i) report += text[i] == '\t' ? '\t' : ' ';
    report.append(length, '^');
    report += '\n';
    return report;
}

}  // namespace zefhost
