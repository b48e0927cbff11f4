// formatting_date_reader.cpp - reading date-time texts into the broken-down record (38):
// numeric dates in the country's order, dates with month names, times with optional
// seconds, fraction and AM/PM marker, and the refusal of impossible dates and times.
#include <cstring>

#include "formatting_text.h"
#include "pictures.h"

namespace kit {
namespace {

// Turns a text into a date-time record by trying fixed forms from left to right. parseDateTime
// picks the country block and the field order, and readDateTime trims the blanks, chooses the
// forms by kind and demands that the whole text is used up. The readers below it move a shared
// Cursor forward and may leave it part-way on failure, so a caller with another form to try
// restarts from a copy. Range checks happen while reading, and the caller's record is written only
// after everything has succeeded.
constexpr int orderMonthDayYear = 0;
constexpr int orderDayMonthYear = 1;
constexpr int orderYearMonthDay = 2;

// Bytes from 0x80 up count as letters, so a month name with accented letters is read as one word.
bool isWordByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80;
}
// The separators that join the parts of a date, and a date to its time.
bool isDateSeparator(char c) {
    return c == '-' || c == '.' || c == '/' || c == ':' || c == '\\' || c == ';';
}
// The country's own date separator joins the parts of a date too, unless it is a
// character that means something else here.
bool isCountryDateSeparator(char c, const W16COUNTRY& country) {
    std::string_view separator = fieldText(country.sDate);
    // Digits, letters and blanks are refused because readDate tells its forms apart by them; a
    // blank taken as a separator would hide the "31 Dec 1995" form.
    return separator.size() == 1 && c == separator[0] && c != '\0' && !isDigit(c) && !isWordByte(c) && !isBlank(c);
}

// A position in the text; copies are cheap, so each alternative reads from its own copy
// and the caller keeps it only when the alternative succeeds.
struct Cursor {
    const char* p;
    const char* end;

