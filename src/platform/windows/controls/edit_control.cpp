// edit_control.cpp - the EDIT class: single-line and multi-line text fields with caret,
// selection by keys and mouse, the clipboard commands, undo of the last edit, the text
// limit, read-only fields, scrolling and the notifications to the parent.
//
// Decisions of this layer, where the platform leaves room:
// - The text limit (EM_LIMITTEXT, 30,000 characters until set; 0 sets 65,535) bounds what
//   the user types and pastes: a character that does not fit is refused and a paste is cut
//   to what fits, with EN_MAXTEXT. WM_SETTEXT and EM_REPLACESEL put their text in whole.
//   No text grows beyond 65,535 characters (positions are 16-bit): what would is refused
//   with EN_ERRSPACE.
// - A single-line field always scrolls horizontally to keep the caret in view; a multi-line
//   field wraps at words unless it has ES_AUTOHSCROLL, and always scrolls vertically to the
//   caret. Its scroll range runs to the line count less the lines it shows.
// - WM_SETTEXT puts the caret at the start without a selection and clears the modify
//   flag and the undo; on a single-line field it sends EN_UPDATE and EN_CHANGE, on a
//   multi-line field nothing. Edits by the user and EM_REPLACESEL set the modify flag.
// - A multi-line field wants every key (DLGC_WANTALLKEYS) except Tab and Escape, and Enter
//   unless it has ES_WANTRETURN, which the dialog manager keeps for moving the focus, for
//   Cancel and for the default button.
// - Pasting into a single-line field takes the clipboard's text up to its first line break.
#include <algorithm>
#include <cstring>

#include "platform/windows/controls/control_support.h"
#include "platform/windows/controls/controls.h"
#include "platform/windows/controls/edit_layout.h"

namespace w16::controls {
namespace {

constexpr uint32_t kDefaultLimit = 30000;
constexpr uint32_t kMaxText = 65535;
constexpr int16_t kMargin = 2;

enum class Source { User, Paste, Program };

class EditControl final : public WindowObject {
public:
    explicit EditControl(HWND hwnd) : hwnd_(hwnd) {}
    LRESULT handle(uint16_t message, WPARAM wParam, LPARAM lParam);
    void describe(WindowView& view) const override;

private:
    bool multiLine() const { return (style_ & ES_MULTILINE) != 0; }
    bool readOnly() const { return (style_ & ES_READONLY) != 0; }
    int selectionStart() const { return std::min(anchor_, caret_); }
    int selectionEnd() const { return std::max(anchor_, caret_); }
    bool selectionShown() const { return focused_ || (style_ & ES_NOHIDESEL); }
    bool alive() const { return GetWindowObject(hwnd_) == this; }

    // geometry
    void create();
    const FontMetrics& metrics();
    // The client area without the side margins; lineLeft and lineTop take it, so that a
    // paint works it out once.
    RECT textArea() const;
    static RECT textAreaOf(RECT client);
    int16_t lineHeight() { return std::max<int16_t>(1, metrics().height); }
    int visibleLines();
    const EditLayout& layout();
    int16_t lineLeft(int lineIndex, const RECT& area);
    int positionAt(int16_t x, int16_t y);
    void scrollToCaret();
    int16_t lineTop(int lineIndex, const RECT& area);
    void setFirstLine(int line);
    void updateScrollBar();
    void placeCaret();
    void fontChanged(HFONT font, bool redraw);

    // changes
    bool replaceSelection(std::string_view insert, Source source);
    void textChanged(bool notify);
    void rememberForUndo(bool typing);
    void undo();
    LRESULT setText(LPARAM text);
    void setSelection(int anchor, int caret, bool scroll);
    void moveCaret(int to, bool extend);

    // clipboard
    void copy();
    void cut();
    void paste();
    void clear();
    bool refuseReadOnly();

    // input
    void character(uint16_t c);
    void keyDown(uint16_t key);
    void verticalMove(int lines, bool extend);
    void buttonDown(int16_t x, int16_t y, bool extend);
    void doubleClick(int16_t x, int16_t y);
    void mouseMove(int16_t x, int16_t y);
    void vscroll(uint16_t code, uint16_t position);
    void focusChanged(bool focused);
    LRESULT dialogCode(LPARAM lParam) const;

