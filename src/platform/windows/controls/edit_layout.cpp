// edit_layout.cpp - line breaking, caret positions, hit tests and words of edit texts.
#include "platform/windows/controls/edit_layout.h"

#include <algorithm>

namespace w16::controls {
namespace {

// Splits a text into lines held as half-open character ranges, then turns positions into x values
// and back by reading those ranges. layout() rebuilds the list and hands hard lines to
// wrapHardLine() when wrap is on. lineOf(), xOf(), lineWidth() and positionAt() work from the
// stored ranges, so they need the text and metrics the layout was made with. The free functions at
// the end need no layout: they walk the text itself, and the word functions compare the kinds that
// kindOf() gives.
enum class CharKind { Blank, Word, Other };

// The ranges are compared unsigned because a plain char from 0x80 up can be negative. 0xD7 and
// 0xF7 are the multiplication and division signs among the accented letters of code page 1252.
CharKind kindOf(char c) {
    uint8_t u = uint8_t(c);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return CharKind::Blank;
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || c == '_' ||
        (u >= 0xC0 && u != 0xD7 && u != 0xF7)) {
        return CharKind::Word;
    }
    return CharKind::Other;
}

}  // namespace

void EditLayout::layout(std::string_view text, const FontMetrics& metrics, int16_t width, bool wrap) {
    lines_.clear();
    int n = int(text.size());
    int start = 0;
    for (;;) {
        int newline = start;
        while (newline < n && text[size_t(newline)] != '\n') ++newline;
        int end = newline;
        if (end > start && text[size_t(end - 1)] == '\r') --end;
        if (wrap) {
            wrapHardLine(text, metrics, start, end, width);
        } else {
            lines_.push_back({start, end});
        }
        // Leaving after the push, not before it, gives an empty text the line {0, 0} and "a\n" a
        // second, empty line {2, 2} for the caret.
        if (newline >= n) break;
        start = newline + 1;
    }
}

// Fills lines greedily. With 10 pixel characters and width 30, "ab cde" overflows at 'c', is cut
// behind the blank and gives {0, 3} and {3, 6}.
void EditLayout::wrapHardLine(std::string_view text, const FontMetrics& metrics, int start, int end,
                              int16_t width) {
    int lineStart = start;
    int lastBreak = -1;  // behind the last blank of the line so far
    int32_t x = 0;
    for (int i = start; i < end; ++i) {
        char c = text[size_t(i)];
        int16_t w = metrics.widths[uint8_t(c)];
        if (c == ' ') {
            x += w;
            lastBreak = i + 1;
            continue;
        }
        // i > lineStart leaves at least one character on a line, so a character wider than the
        // width cannot produce empty lines without end.
        if (x + w > width && i > lineStart) {
            int cut = lastBreak > lineStart ? lastBreak : i;
            lines_.push_back({lineStart, cut});
            lineStart = cut;
            lastBreak = -1;
            // The loop has already passed the characters from cut to i, so their width must be
            // carried into the new line.
            x = metrics.width(text.substr(size_t(cut), size_t(i - cut)));
        }
        x += w;
    }
    lines_.push_back({lineStart, end});
}

int EditLayout::lineOf(int position) const {
    // Finds the first line that starts behind the position and steps back one. Positions inside a
    // break thus belong to the line before it.
    auto after = std::upper_bound(lines_.begin(), lines_.end(), position,
                                  [](int p, const EditLine& line) { return p < line.start; });
    return std::max(0, int(after - lines_.begin()) - 1);
}

int16_t EditLayout::xOf(std::string_view text, const FontMetrics& metrics, int position) const {
    const EditLine& l = line(lineOf(position));
    // A position inside the line's break is drawn at the line's end.
    int stop = std::clamp(position, l.start, l.end);
    return metrics.width(text.substr(size_t(l.start), size_t(stop - l.start)));
}

int16_t EditLayout::lineWidth(std::string_view text, const FontMetrics& metrics, int lineIndex) const {
    const EditLine& l = line(lineIndex);
    return metrics.width(text.substr(size_t(l.start), size_t(l.end - l.start)));
}

int EditLayout::positionAt(std::string_view text, const FontMetrics& metrics, int lineIndex, int16_t x) const {
    const EditLine& l = line(lineIndex);
    int32_t left = 0;
    int position = l.start;
    while (position < l.end) {
        int16_t w = metrics.widths[uint8_t(text[size_t(position)])];
        // The middle of a character decides: with width 10, x = 4 stays before it and x = 5 goes
        // behind it.
        if (x < left + w / 2) break;
        left += w;
        ++position;
    }
    // Behind the last character of a wrapped line is the start of the next line; stay
    // before the blank the line ends with instead.
    bool wrapped = lineIndex + 1 < lineCount() && line(lineIndex + 1).start == l.end;
    if (wrapped && position == l.end && position > l.start) --position;
    return position;
}

// Skips blanks to the left, then the run before them: from 4 in "ab  cd" it returns 0.
int wordStartBefore(std::string_view text, int position) {
    int i = position;
    while (i > 0 && kindOf(text[size_t(i - 1)]) == CharKind::Blank) --i;
    if (i == 0) return 0;
    CharKind kind = kindOf(text[size_t(i - 1)]);
    while (i > 0 && kindOf(text[size_t(i - 1)]) == kind) --i;
    return i;
}

// Punctuation is a run of its own: "ab, cd" gives 2 from 0, then 4 from 2.
int nextWordStart(std::string_view text, int position) {
    int n = int(text.size());
    int i = position;
    if (i < n && kindOf(text[size_t(i)]) != CharKind::Blank) {
        CharKind kind = kindOf(text[size_t(i)]);
        while (i < n && kindOf(text[size_t(i)]) == kind) ++i;
    }
    while (i < n && kindOf(text[size_t(i)]) == CharKind::Blank) ++i;
    return i;
}

void wordAround(std::string_view text, int position, int& start, int& end) {
    int n = int(text.size());
    start = end = std::clamp(position, 0, n);
    if (n == 0) return;
    // At the end of the text the last character's run is taken; between two runs, the right one.
    int at = start < n ? start : n - 1;
    CharKind kind = kindOf(text[size_t(at)]);
    start = at;
    end = at + 1;
    while (start > 0 && kindOf(text[size_t(start - 1)]) == kind) --start;
    while (end < n && kindOf(text[size_t(end)]) == kind) ++end;
}

int previousPosition(std::string_view text, int position) {
    if (position <= 0) return 0;
    if (position >= 2 && text[size_t(position - 1)] == '\n' && text[size_t(position - 2)] == '\r') {
        return position - 2;
    }
    return position - 1;
}

int nextPosition(std::string_view text, int position) {
    int n = int(text.size());
    if (position >= n) return n;
    if (position + 1 < n && text[size_t(position)] == '\r' && text[size_t(position + 1)] == '\n') {
        return position + 2;
    }
    return position + 1;
}

}  // namespace w16::controls
