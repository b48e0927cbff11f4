// formatting_text.h - small pieces that the date and number conversions share: the
// country block in force, bounded texts of its fields, and an output writer that never
// passes the end of the caller's buffer.
#pragma once

#include <cstring>
#include <string_view>

#include "formatting.h"

namespace kit {

// The country settings a conversion uses: the system's, read once for the call, or the
// context's own block.
class CountryInUse {
public:
    explicit CountryInUse(const FormatContext& context) {
        if (context.useCountry != 0) {
            W16GETCOUNTRY(&system_);
            country_ = &system_;
        } else {
            country_ = &context.country;
        }
    }
    CountryInUse(const CountryInUse&) = delete;
    CountryInUse& operator=(const CountryInUse&) = delete;
    const W16COUNTRY& operator*() const { return *country_; }
    const W16COUNTRY* operator->() const { return country_; }

private:
    W16COUNTRY system_;
    const W16COUNTRY* country_;
};

// A text field of a fixed-size array, which a host may have filled without a terminator.
// The fields are short; a loop of their own beats a call.
template <size_t N>
std::string_view fieldText(const char (&field)[N]) {
    size_t n = 0;
    while (n < N && field[n] != 0) ++n;
    return std::string_view(field, n);
}

inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

inline bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// Writes into the caller's buffer of `size` bytes. A text that does not fit marks the
// writer failed; finish() then leaves the empty text.
class Output {
public:
    Output(char* buffer, int32_t size)
        : buffer_(buffer), size_(buffer != nullptr && size > 0 ? size_t(size) : 0), room_(size_) {}

    void put(char c) {
        if (length_ + 1 < room_) buffer_[length_++] = c;
        else fail();
    }
    void put(std::string_view text) {
        if (length_ + text.size() >= room_) {
            if (!text.empty()) fail();
            return;
        }
        // Most pieces are a few bytes long (names, separators, digits): a loop of their
        // own beats a call. The writes go through a local pointer because a char store
        // may alias this object's fields.
        char* dest = buffer_ + length_;
        const size_t n = text.size();
        if (n <= 8) {
            for (size_t i = 0; i < n; ++i) dest[i] = text[i];
        } else {
            std::memcpy(dest, text.data(), n);
        }
        length_ += n;
    }
    // value in decimal, at least `width` digits.
    void putNumber(int32_t value, int width) {
        if (value >= 0 && value < 100 && width <= 2) {
            // Months, days, hours, minutes and seconds.
            const char pair[2] = {char('0' + value / 10), char('0' + value % 10)};
            if (value >= 10 || width == 2) put(std::string_view(pair, 2));
            else put(pair[1]);
            return;
        }
        if (value >= 0 && value < 10000 && width <= 4) {
            // Years.
            const char small[4] = {char('0' + value / 1000), char('0' + value / 100 % 10), char('0' + value / 10 % 10),
                                   char('0' + value % 10)};
            int n = value >= 1000 ? 4 : value >= 100 ? 3 : value >= 10 ? 2 : 1;
            if (n < width) n = width;
            put(std::string_view(small + 4 - n, size_t(n)));
            return;
        }
        char digits[12];
        int n = 0;
        uint32_t v = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
        do {
            digits[n++] = char('0' + v % 10);
            v /= 10;
        } while (v != 0);
        while (n < width && n < int(sizeof digits)) digits[n++] = '0';
        if (value < 0) put('-');
        while (n > 0) put(digits[--n]);
    }
    // After a failure nothing more is written.
    void fail() {
        failed_ = true;
        room_ = 0;
    }
    bool failed() const { return failed_; }
    size_t length() const { return length_; }

    // Terminates the text; false (and the empty text) when the conversion failed.
    bool finish() {
        if (size_ == 0) return false;
        if (failed_) length_ = 0;
        buffer_[length_] = 0;
        return !failed_;
    }

private:
    char* buffer_;
    size_t size_;
    size_t room_;  // size_, or 0 once the text failed
    size_t length_ = 0;
    bool failed_ = false;
};

}  // namespace kit
