// edit_layout.h - the lines of an edit control's text and the positions in them: hard
// line breaks, word wrap to a width, caret x positions, hit tests and word boundaries.
//
// A hard break is "\n", with a "\r" before it belonging to the break. Word wrap breaks a
// line after the last blank that fits; blanks at the end of a line hang past the width;
// a word wider than the line is broken between characters. Words, for Ctrl+arrows and
// double clicks, are runs of one kind of character: letters, digits and '_' (with the
// letters of code page 1252), other printing characters, or blanks and breaks.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/windows/controls/control_support.h"

namespace w16::controls {

struct EditLine {
    int start = 0;   // first character
    int end = 0;     // behind the last character shown (before a break)
};

class EditLayout {
public:
    // Lays the text out for a width in pixels; without wrap every hard line is one line.
    void layout(std::string_view text, const FontMetrics& metrics, int16_t width, bool wrap);
    // A single-line field: the whole text, breaks included, is one line.
    void singleLine(int length) { lines_.assign(1, EditLine{0, length}); }
    int lineCount() const { return int(lines_.size()); }
    const EditLine& line(int index) const { return lines_[size_t(index)]; }
    // The line that holds a character position; at a wrap the position starts the next line.
    int lineOf(int position) const;
    // x of a position within its line, in pixels from the line's start.
    int16_t xOf(std::string_view text, const FontMetrics& metrics, int position) const;
    // The position in a line nearest to x (pixels from the line's start).
    int positionAt(std::string_view text, const FontMetrics& metrics, int lineIndex, int16_t x) const;
    int16_t lineWidth(std::string_view text, const FontMetrics& metrics, int lineIndex) const;

private:
    void wrapHardLine(std::string_view text, const FontMetrics& metrics, int start, int end, int16_t width);

    std::vector<EditLine> lines_;
};

// Word boundaries: the start of the word before a position (Ctrl+Left), the start of the
// next word after it (Ctrl+Right), and the word that holds a position (double click).
int wordStartBefore(std::string_view text, int position);
int nextWordStart(std::string_view text, int position);
void wordAround(std::string_view text, int position, int& start, int& end);

// Positions one character left or right, stepping over "\r\n" whole.
int previousPosition(std::string_view text, int position);
int nextPosition(std::string_view text, int position);

}  // namespace w16::controls