    bool atEnd() const { return p == end; }
    char peek() const { return p != end ? *p : '\0'; }
    bool take(char c) {
        if (p == end || *p != c) return false;
        ++p;
        return true;
    }
    bool take(std::string_view text) {
        // An empty text must not match: it would report success without moving, and readTime
        // passes the country's separator here even when that is empty.
        if (text.empty() || size_t(end - p) < text.size() || std::memcmp(p, text.data(), text.size()) != 0) return false;
        p += text.size();
        return true;
    }
    size_t skipBlanks() {
        const char* start = p;
        while (p != end && isBlank(*p)) ++p;
        return size_t(p - start);
    }
    size_t skipSpaces() {
        const char* start = p;
        while (p != end && *p == ' ') ++p;
        return size_t(p - start);
    }
};

bool takeDateSeparator(Cursor& c, const W16COUNTRY& country) {
    if (c.atEnd() || !(isDateSeparator(c.peek()) || isCountryDateSeparator(c.peek(), country))) return false;
    ++c.p;
    return true;
}

// A run of digits: its value (only runs of up to 9 digits are kept) and its length.
struct Digits {
    int32_t value = 0;
    int length = 0;
};

bool readDigits(Cursor& c, Digits& d, int maxLength) {
    d = Digits{};
    while (!c.atEnd() && isDigit(c.peek())) {
        // A run longer than maxLength fails as a whole instead of being split. The callers allow
        // at most six digits, so the value cannot overflow.
        if (d.length == maxLength) return false;
        d.value = d.value * 10 + (*c.p - '0');
        ++d.length;
        ++c.p;
    }
    return d.length > 0;
}

std::string_view readWord(Cursor& c) {
    const char* start = c.p;
    while (!c.atEnd() && isWordByte(c.peek())) ++c.p;
    return std::string_view(start, size_t(c.p - start));
}

// The month (1-12) that a word names, or 0.
int monthOf(std::string_view word, const W16COUNTRY& country) {
    if (word.empty()) return 0;
    for (int m = 0; m < 12; ++m) {
        std::string_view full = fieldText(country.sMonth[m]);
        // The first match in calendar order wins. The three-letter prefix is tried only for longer
        // names, since a name of three letters already matches in full.
        if (equalIgnoringCase(word, full) || equalIgnoringCase(word, fieldText(country.sMonthShort[m])) ||
            (word.size() == 3 && full.size() > 3 && equalIgnoringCase(word, full.substr(0, 3))))
            return m + 1;
    }
    return 0;
}

int32_t yearOf(const Digits& d) {
    // The number of digits decides, not the value: "29" gives 2029 and "30" gives 1930, while
    // "0029" stays year 29.
    if (d.length <= 2) return d.value < 30 ? 2000 + d.value : 1900 + d.value;
    return d.value;
}

bool isLeapYear(int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int daysInMonth(int32_t month, int32_t year) {
    constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

struct Date {
    int32_t year, month, day;
};

bool setDate(Date& date, int32_t year, int32_t month, const Digits& day) {
    // The month range has to be checked before daysInMonth, which uses the month as an array
    // index. The date is assigned only when all checks pass.
    if (day.length > 2 || year < 1 || year > 9999 || month < 1 || month > 12) return false;
    if (day.value < 1 || day.value > daysInMonth(month, year)) return false;
    date = Date{year, month, day.value};
    return true;
}

// After a month name and its day, or a day and its month name: a comma with optional
// spaces, or one or more spaces, then the year.
bool readYearAfterComma(Cursor& c, Digits& year) {
    // The comma must follow directly: "31, 1995" and "31,1995" are read, but "31 ,1995" fails
    // because the space is taken as the separator and a digit is then expected.
    if (c.take(',')) c.skipSpaces();
    else if (c.skipSpaces() == 0) return false;
    return readDigits(c, year, 4);
}

// Starts after the first number and its separator. The second separator may differ from the first,
// so "12/31-1995" is read as well. An order other than 1 or 2 counts as month-day-year.
bool readNumericDate(Cursor& c, const Digits& first, int order, const W16COUNTRY& country, Date& date) {
    Digits second, third;
    if (!readDigits(c, second, 2) || !takeDateSeparator(c, country) || !readDigits(c, third, 4)) return false;
    // "1995-12-31" takes this branch in any country, because a first number of three or four
    // digits can only be the year. The last number is then the day and may have no more than two
    // digits.
    if (first.length >= 3 || order == orderYearMonthDay) {
        return third.length <= 2 && setDate(date, yearOf(first), second.value, third);
    }
    if (first.length > 2) return false;
    if (order == orderDayMonthYear) return setDate(date, yearOf(third), second.value, first);
    return setDate(date, yearOf(third), first.value, second);
}

bool readDate(Cursor& c, int order, const W16COUNTRY& country, Date& date) {
    if (isWordByte(c.peek())) {
        // "Dec 31, 1995", "December 31 1995"
        int month = monthOf(readWord(c), country);
        Digits day, year;
        if (month == 0 || c.skipBlanks() == 0 || !readDigits(c, day, 2) || !readYearAfterComma(c, year))
            return false;
        return setDate(date, yearOf(year), month, day);
    }
    Digits first;
    if (!readDigits(c, first, 4)) return false;
    // What follows the first number selects the form: a separator and a digit mean a numeric date,
    // a separator and a word a month name, and blanks the form with the day before the month name.
    if (takeDateSeparator(c, country)) {
        if (isDigit(c.peek())) return readNumericDate(c, first, order, country, date);
        // "31-Dec-1995", "1995-Dec-31"
        int month = monthOf(readWord(c), country);
        Digits last;
        if (month == 0 || !takeDateSeparator(c, country) || !readDigits(c, last, 4)) return false;
        if (first.length >= 3 || order == orderYearMonthDay)
            return last.length <= 2 && setDate(date, yearOf(first), month, last);
        return first.length <= 2 && setDate(date, yearOf(last), month, first);
    }
    // "31 Dec 1995", "31 December, 1995"
    if (first.length > 2 || c.skipBlanks() == 0) return false;
    int month = monthOf(readWord(c), country);
    Digits year;
    if (month == 0 || !readYearAfterComma(c, year)) return false;
    return setDate(date, yearOf(year), month, first);
}

struct Time {
    int32_t hour = 0, minute = 0, second = 0, fraction = 0;
};

bool readMarker(Cursor& c, const W16COUNTRY& country, bool& afternoon) {
    std::string_view rest(c.p, size_t(c.end - c.p));
    const std::string_view texts[4] = {fieldText(country.s1159), fieldText(country.s2359), "AM", "PM"};
    for (int i = 0; i < 4; ++i) {
        // An empty country text would match at any position and make a time without a marker look
        // as if it had one.
        if (texts[i].empty() || rest.size() < texts[i].size()) continue;
        if (equalIgnoringCase(rest.substr(0, texts[i].size()), texts[i])) {
            c.p += texts[i].size();
            afternoon = i % 2 == 1;
            return true;
        }
    }
    return false;
}

bool readTime(Cursor& c, const W16COUNTRY& country, Time& time) {
    Digits hour;
    if (!readDigits(c, hour, 2)) return false;
    time = Time{};
    time.hour = hour.value;
    std::string_view countrySeparator = fieldText(country.sTime);
    int parts = 0;
    while (parts < 3) {
        // Each part is read on a copy, so a separator without usable digits after it stays unread.
        // In "10:30:" the last colon remains, and the end-of-text test in readDateTime then
        // refuses the text.
        Cursor next = c;
        if (!(next.take(':') || next.take('.') || next.take(countrySeparator))) break;
        Digits part;
        if (!readDigits(next, part, parts == 2 ? 6 : 2)) break;
        if (parts == 0) time.minute = part.value;
        else if (parts == 1) time.second = part.value;
        else {
            time.fraction = part.value;
            // Scales the fraction to microseconds: ".25" is read as 25 with two digits and
            // multiplied by ten four times, giving 250000.
            for (int i = part.length; i < 6; ++i) time.fraction *= 10;
        }
        ++parts;
        c = next;
    }
    Cursor afterBlanks = c;
    // Blanks are skipped on a copy too; without a marker the cursor stays directly behind the
    // digits.
    afterBlanks.skipBlanks();
    bool afternoon = false;
    if (readMarker(afterBlanks, country, afternoon)) {
        if (time.hour < 1 || time.hour > 12) return false;
        // The remainder turns 12 into 0 before noon is added: 12 AM gives 0, 12 PM gives 12 and 3
        // PM gives 15.
        time.hour = time.hour % 12 + (afternoon ? 12 : 0);
        c = afterBlanks;
    } else if (parts == 0) {
        // A bare number such as "10" is not a time; it needs a minutes part or a marker.
        return false;
    }
    return time.hour <= 23 && time.minute <= 59 && time.second <= 59;
}

void store(DATETIMEREC& record, const Date& date, const Time& time) {
    // The narrowing loses nothing, since setDate limits the year to 9999 and readTime has checked
    // the ranges of the hour, minute and second.
    record.month = int16_t(date.month);
    record.day = int16_t(date.day);
    record.year = int16_t(date.year);
    record.hour = int16_t(time.hour);
    record.minute = int16_t(time.minute);
    record.second = int16_t(time.second);
    record.fraction = time.fraction;
}

// The date that a time read alone stands on: serial day 0.
constexpr Date dayZero{1900, 1, 1};

// A date, then blanks or one date separator, then a time.
bool readDateAndTime(Cursor& c, int order, const W16COUNTRY& country, Date& date, Time& time) {
    if (!readDate(c, order, country, date)) return false;
    // Either blanks or one separator, not both: "1995-12-31 - 10:30" fails, because after the
    // blanks readTime meets the dash.
    if (c.skipBlanks() == 0 && !takeDateSeparator(c, country)) return false;
    return readTime(c, country, time);
}

}  // namespace

bool readDateTime(std::string_view text, int kind, int order, const W16COUNTRY& country, DATETIMEREC& dateTime) {
    Cursor whole{text.data(), text.data() + text.size()};
    whole.skipBlanks();
    while (whole.end != whole.p && isBlank(whole.end[-1])) --whole.end;
    if (whole.atEnd()) return false;

    Date date = dayZero;
    Time time;
    Cursor c = whole;
    bool read = false;
    switch (kind) {
        case kindTime: read = readTime(c, country, time) && c.atEnd(); break;
        case kindDate: read = readDate(c, order, country, date) && c.atEnd(); break;
        case kindDateTime:
            read = readDateAndTime(c, order, country, date, time) && c.atEnd();
            if (!read) {
                // The failed attempt may have set the date. With month-day-year order, "10:30:45"
                // first reads as 30 October 1945 and fails for want of a time, so the date must be
                // reset before the text is read as a time alone. readTime resets the time itself.
                date = dayZero;
                c = whole;
                read = readTime(c, country, time) && c.atEnd();
            }
            break;
        default: return false;
    }
    if (!read) return false;
    store(dateTime, date, time);
    return true;
}

namespace {

// The order of month, day and year in which a picture names them, or -1 when it does not
// name all three.
int orderOfPicture(std::string_view picture) {
    int seen = 0;
    char sequence[3];
    // The scan's own result is ignored; the number of different parts found decides. "dd.MM.yyyy"
    // collects d, m, y and gives day-month-year, while "MMM yyyy" finds two parts and gives -1.
    scanDatePicture(picture, [&](DateElement element, std::string_view) {
        char part = 0;
        switch (element) {
            case DateElement::year4: case DateElement::year2: part = 'y'; break;
            case DateElement::monthName: case DateElement::monthAbbr: case DateElement::month2:
            case DateElement::month1: part = 'm'; break;
            case DateElement::day2: case DateElement::day1: part = 'd'; break;
            default: return true;
        }
        // A part that appears again keeps its first position, so a repeated field does not change
        // the order.
        for (int i = 0; i < seen; ++i)
            if (sequence[i] == part) return true;
        if (seen == 3) return false;
        sequence[seen++] = part;
        return seen < 3;
    });
    if (seen < 3) return -1;
    // The first part settles the order: a picture starting with the year gives year-month-day even
    // if it names the day before the month.
    if (sequence[0] == 'y') return orderYearMonthDay;
    return sequence[0] == 'd' ? orderDayMonthYear : orderMonthDayYear;
}

}  // namespace

bool parseDateTime(FormatContext& context) {
    if (context.input == nullptr) return false;
    CountryInUse country(context);
    int order = country->iDate;
    if (context.useCountry == 0 && context.inputPicture != nullptr) {
        int pictureOrder = orderOfPicture(context.inputPicture);
        // A picture that lacks one of the three parts leaves the country's order in force.
        if (pictureOrder >= 0) order = pictureOrder;
    }
    return readDateTime(context.input, context.kind, order, *country, context.dateTime);
}

}  // namespace kit
