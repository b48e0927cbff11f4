// error_report.cpp - the texts of the formula errors and their display with a marked span.
#include "error_report.h"

#include <algorithm>

namespace zefhost {
namespace {

bool isWordOfLetters(std::string_view name) {
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

}  // namespace

std::string errorMessage(int16_t code) {
    // The messages are the engine's own string table entries, numbered by the error codes.
    char text[256];
    int16_t n = LoadString(FUNMODULEHANDLE(), uint16_t(code), text, int16_t(sizeof text));
    return std::string(text, size_t(n > 0 ? n : 0));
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

std::string reservedWordHint(std::string_view name, const ZEFERROR& error) {
    // A word of letters is a name unless the scanner takes it for one of its own words: AND,
    // a unit word, or DISTINCT or ALL, which every container of zef recognises
    // (ZEF_FLAG_QUANTIFIERS). A leading "_" makes any of them an identifier, and so a name.
    if (error.code != nameErrorCode || !isWordOfLetters(name)) return "";
    return "A name cannot be AND, DISTINCT, ALL or a unit word (DAY, MONTH, YEAR, HOUR, MINUTE, SECOND, also with a "
           "final S), in any letter case; _" +
           std::string(name) + " can.\n";
}

}  // namespace zefhost
