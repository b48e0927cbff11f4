// controls_fuzz.cpp - random input and random control messages for the control gallery,
// a dialog with every control class of the layer and the tools library.
//
// The input is read as steps: a mouse event somewhere on or near the dialog, a key going
// down or up, a character, or a message of a control's own (edit, list, combo box and
// button messages, text, font and enabling) with arguments bounded to what a caller
// could pass: indices near the entries, texts of at most 64 characters, buffers as large
// as the control says its text is. Queued messages are handled after every step as the
// modal loops do. At the end the dialog is destroyed, and every window, context, font,
// bitmap, brush, timer and procedure instance must be gone again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gallery/gallery.h"
#include "kitlib21.h"
#include "platform/windows/screen.h"
#include "w16.h"

namespace {

// Input bytes become at most 256 steps against a freshly created gallery dialog. The first byte of
// a step picks its kind, and the step takes its arguments from the bytes after it through the one
// Reader they share. A step feeds in an event, advances the clock or sends a message straight to a
// control; pump then empties the queue before the next step. Display and module are set up once
// per process, but the dialog lives for one input, so the object counts taken before and after it
// must match, or the run aborts.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    // Past the end this yields 0 without moving, so a step cut off by the end of the input still
    // completes with zeros.
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t word() { return uint16_t(byte() | (byte() << 8)); }
    // Both ends are included: near(-5, 5) has 11 values, so byte 13 gives 13 % 11 = 2 and thus -3.
    // high must not be below low, and one byte reaches at most 256 different values.
    int16_t near(int16_t low, int16_t high) { return int16_t(low + byte() % (high - low + 1)); }
    std::string text() {
        size_t length = byte() % 65;
        std::string out;
        while (out.size() < length && !empty()) {
            char c = char(byte());
            // A zero byte would end the text early once it is passed as a C string, so it becomes
            // a space.
            out.push_back(c == 0 ? ' ' : c);
        }
        return out;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

int16_t idle(void*, int32_t) { return 1; }

void pump(HWND dialog) {
    MSG msg;
    // The limit ends the loop even if handling messages keeps producing new ones.
    for (int handled = 0; handled < 2000 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++handled) {
        // A message may have destroyed the dialog, so it is tested each time. What IsDialogMessage
        // has handled must not be translated or dispatched again.
        if (IsWindow(dialog) && IsDialogMessage(dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// Entries of these tables are picked by position, so inserting or reordering any changes what a
// saved input does.
constexpr uint16_t kMouseMessages[] = {WM_MOUSEMOVE,   WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                       WM_RBUTTONDOWN, WM_RBUTTONUP,   WM_MOUSEWHEEL};
constexpr uint16_t kKeys[] = {VK_LEFT,  VK_RIGHT, VK_UP,    VK_DOWN,  VK_HOME,   VK_END,   VK_PRIOR,
                              VK_NEXT,  VK_TAB,   VK_RETURN, VK_ESCAPE, VK_SPACE, VK_BACK,  VK_DELETE,
                              VK_INSERT, VK_F1,   VK_F4,    VK_SHIFT, VK_CONTROL, 'A',     'C',
                              'V',      'X',      'Q',      'T'};
constexpr uint16_t kKeyStates[] = {0, MK_SHIFT, MK_CONTROL, MK_SHIFT | MK_CONTROL, W16_KEY_ALT};
constexpr int16_t kControls[] = {gallery::kName,     gallery::kText,     gallery::kItems,    gallery::kFormulas,
                                 gallery::kChoice,   gallery::kCheck,    gallery::kRadioOne, gallery::kRadioTwo,
                                 gallery::kToolEdit, gallery::kSums,     gallery::kSpan,     gallery::kApply,
                                 gallery::kToolList, gallery::kDrawn,    gallery::kDisabled, gallery::kHelp};

template <class T, size_t N>
T pick(Reader& in, const T (&table)[N]) {
    // N comes from the array itself, so the index stays inside; entries beyond the 256th could not
    // be reached.
    return table[in.byte() % N];
}

void mouseStep(Reader& in, HWND dialog) {
    RECT r{};
    GetWindowRect(dialog, &r);
    W16INPUTEVENT e{};
    e.message = pick(in, kMouseMessages);
    // The point may lie up to 8 pixels outside the dialog. With left 100 and width 200, word 210
    // gives 92 + 210 % 216 = 302, just past the right edge.
    e.x = int16_t(r.left - 8 + in.word() % uint16_t(r.right - r.left + 16));
    e.y = int16_t(r.top - 8 + in.word() % uint16_t(r.bottom - r.top + 16));
    // For the wheel, key carries the distance: one notch of 120 either way, the negative one
    // stored as its 16-bit pattern.
    e.key = e.message == WM_MOUSEWHEEL ? uint16_t(in.byte() & 1 ? 120 : -120) : 0;
    // The table is shared with the keyboard; masking drops the Alt state, which then counts as no
    // modifier.
    e.keyState = uint16_t(pick(in, kKeyStates) & (MK_SHIFT | MK_CONTROL));
    W16INPUT(&e);
}

void keyStep(Reader& in, bool character) {
    W16INPUTEVENT e{};
    if (character) {
        e.message = WM_CHAR;
        e.key = in.byte();
    } else {
        // Direction and key are chosen independently, so a key may come up without having gone
        // down, or go down twice.
        e.message = in.byte() & 1 ? WM_KEYUP : WM_KEYDOWN;
        e.key = pick(in, kKeys);
    }
    e.keyState = pick(in, kKeyStates);
    W16INPUT(&e);
}

// A buffer as large as the control reports the text of an entry to be.
LRESULT readEntry(HWND control, uint16_t lengthMessage, uint16_t textMessage, WPARAM index) {
    LRESULT length = SendMessage(control, lengthMessage, index, 0);
    // A negative length means there is no such entry. The request still goes out, without a
    // buffer, to exercise the control's refusal of a bad index.
    if (length < 0) return SendMessage(control, textMessage, index, 0);
    // One more than the length, for the terminating zero.
    std::vector<char> buffer(size_t(length) + 1);
    return SendMessage(control, textMessage, index, reinterpret_cast<LPARAM>(buffer.data()));
}

void editMessage(Reader& in, HWND edit) {
    // Text and index are read before the choice, even for messages that use neither, so each edit
    // step begins with the same layout of bytes.
    std::string text = in.text();
    WPARAM index = WPARAM(in.near(-2, 90));
    switch (in.byte() % 20) {
    // The end may be any 16-bit value, so it can lie before the start or far behind the text.
    case 0: SendMessage(edit, EM_SETSEL, in.byte() & 1, MAKELPARAM(in.word() % 100, in.word())); break;
    case 1: SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.c_str())); break;
    case 2: SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())); break;
    case 3: SendMessage(edit, EM_LIMITTEXT, in.word() % 200, 0); break;
    case 4: SendMessage(edit, EM_LINESCROLL, 0, MAKELPARAM(in.near(-5, 5), in.near(-5, 5))); break;
    case 5: {
        char buffer[300];
        uint16_t size = uint16_t(in.byte());
        // EM_GETLINE reads the buffer's size from its first word. At most 255 is announced, within
        // the 300 bytes there are; 0 and 1, less than the word itself, occur as well.
        std::memcpy(buffer, &size, sizeof size);
        SendMessage(edit, EM_GETLINE, index, reinterpret_cast<LPARAM>(buffer));
        break;
    }
    case 6: SendMessage(edit, EM_LINEINDEX, index, 0); break;
    case 7: SendMessage(edit, EM_LINELENGTH, index, 0); break;
    case 8: SendMessage(edit, EM_LINEFROMCHAR, index, 0); break;
    case 9: SendMessage(edit, EM_UNDO, 0, 0); break;
    case 10: SendMessage(edit, EM_SETREADONLY, in.byte() & 1, 0); break;
    case 11: {
        // Between 1 and 256 bytes, and WM_GETTEXT is told exactly that size, so the text often has
        // to be cut.
        std::vector<char> buffer(in.byte() + 1);
        SendMessage(edit, WM_GETTEXT, WPARAM(buffer.size()), reinterpret_cast<LPARAM>(buffer.data()));
        break;
    }
    case 12: SendMessage(edit, WM_CUT, 0, 0); break;
    case 13: SendMessage(edit, WM_COPY, 0, 0); break;
    case 14: SendMessage(edit, WM_PASTE, 0, 0); break;
    case 15: SendMessage(edit, WM_CLEAR, 0, 0); break;
    case 16: SendMessage(edit, EM_SETMODIFY, in.byte() & 1, 0); break;
    // Codes 0 to 8 run from a line up to the end of scrolling; the low word of lParam is the thumb
    // position, which may be negative.
    case 17: SendMessage(edit, WM_VSCROLL, in.byte() % 9, MAKELPARAM(in.near(-3, 40), 0)); break;
    case 18: SendMessage(edit, EM_GETLINECOUNT, 0, 0); break;
    default: SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0); break;
    }
}

void listMessage(Reader& in, HWND list) {
    std::string text = in.text();
    int16_t count = int16_t(SendMessage(list, LB_GETCOUNT, 0, 0));
    // The range follows the current count: with 3 entries it is -2 to 5, which covers the special
    // value -1, the valid 0 to 2 and positions past the end.
    WPARAM index = WPARAM(in.near(-2, int16_t(count + 2)));
    switch (in.byte() % 16) {
    case 0: SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())); break;
    case 1: SendMessage(list, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text.c_str())); break;
    case 2: SendMessage(list, LB_DELETESTRING, index, 0); break;
    // A second byte lets only one in eight of these through, so that lists have a chance to fill
    // up.
    case 3: if (in.byte() % 8 == 0) SendMessage(list, LB_RESETCONTENT, 0, 0); break;
    case 4: SendMessage(list, LB_SETCURSEL, index, 0); break;
    case 5: readEntry(list, LB_GETTEXTLEN, LB_GETTEXT, index); break;
    case 6: SendMessage(list, LB_FINDSTRING, index, reinterpret_cast<LPARAM>(text.c_str())); break;
    case 7: SendMessage(list, LB_FINDSTRINGEXACT, index, reinterpret_cast<LPARAM>(text.c_str())); break;
    case 8: SendMessage(list, LB_SELECTSTRING, index, reinterpret_cast<LPARAM>(text.c_str())); break;
    case 9: SendMessage(list, LB_SETTOPINDEX, index, 0); break;
    case 10: {
        RECT rect;
        SendMessage(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
        break;
    }
    case 11: SendMessage(list, LB_SETITEMDATA, index, LPARAM(in.word())); break;
    case 12: SendMessage(list, LB_GETITEMDATA, index, 0); break;
    case 13: SendMessage(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(in.near(-1, 40), 0)); break;
    case 14: SendMessage(list, WM_VSCROLL, in.byte() % 9, MAKELPARAM(in.near(-3, 40), 0)); break;
    default: KITLISTBOXCHANGED(list); break;
    }
}

