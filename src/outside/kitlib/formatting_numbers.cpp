// formatting_numbers.cpp - Number texts: reading them with the country's or the context's
// decimal and thousands characters (45), writing them plain, by the country's number or
// currency format or by a number picture (46), and the validity test of pictures (47).
// The digits come from the decimal arithmetic: a value is rounded to the places written
// and its plain notation laid out with the separators.
#include <algorithm>
#include <charconv>
#include <cstring>

#include "formatting_text.h"
#include "number_coding.h"
#include "pictures.h"

namespace kit {
namespace {

// The longest number text that is read; longer texts are refused.
constexpr size_t longestNumberText = 500;

// Places beyond these give the same digits: a Number has no digits below 1e-99 and no
// value of 1e100 or more.
int clampPlaces(int places) { return std::clamp(places, -128, 127); }

std::string_view characterText(const char& c) { return c != 0 ? std::string_view(&c, 1) : std::string_view{}; }

// The plain digits of a value: the integer digits (empty for a value below 1) and the
// fraction digits.
struct PlainDigits {
    char text[160];
    bool negative = false;
    std::string_view integer;
    std::string_view fraction;
};

bool plainDigitsOf(const uint8_t* number, PlainDigits& d) {
    int length = toText(number, d.text, sizeof d.text);
    if (length == 0) return false;
    std::string_view all(d.text, size_t(length));
    d.negative = all[0] == '-';
    if (d.negative) all.remove_prefix(1);
    size_t point = all.find('.');
    d.integer = all.substr(0, point);
    d.fraction = point == std::string_view::npos ? std::string_view{} : all.substr(point + 1);
    if (d.integer == "0") d.integer = {};
    return true;
}

// The digits of a whole value of at most 19 digits when no places are cut off, without
// rounding or the general conversion: false for anything else, which takes that way.
bool wholeDigitsOf(const uint8_t* number, int places, PlainDigits& d) {
    number::Decoded n{};
    // At most 19 digits: the coefficient stays below 10^(19 - exponent).
    if (places < 0 || !number::decode(number, n) || n.exponent < 0 || n.exponent > 19 ||
        n.coefficient >= number::pow10(19 - n.exponent)) {
        return false;
    }
    uint64_t whole = uint64_t(n.coefficient) * uint64_t(number::pow10(n.exponent));
    d.negative = n.negative && whole != 0;
    char* end = std::to_chars(d.text, d.text + 20, whole).ptr;
    d.integer = whole == 0 ? std::string_view{} : std::string_view(d.text, size_t(end - d.text));
    d.fraction = {};
    return true;
}

void putGrouped(Output& out, std::string_view digits, std::string_view thousands) {
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.put(thousands);
        out.put(digits[i]);
    }
}

// How a value is laid out by the country's formats and by kind 4.
struct Layout {
    int places;
    bool fixed;
    bool leadingZero;
    std::string_view thousands;
    std::string_view decimal;
};

// Writes the rounded absolute value; negative tells whether the rounded value is below 0.
bool putAmount(Output& out, const uint8_t* number, const Layout& layout, bool& negative) {
    PlainDigits d;
    if (!wholeDigitsOf(number, layout.places, d)) {
        Number rounded;
        round(rounded, number, clampPlaces(layout.places));
        if (!plainDigitsOf(rounded, d)) return false;
    }
    negative = d.negative;
    bool anyFraction = !d.fraction.empty() || (layout.fixed && layout.places > 0);
    if (d.integer.empty()) {
        if (layout.leadingZero || !anyFraction) out.put('0');
    } else {
        putGrouped(out, d.integer, layout.thousands);
    }
    if (!anyFraction) return true;
    out.put(layout.decimal.empty() ? std::string_view(".") : layout.decimal);
    out.put(d.fraction);
    if (layout.fixed)
        for (int i = int(d.fraction.size()); i < layout.places && !out.failed(); ++i) out.put('0');
    return true;
}

// The sign and the rounded amount.
bool putSignedAmount(Output& out, const uint8_t* number, const Layout& layout) {
    char amount[200];
    Output digits(amount, sizeof amount);
    bool negative = false;
    if (!putAmount(digits, number, layout, negative) || digits.failed()) return false;
    if (negative) out.put('-');
    out.put(std::string_view(amount, digits.length()));
    return true;
}

// A whole value of at most 19 digits with `places` zeros after the point, the way
// putSignedAmount lays it out without grouping: nothing is rounded, so the sign is known
// at once and the text goes straight to the output. False, with nothing written, for any
// other value.
bool putWholeFixedPlaces(Output& out, const uint8_t* number, int places) {
    PlainDigits d;
    if (!wholeDigitsOf(number, places, d)) return false;
    if (d.negative) out.put('-');
    if (d.integer.empty()) {
        out.put('0');
    } else {
        out.put(d.integer);
    }
    if (places > 0) out.put('.');
    for (int i = 0; i < places && !out.failed(); ++i) out.put('0');
    return true;
}

bool formatPlain(Output& out, const FormatContext& context) {
    CountryInUse country(context);
    Layout layout;
    if (context.useCountry != 0) {
        layout = Layout{country->iDigits, true, country->iLzero == 1, fieldText(country->sThousand),
                        fieldText(country->sDecimal)};
    } else {
        layout = Layout{context.places, context.fixedDecimals != 0, true, characterText(context.thousands),
                        characterText(context.decimal)};
    }
    return putSignedAmount(out, context.number, layout);
}

// Writes a currency template: S the symbol, N the amount, other characters as they are;
// a space between symbol and amount goes on the symbol's side that faces the amount.
void putCurrency(Output& out, std::string_view form, std::string_view symbol, std::string_view amount, bool space) {
    bool symbolFirst = form.find('S') < form.find('N');
    for (char c : form) {
        if (c == 'S') {
            if (space && !symbolFirst) out.put(' ');
            out.put(symbol);
            if (space && symbolFirst) out.put(' ');
        } else if (c == 'N') {
            out.put(amount);
        } else {
            out.put(c);
        }
    }
}

bool formatCurrency(Output& out, const FormatContext& context) {
    CountryInUse country(context);
    Layout layout{std::clamp<int>(country->iCurrDigits, 0, 99), true, true, fieldText(country->sThousand),
                  fieldText(country->sDecimal)};
    char amount[200];
    Output digits(amount, sizeof amount);
    bool negative = false;
    if (!putAmount(digits, context.number, layout, negative) || digits.failed()) return false;
    static constexpr std::string_view positiveForms[4] = {"SN", "NS", "SN", "NS"};
    static constexpr std::string_view negativeForms[8] = {"(SN)", "-SN", "S-N", "SN-", "(NS)", "-NS", "N-S", "NS-"};
    int position = country->iCurrency >= 0 && country->iCurrency <= 3 ? country->iCurrency : 0;
    int negativeForm = country->iNegCurr >= 0 && country->iNegCurr <= 7 ? country->iNegCurr : 0;
    std::string_view form = negative ? negativeForms[negativeForm] : positiveForms[position];
    putCurrency(out, form, fieldText(country->sCurrency), std::string_view(amount, digits.length()), position >= 2);
    return true;
}

// Writes the rounded absolute value by one picture section.
void putSection(Output& out, const NumberSection& section, const PlainDigits& d, std::string_view thousands,
                std::string_view decimal) {
    const std::string_view integer = d.integer;
    const int length = int(integer.size());
    int lastSignificant = section.lastFractionZero;
    for (int i = 0; i < int(d.fraction.size()) && i < section.fractionPlaces; ++i)
        if (d.fraction[size_t(i)] != '0') lastSignificant = std::max(lastSignificant, i);

    bool wroteInteger = false;
    auto putDigit = [&](int position, char digit) {
        if (section.grouping && wroteInteger && position % 3 == 2) out.put(thousands);
        out.put(digit);
        wroteInteger = true;
    };
    // The integer digits at positions from (and including) `from` upward, highest first.
    auto putHighDigits = [&](int from) {
        for (int position = length - 1; position >= from; --position) putDigit(position, integer[size_t(length - 1 - position)]);
    };

    int integerIndex = 0;
    int fractionIndex = 0;
    bool afterPoint = false;
    for (char c : section.text) {
        switch (c) {
            case '0':
            case '#':
                if (!afterPoint) {
                    int position = section.integerPlaces - 1 - integerIndex;
                    if (integerIndex == 0) putHighDigits(section.integerPlaces);
                    if (position < length) putDigit(position, integer[size_t(length - 1 - position)]);
                    else if (c == '0') putDigit(position, '0');
                    ++integerIndex;
                } else {
                    if (fractionIndex <= lastSignificant)
                        out.put(size_t(fractionIndex) < d.fraction.size() ? d.fraction[size_t(fractionIndex)] : '0');
                    ++fractionIndex;
                }
                break;
            case '.':
                afterPoint = true;
                if (section.integerPlaces == 0) putHighDigits(0);
                if (lastSignificant >= 0) out.put(decimal);
                break;
            case ',': break;
            case '%': out.put('%'); break;
            default: out.put(c); break;
        }
    }
}

// Rounds |number|, scaled by the section's percent signs, to the section's places.
bool sectionDigits(const uint8_t* number, bool negative, const NumberSection& section, PlainDigits& d) {
    Number value, hundred;
    std::memcpy(value, number, sizeof value);
    if (negative) negate(value);
    fromInteger(hundred, 100);
    for (int i = 0; i < section.percents && !isNull(value); ++i) multiply(value, value, hundred);
    Number rounded;
    round(rounded, value, section.fractionPlaces);
    return plainDigitsOf(rounded, d);
}

bool formatByPicture(Output& out, const FormatContext& context) {
    NumberSection sections[2];
    int count = 0;
    if (context.numberPicture == nullptr || !readNumberPicture(context.numberPicture, sections, count)) return false;
    std::string_view thousands, decimal;
    CountryInUse country(context);
    if (context.useCountry != 0) {
        thousands = fieldText(country->sThousand);
        decimal = fieldText(country->sDecimal);
    } else {
        thousands = characterText(context.thousands);
        decimal = characterText(context.decimal);
    }
    if (decimal.empty()) decimal = ".";

    Number zero;
    setZero(zero);
    bool negative = compare(context.number, zero) < 0;
    const NumberSection* section = negative && count == 2 ? &sections[1] : &sections[0];
    PlainDigits d;
    if (!sectionDigits(context.number, negative, *section, d)) return false;
    if (negative && d.integer.empty() && d.fraction.empty()) {
        // A value that rounds to zero is written as zero by the first section.
        negative = false;
        section = &sections[0];
        if (!sectionDigits(zero, false, *section, d)) return false;
    }
    if (negative && count == 1) out.put('-');
    putSection(out, *section, d, thousands, decimal);
    return true;
}

}  // namespace