    // queries
    LRESULT lineIndex(WPARAM line);
    LRESULT lineLength(WPARAM position);
    LRESULT getLine(WPARAM line, LPARAM buffer);
    LRESULT lineFromChar(WPARAM position);
    LRESULT lineScroll(LPARAM amounts);

    void paint();
    void paintLine(Painter& painter, int lineIndex, const RECT& area);
    void invalidate() { InvalidateRect(hwnd_, nullptr, TRUE); }

    HWND hwnd_;
    uint32_t style_ = 0;
    ControlFont font_;
    FontMetrics metrics_;
    bool metricsValid_ = false;
    EditLayout layout_;
    bool layoutValid_ = false;
    std::string text_;
    int anchor_ = 0, caret_ = 0;
    bool modified_ = false;
    uint32_t limit_ = kDefaultLimit;
    int firstLine_ = 0;
    int16_t xOffset_ = 0;     // pixels scrolled to the left
    int16_t wantedX_ = -1;    // the column kept by Up and Down
    bool focused_ = false;
    bool tracking_ = false;
    bool caretMade_ = false;
    // undo of the last edit; a run of typed characters is one edit
    std::string undoText_;
    int undoAnchor_ = 0, undoCaret_ = 0;
    bool canUndo_ = false;
    bool typingRun_ = false;
};

void EditControl::create() {
    style_ = windowStyle(hwnd_);
    std::string initial = layerWindowText(hwnd_);
    if (initial.size() <= kMaxText) text_ = std::move(initial);
    updateScrollBar();
}

const FontMetrics& EditControl::metrics() {
    if (!metricsValid_) {
        metrics_ = measureFont(font_.handle());
        metricsValid_ = true;
    }
    return metrics_;
}

RECT EditControl::textArea() const { return textAreaOf(clientRect(hwnd_)); }

RECT EditControl::textAreaOf(RECT client) {
    client.left = int16_t(client.left + kMargin);
    client.right = int16_t(std::max(client.left, int16_t(client.right - kMargin)));
    return client;
}

int EditControl::visibleLines() {
    RECT area = textArea();
    return std::max(1, (area.bottom - area.top - (multiLine() ? 1 : 0)) / lineHeight());
}

const EditLayout& EditControl::layout() {
    if (!layoutValid_) {
        if (multiLine()) {
            RECT area = textArea();
            layout_.layout(text_, metrics(), int16_t(area.right - area.left), !(style_ & ES_AUTOHSCROLL));
        } else {
            layout_.singleLine(int(text_.size()));
        }
        layoutValid_ = true;
    }
    return layout_;
}

// The x of a line's first character in client pixels, after alignment and scrolling.
int16_t EditControl::lineLeft(int lineIndex, const RECT& area) {
    int16_t shift = 0;
    if (style_ & (ES_CENTER | ES_RIGHT)) {
        int16_t available = int16_t(area.right - area.left);
        int16_t width = layout().lineWidth(text_, metrics(), lineIndex);
        shift = int16_t((style_ & ES_CENTER) ? std::max(0, (available - width) / 2) : std::max(0, available - width));
    }
    return int16_t(area.left + shift - xOffset_);
}

int EditControl::positionAt(int16_t x, int16_t y) {
    int line = 0;
    RECT area = textArea();
    if (multiLine()) {
        int row = y < area.top + 1 ? -1 : (y - area.top - 1) / lineHeight();
        line = std::clamp(firstLine_ + row, 0, layout().lineCount() - 1);
    }
    return layout().positionAt(text_, metrics(), line, int16_t(x - lineLeft(line, area)));
}

void EditControl::setFirstLine(int line) {
    int last = std::max(0, layout().lineCount() - visibleLines());
    line = std::clamp(line, 0, last);
    if (line == firstLine_) return;
    firstLine_ = line;
    updateScrollBar();
    invalidate();
    placeCaret();
}

void EditControl::updateScrollBar() {
    if (!(style_ & WS_VSCROLL) || !multiLine()) return;
    int last = std::max(0, layout().lineCount() - visibleLines());
    SetScrollRange(hwnd_, SB_VERT, 0, int16_t(last), FALSE);
    SetScrollPos(hwnd_, SB_VERT, int16_t(firstLine_), TRUE);
}

void EditControl::scrollToCaret() {
    if (multiLine()) {
        int line = layout().lineOf(caret_);
        if (line < firstLine_) {
            setFirstLine(line);
        } else if (line >= firstLine_ + visibleLines()) {
            setFirstLine(line - visibleLines() + 1);
        }
        if (!(style_ & ES_AUTOHSCROLL)) return;
    }
    RECT area = textArea();
    int16_t width = int16_t(area.right - area.left);
    int16_t x = layout().xOf(text_, metrics(), caret_);
    int16_t before = xOffset_;
    if (x < xOffset_) {
        xOffset_ = int16_t(std::max(0, x - width / 3));
    } else if (x > xOffset_ + width - 1) {
        xOffset_ = int16_t(x - width + width / 3);
    }
    if (xOffset_ != before) invalidate();
}

// The y of a line's top in client pixels: a single line is centred in the field.
int16_t EditControl::lineTop(int lineIndex, const RECT& area) {
    if (!multiLine()) return int16_t(std::max(0, (area.bottom - area.top - lineHeight()) / 2));
    return int16_t(area.top + 1 + (lineIndex - firstLine_) * lineHeight());
}

void EditControl::placeCaret() {
    if (!focused_ || !caretMade_) return;
    int line = layout().lineOf(caret_);
    RECT area = textArea();
    SetCaretPos(int16_t(lineLeft(line, area) + layout().xOf(text_, metrics(), caret_)), lineTop(line, area));
}

void EditControl::fontChanged(HFONT font, bool redraw) {
    font_.set(font);
    metricsValid_ = false;
    layoutValid_ = false;
    if (focused_ && caretMade_) {
        DestroyCaret();
        CreateCaret(hwnd_, 0, 1, lineHeight());
        placeCaret();
        ShowCaret(hwnd_);
    }
    updateScrollBar();
    if (redraw) invalidate();
}

void EditControl::rememberForUndo(bool typing) {
    if (typing && typingRun_ && canUndo_) return;
    undoText_ = text_;
    undoAnchor_ = anchor_;
    undoCaret_ = caret_;
    canUndo_ = true;
    typingRun_ = typing;
}

void EditControl::undo() {
    if (!canUndo_) return;
    std::swap(text_, undoText_);
    std::swap(anchor_, undoAnchor_);
    std::swap(caret_, undoCaret_);
    typingRun_ = false;
    modified_ = true;
    textChanged(true);
}

// Replaces the selection; the limit bounds typing and pasting only.
bool EditControl::replaceSelection(std::string_view insert, Source source) {
    int start = selectionStart(), end = selectionEnd();
    size_t kept = text_.size() - size_t(end - start);
    if (source != Source::Program && !insert.empty() && kept + insert.size() > limit_) {
        size_t room = limit_ > kept ? limit_ - kept : 0;
        if (source == Source::User || room == 0) {
            notifyParent(hwnd_, EN_MAXTEXT);
            return false;
        }
        insert = insert.substr(0, room);
        notifyParent(hwnd_, EN_MAXTEXT);
        if (!alive()) return false;
    }
    if (kept + insert.size() > kMaxText) {
        notifyParent(hwnd_, EN_ERRSPACE);
        return false;
    }
    rememberForUndo(source == Source::User && insert.size() == 1 && start == end);
    text_.replace(size_t(start), size_t(end - start), insert);
    anchor_ = caret_ = start + int(insert.size());
    modified_ = true;
    textChanged(true);
    return true;
}

void EditControl::textChanged(bool notify) {
    layoutValid_ = false;
    wantedX_ = -1;
    anchor_ = std::clamp(anchor_, 0, int(text_.size()));
    caret_ = std::clamp(caret_, 0, int(text_.size()));
    if (multiLine()) firstLine_ = std::clamp(firstLine_, 0, std::max(0, layout().lineCount() - visibleLines()));
    scrollToCaret();
    updateScrollBar();
    placeCaret();
    if (notify) {
        notifyParent(hwnd_, EN_UPDATE);
        if (!alive()) return;
    }
    invalidate();
    if (notify) notifyParent(hwnd_, EN_CHANGE);
}

LRESULT EditControl::setText(LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    std::string_view value = text == nullptr ? std::string_view() : std::string_view(text);
    if (value.size() > kMaxText) {
        notifyParent(hwnd_, EN_ERRSPACE);
        return FALSE;
    }
    text_.assign(value);
    anchor_ = caret_ = 0;
    firstLine_ = 0;
    xOffset_ = 0;
    modified_ = false;
    canUndo_ = false;
    typingRun_ = false;
    textChanged(!multiLine());
    return TRUE;
}

void EditControl::setSelection(int anchor, int caret, bool scroll) {
    int n = int(text_.size());
    anchor = std::clamp(anchor, 0, n);
    caret = std::clamp(caret, 0, n);
    bool changed = anchor != anchor_ || caret != caret_;
    anchor_ = anchor;
    caret_ = caret;
    typingRun_ = false;
    wantedX_ = -1;
    if (scroll) scrollToCaret();
    placeCaret();
    if (changed) invalidate();
}

void EditControl::moveCaret(int to, bool extend) { setSelection(extend ? anchor_ : to, to, true); }

bool EditControl::refuseReadOnly() {
    if (!readOnly()) return false;
    MessageBeep(0);
    return true;
}

void EditControl::copy() {
    int start = selectionStart(), end = selectionEnd();
    if (start == end || !OpenClipboard(hwnd_)) return;
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, uint32_t(end - start + 1));
    if (char* bytes = static_cast<char*>(GlobalLock(block))) {
        std::memcpy(bytes, text_.data() + start, size_t(end - start));
        bytes[end - start] = 0;
        GlobalUnlock(block);
        SetClipboardData(CF_TEXT, block);
    } else if (block != 0) {
        GlobalFree(block);
    }
    CloseClipboard();
}

void EditControl::cut() {
    if (refuseReadOnly() || selectionStart() == selectionEnd()) return;
    copy();
    replaceSelection({}, Source::Paste);
}

void EditControl::clear() {
    if (refuseReadOnly() || selectionStart() == selectionEnd()) return;
    replaceSelection({}, Source::Paste);
}

void EditControl::paste() {
    if (refuseReadOnly() || !OpenClipboard(hwnd_)) return;
    std::string text;
    HGLOBAL block = GetClipboardData(CF_TEXT);
    if (const char* bytes = static_cast<const char*>(GlobalLock(block))) {
        text.assign(bytes, strnlen(bytes, GlobalSize(block)));
        GlobalUnlock(block);
    }
    CloseClipboard();
    if (!multiLine()) text = text.substr(0, text.find_first_of("\r\n"));
    if (!text.empty()) replaceSelection(text, Source::Paste);
}

void EditControl::character(uint16_t c) {
    switch (c) {
    case 0x03: copy(); return;
    case 0x16: paste(); return;
    case 0x18: cut(); return;
    case 0x1A: undo(); return;
    case VK_BACK:
        if (refuseReadOnly()) return;
        if (selectionStart() == selectionEnd()) {
            if (caret_ == 0) return;
            anchor_ = previousPosition(text_, caret_);
        }
        replaceSelection({}, Source::User);
        return;
    case '\r':
        if (multiLine() && !refuseReadOnly()) replaceSelection("\r\n", Source::User);
        return;
    case '\t':
        if (multiLine() && !refuseReadOnly()) replaceSelection("\t", Source::User);
        return;
    default:
        if (c < 0x20 || c == 0x7F || c > 0xFF || refuseReadOnly()) return;
        char ch = char(c);
        replaceSelection(std::string_view(&ch, 1), Source::User);
    }
}

void EditControl::verticalMove(int lines, bool extend) {
    int line = layout().lineOf(caret_);
    int16_t x = wantedX_ >= 0 ? wantedX_ : layout().xOf(text_, metrics(), caret_);
    int target = std::clamp(line + lines, 0, layout().lineCount() - 1);
    int to = layout().positionAt(text_, metrics(), target, x);
    moveCaret(to, extend);
    wantedX_ = x;
}

void EditControl::keyDown(uint16_t key) {
    bool shift = isKeyDown(VK_SHIFT), control = isKeyDown(VK_CONTROL);
    bool collapsing = !shift && selectionStart() != selectionEnd();
    switch (key) {
    case VK_LEFT:
        if (collapsing && !control) return moveCaret(selectionStart(), false);
        return moveCaret(control ? wordStartBefore(text_, caret_) : previousPosition(text_, caret_), shift);
    case VK_RIGHT:
        if (collapsing && !control) return moveCaret(selectionEnd(), false);
        return moveCaret(control ? nextWordStart(text_, caret_) : nextPosition(text_, caret_), shift);
    case VK_UP:
        if (!multiLine()) return moveCaret(previousPosition(text_, caret_), shift);
        return verticalMove(-1, shift);
    case VK_DOWN:
        if (!multiLine()) return moveCaret(nextPosition(text_, caret_), shift);
        return verticalMove(1, shift);
    case VK_PRIOR:
        if (multiLine()) verticalMove(-visibleLines(), shift);
        return;
    case VK_NEXT:
        if (multiLine()) verticalMove(visibleLines(), shift);
        return;
    case VK_HOME:
        if (control || !multiLine()) return moveCaret(0, shift);
        return moveCaret(layout().line(layout().lineOf(caret_)).start, shift);
    case VK_END:
        if (control || !multiLine()) return moveCaret(int(text_.size()), shift);
        return moveCaret(layout().line(layout().lineOf(caret_)).end, shift);
    case VK_DELETE:
        if (shift) return cut();
        if (refuseReadOnly()) return;
        if (selectionStart() == selectionEnd()) {
            if (caret_ >= int(text_.size())) return;
            anchor_ = nextPosition(text_, caret_);
        }
        replaceSelection({}, Source::User);
        return;
    case VK_INSERT:
        if (shift) return paste();
        if (control) copy();
        return;
    default: return;
    }
}

void EditControl::buttonDown(int16_t x, int16_t y, bool extend) {
    if (!focused_) SetFocus(hwnd_);
    if (!alive()) return;
    int at = positionAt(x, y);
    setSelection(extend ? anchor_ : at, at, true);
    SetCapture(hwnd_);
    tracking_ = true;
}

void EditControl::doubleClick(int16_t x, int16_t y) {
    int start, end;
    wordAround(text_, positionAt(x, y), start, end);
    setSelection(start, end, true);
}

void EditControl::mouseMove(int16_t x, int16_t y) {
    if (!tracking_) return;
    int at = positionAt(x, y);
    if (at != caret_) setSelection(anchor_, at, true);
}

void EditControl::vscroll(uint16_t code, uint16_t position) {
    if (!multiLine()) return;
    setFirstLine(scrolledTo(code, position, firstLine_, std::max(1, visibleLines() - 1), layout().lineCount()));
}

void EditControl::focusChanged(bool focused) {
    focused_ = focused;
    if (focused) {
        CreateCaret(hwnd_, 0, 1, lineHeight());
        caretMade_ = true;
        placeCaret();
        ShowCaret(hwnd_);
    } else {
        if (tracking_) {
            tracking_ = false;
            ReleaseCapture();
        }
        if (caretMade_) DestroyCaret();
        caretMade_ = false;
    }
    if (!(style_ & ES_NOHIDESEL) && selectionStart() != selectionEnd()) invalidate();
    notifyParent(hwnd_, focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

LRESULT EditControl::dialogCode(LPARAM lParam) const {
    LRESULT code = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
    if (!multiLine()) return code;
    if (const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        msg != nullptr && msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_TAB || msg->wParam == VK_ESCAPE ||
         (msg->wParam == VK_RETURN && !(style_ & ES_WANTRETURN)))) {
        return code;
    }
    return code | DLGC_WANTALLKEYS;
}

LRESULT EditControl::lineIndex(WPARAM wParam) {
    int line = signedWord(wParam);
    if (!multiLine()) return line <= 0 ? 0 : -1;
    if (line == -1) line = layout().lineOf(caret_);
    if (line < 0 || line >= layout().lineCount()) return -1;
    return layout().line(line).start;
}

LRESULT EditControl::lineLength(WPARAM wParam) {
    int position = signedWord(wParam);
    if (!multiLine()) return LRESULT(text_.size());
    if (position == -1) {
        // the characters of the selection's lines that are not selected
        const EditLine& first = layout().line(layout().lineOf(selectionStart()));
        const EditLine& last = layout().line(layout().lineOf(selectionEnd()));
        return (selectionStart() - first.start) + std::max(0, last.end - selectionEnd());
    }
    const EditLine& l = layout().line(layout().lineOf(std::clamp(position, 0, int(text_.size()))));
    return l.end - l.start;
}

LRESULT EditControl::getLine(WPARAM wParam, LPARAM buffer) {
    if (buffer == 0) return 0;
    uint16_t size;
    std::memcpy(&size, reinterpret_cast<const void*>(buffer), sizeof size);
    int line = multiLine() ? signedWord(wParam) : 0;
    std::string_view content;
    if (!multiLine()) {
        content = text_;
    } else if (line >= 0 && line < layout().lineCount()) {
        const EditLine& l = layout().line(line);
        content = std::string_view(text_).substr(size_t(l.start), size_t(l.end - l.start));
    }
    size_t n = std::min<size_t>(size, content.size());
    std::copy_n(content.data(), n, reinterpret_cast<char*>(buffer));
    return LRESULT(n);
}

LRESULT EditControl::lineFromChar(WPARAM wParam) {
    if (!multiLine()) return 0;
    int position = signedWord(wParam);
    if (position == -1) position = selectionStart() != selectionEnd() ? selectionStart() : caret_;
    return layout().lineOf(std::clamp(position, 0, int(text_.size())));
}

LRESULT EditControl::lineScroll(LPARAM amounts) {
    if (!multiLine()) return FALSE;
    setFirstLine(firstLine_ + signedWord(LOWORD(amounts)));
    int16_t columns = signedWord(HIWORD(amounts));
    if (columns != 0 && (style_ & ES_AUTOHSCROLL)) {
        xOffset_ = int16_t(std::max(0, xOffset_ + columns * metrics().averageWidth));
        invalidate();
        placeCaret();
    }
    return TRUE;
}

void EditControl::paintLine(Painter& painter, int lineIndex, const RECT& area) {
    int start = layout().line(lineIndex).start, end = layout().line(lineIndex).end;
    COLORREF colour = IsWindowEnabled(hwnd_) ? kBlack : kShadow;
    int selStart = start, selEnd = start;
    if (selectionShown() && selectionStart() != selectionEnd()) {
        selStart = std::clamp(selectionStart(), start, end);
        selEnd = std::clamp(selectionEnd(), start, end);
    }
    std::string_view text(text_);
    int16_t x = lineLeft(lineIndex, area), y = lineTop(lineIndex, area);
    auto run = [&](int from, int to, bool selected) {
        if (to <= from) return;
        std::string_view part = text.substr(size_t(from), size_t(to - from));
        int16_t width = metrics().width(part);
        if (selected) painter.fill({x, y, int16_t(x + width), int16_t(y + lineHeight())}, kHighlight);
        painter.text(x, y, part, selected ? kHighlightText : colour);
        x = int16_t(x + width);
    };
    run(start, selStart, false);
    run(selStart, selEnd, true);
    run(selEnd, end, false);
}

void EditControl::paint() {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd_, &ps);
    {
        Painter painter(dc, font_.handle());
        RECT client = clientRect(hwnd_);
        painter.fill(client, kWhite);
        // A multi-line field shows whole lines only (its first line always).
        RECT area = textAreaOf(client);
        int first = multiLine() ? firstLine_ : 0;
        for (int line = first; line < layout().lineCount(); ++line) {
            if (line > first && lineTop(line, area) + lineHeight() > area.bottom) break;
            paintLine(painter, line, area);
        }
    }
    EndPaint(hwnd_, &ps);
}

void EditControl::describe(WindowView& view) const {
    view.baseClass = "EDIT";
    view.text = text_;
    view.selectionStart = selectionStart();
    view.selectionEnd = selectionEnd();
}

LRESULT EditControl::handle(uint16_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: create(); return 0;
    case WM_PAINT: paint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: return setText(lParam);
    case WM_GETTEXT: return copyWindowText(text_, wParam, lParam);
    case WM_GETTEXTLENGTH: return LRESULT(text_.size());
    case WM_SETFONT: fontChanged(HFONT(wParam), LOWORD(lParam) != 0); return 0;
    case WM_GETFONT: return font_.handle();
    case WM_SIZE:
        layoutValid_ = false;
        textChanged(false);
        return 0;
    case WM_ENABLE: invalidate(); return 0;
    case WM_GETDLGCODE: return dialogCode(lParam);
    case WM_SETFOCUS: focusChanged(true); return 0;
    case WM_KILLFOCUS: focusChanged(false); return 0;
    case WM_CHAR: character(wParam); return 0;
    case WM_KEYDOWN: keyDown(wParam); return 0;
    case WM_LBUTTONDOWN:
        buttonDown(signedWord(LOWORD(lParam)), signedWord(HIWORD(lParam)), (wParam & MK_SHIFT) != 0);
        return 0;
    case WM_LBUTTONDBLCLK: doubleClick(signedWord(LOWORD(lParam)), signedWord(HIWORD(lParam))); return 0;
    case WM_MOUSEMOVE: mouseMove(signedWord(LOWORD(lParam)), signedWord(HIWORD(lParam))); return 0;
    case WM_LBUTTONUP:
        if (tracking_) {
            tracking_ = false;
            ReleaseCapture();
        }
        return 0;
    case WM_VSCROLL: vscroll(wParam, LOWORD(lParam)); return 0;
    case WM_MOUSEWHEEL:
        if (multiLine()) setFirstLine(firstLine_ - wheelLines(wParam));
        return 0;
    case WM_CUT: cut(); return 0;
    case WM_COPY: copy(); return 0;
    case WM_PASTE: paste(); return 0;
    case WM_CLEAR: clear(); return 0;
    case WM_UNDO:
    case EM_UNDO: {
        bool could = canUndo_;
        undo();
        return could;
    }
    case EM_CANUNDO: return canUndo_;
    case EM_GETSEL: return MAKELONG(selectionStart(), selectionEnd());
    case EM_SETSEL: {
        uint16_t start = LOWORD(lParam), end = HIWORD(lParam);
        if (start == 0xFFFF) {
            setSelection(caret_, caret_, wParam == 0);
        } else {
            setSelection(start, end == 0xFFFF ? int(text_.size()) : int(end), wParam == 0);
        }
        return TRUE;
    }
    case EM_REPLACESEL: {
        const char* text = reinterpret_cast<const char*>(lParam);
        replaceSelection(text == nullptr ? std::string_view() : std::string_view(text), Source::Program);
        return 0;
    }
    case EM_GETMODIFY: return modified_;
    case EM_SETMODIFY: modified_ = wParam != 0; return 0;
    case EM_LIMITTEXT: limit_ = wParam == 0 ? kMaxText : wParam; return 0;
    case EM_GETLINECOUNT: return multiLine() ? layout().lineCount() : 1;
    case EM_LINEINDEX: return lineIndex(wParam);
    case EM_LINELENGTH: return lineLength(wParam);
    case EM_GETLINE: return getLine(wParam, lParam);
    case EM_LINEFROMCHAR: return lineFromChar(wParam);
    case EM_GETFIRSTVISIBLELINE: return multiLine() ? firstLine_ : 0;
    case EM_LINESCROLL: return lineScroll(lParam);
    case EM_SETREADONLY:
        style_ = wParam ? (windowStyle(hwnd_) | ES_READONLY) : (windowStyle(hwnd_) & ~uint32_t(ES_READONLY));
        SetWindowLong(hwnd_, GWL_STYLE, int32_t(style_));
        return TRUE;
    default: return DefWindowProc(hwnd_, message, wParam, lParam);
    }
}

}  // namespace

LRESULT editProc(HWND hwnd, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return controlObject<EditControl>(hwnd).handle(message, wParam, lParam);
}

}  // namespace w16::controls