void comboMessage(Reader& in, HWND combo) {
    std::string text = in.text();
    int16_t count = int16_t(SendMessage(combo, CB_GETCOUNT, 0, 0));
    // Taken from the count as in listMessage, so it falls on valid entries and just outside them.
    WPARAM index = WPARAM(in.near(-2, int16_t(count + 2)));
    switch (in.byte() % 11) {
    case 0: SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())); break;
    case 1: SendMessage(combo, CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text.c_str())); break;
    case 2: SendMessage(combo, CB_DELETESTRING, index, 0); break;
    case 3: if (in.byte() % 8 == 0) SendMessage(combo, CB_RESETCONTENT, 0, 0); break;
    case 4: SendMessage(combo, CB_SETCURSEL, index, 0); break;
    case 5: readEntry(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, index); break;
    case 6: SendMessage(combo, CB_FINDSTRING, index, reinterpret_cast<LPARAM>(text.c_str())); break;
    case 7: SendMessage(combo, CB_FINDSTRINGEXACT, index, reinterpret_cast<LPARAM>(text.c_str())); break;
    case 8: SendMessage(combo, CB_SELECTSTRING, index, reinterpret_cast<LPARAM>(text.c_str())); break;
    case 9: SendMessage(combo, CB_SHOWDROPDOWN, in.byte() & 1, 0); break;
    default: SendMessage(combo, CB_LIMITTEXT, in.word(), 0); break;
    }
}