bool readNumber(std::string_view text, std::string_view decimal, std::string_view thousands, uint8_t* number) {
    setNull(number);
    if (decimal.empty()) decimal = ".";
    size_t i = 0, end = text.size();
    while (i < end && isBlank(text[i])) ++i;
    while (end > i && isBlank(text[end - 1])) --end;
    text = text.substr(i, end - i);
    if (text.size() > longestNumberText) return false;

    char plain[longestNumberText + 1];
    size_t n = 0;
    size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) plain[n++] = text[at++];
    size_t digits = 0;
    while (at < text.size()) {
        if (isDigit(text[at])) {
            plain[n++] = text[at++];
            ++digits;
        } else if (!thousands.empty() && digits > 0 && text.substr(at).starts_with(thousands) &&
                   !text.substr(at).starts_with(decimal) && at + thousands.size() < text.size() &&
                   isDigit(text[at + thousands.size()])) {
            at += thousands.size();
        } else {
            break;
        }
    }
    if (text.substr(at).starts_with(decimal)) {
        at += decimal.size();
        plain[n++] = '.';
        while (at < text.size() && isDigit(text[at])) {
            plain[n++] = text[at++];
            ++digits;
        }
    }
    if (digits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        plain[n++] = text[at++];
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) plain[n++] = text[at++];
        size_t exponentDigits = 0;
        while (at < text.size() && isDigit(text[at])) {
            plain[n++] = text[at++];
            ++exponentDigits;
        }
        if (exponentDigits == 0) return false;
    }
    if (at != text.size()) return false;
    plain[n] = 0;
    return fromText(number, plain);
}

bool parseNumber(FormatContext& context) {
    if (context.input == nullptr) return false;
    if (context.useCountry != 0) {
        CountryInUse country(context);
        return readNumber(context.input, fieldText(country->sDecimal), fieldText(country->sThousand), context.number);
    }
    return readNumber(context.input, characterText(context.decimal), characterText(context.thousands),
                      context.number);
}

bool formatNumber(FormatContext& context) {
    Output out(context.output, context.outputSize);
    bool written = false;
    if (!isNull(context.number)) {
        switch (context.kind) {
            case kindNumber: written = formatPlain(out, context); break;
            case kindCurrency: written = formatCurrency(out, context); break;
            case kindNumberPicture: written = formatByPicture(out, context); break;
            default: break;
        }
    }
    if (!written) out.fail();
    return out.finish();
}

bool formatFixedPlaces(const uint8_t* number, int places, char* output, int32_t outputSize) {
    Output out(output, outputSize);
    if (!putWholeFixedPlaces(out, number, places) &&
        (isNull(number) || !putSignedAmount(out, number, Layout{places, true, true, {}, "."}))) {
        out.fail();
    }
    return out.finish();
}

bool isValidNumberPicture(const FormatContext& context) {
    NumberSection sections[2];
    int count = 0;
    return context.numberPicture != nullptr && readNumberPicture(context.numberPicture, sections, count);
}

}  // namespace kit