void buttonMessage(Reader& in, HWND button) {
    switch (in.byte() % 5) {
    // Check states are 0 to 2; 3 is included as a value outside them.
    case 0: SendMessage(button, BM_SETCHECK, in.byte() % 4, 0); break;
    case 1: SendMessage(button, BM_SETSTATE, in.byte() & 1, 0); break;
    case 2: SendMessage(button, BM_GETSTATE, 0, 0); break;
    case 3: {
        std::string text = in.text();
        SendMessage(button, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        break;
    }
    default: SendMessage(button, BM_GETCHECK, 0, 0); break;
    }
}

void controlStep(Reader& in, HWND dialog) {
    HWND control = GetDlgItem(dialog, pick(in, kControls));
    // A control the dialog does not have ends the step; the bytes read so far stay consumed.
    if (control == 0) return;
    char name[32] = {};
    GetClassName(control, name, sizeof name);
    switch (in.byte() % 8) {
    case 0: EnableWindow(control, in.byte() & 1); return;
    // Either the dialog's own font, which the control only borrows, or 0 for the system font; the
    // final 1 asks for a redraw.
    case 1: SendMessage(control, WM_SETFONT, in.byte() & 1 ? SendMessage(dialog, WM_GETFONT, 0, 0) : 0, 1); return;
    default: break;
    }
    std::string kind = name;
    // The class decides which messages make sense, and the comparison is exact. Any class not
    // named here gets the button messages.
    if (kind == "EDIT" || kind == "KXEdit21") {
        editMessage(in, control);
    } else if (kind == "LISTBOX" || kind == "KXListBox21") {
        listMessage(in, control);
    } else if (kind == "COMBOBOX") {
        comboMessage(in, control);
    } else {
        buttonMessage(in, control);
    }
}

bool sameCounts(const w16::LiveCounts& a, const w16::LiveCounts& b) {
    // A new field in LiveCounts has to be compared here as well, or leaks of that kind go
    // unnoticed.
    return a.windows == b.windows && a.dcs == b.dcs && a.fonts == b.fonts && a.bitmaps == b.bitmaps &&
           a.brushes == b.brushes && a.timers == b.timers && a.procInstances == b.procInstances &&
           a.caretOwners == b.caretOwners;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const W16DISPLAY display{nullptr, 1024, 768, idle, nullptr};
    // Runs on the first input only. The module is requested here, ahead of the first count, so
    // what it sets up is not taken for a leak.
    static const bool ready = [] {
        W16SETDISPLAY(&display);
        W16VIRTUALCLOCK(1);
        gallery::Module();
        return true;
    }();
    (void)ready;
    w16::LiveCounts before = w16::CountLiveObjects();
    HWND dialog = CreateDialogParam(gallery::Module(), "GALLERY", 0, gallery::DialogProc, 0);
    // Creation does not depend on the input, so a failure here is a broken setup and not a finding
    // about some message.
    if (dialog == 0) std::abort();
    ShowWindow(dialog, SW_SHOW);
    pump(dialog);
    Reader in(data, size);
    // Bounds the time one input can take, and stops early when the bytes run out or a step has
    // closed the dialog.
    for (int step = 0; step < 256 && !in.empty() && IsWindow(dialog); ++step) {
        switch (in.byte() % 5) {
        case 0: mouseStep(in, dialog); break;
        case 1: keyStep(in, false); break;
        case 2: keyStep(in, true); break;
        // Moves the virtual clock on by 0 to 999; timers that fall due are delivered by the pump
        // below.
        case 3: W16ADVANCECLOCK(in.word() % 1000); break;
        default: controlStep(in, dialog); break;
        }
        pump(dialog);
    }
    if (IsWindow(dialog)) DestroyWindow(dialog);
    // Handles what is still queued after the dialog is gone; with 0 for the dialog, every message
    // goes straight to dispatch.
    pump(0);
    if (OpenClipboard(0)) {   // what was cut or copied is the clipboard's until it is emptied
        EmptyClipboard();
        CloseClipboard();
    }
    // Aborting is what makes the fuzzer report the input and keep it.
    if (!sameCounts(before, w16::CountLiveObjects())) std::abort();
    return 0;
}
