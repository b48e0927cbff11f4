// editor_fuzz.cpp - drives the open Formula Editor with random input: clicks on its
// controls and list entries (also double and right double clicks), typed characters,
// keys, answers to its message boxes and dialogs, and the passing of time; every kind of
// item, expression and host callback is in play. After every event that the editor has
// finished with, the formulas list must name exactly the container's listed expressions
// (in container order, behind the mode's new-entry item), so that the editor never shows
// one the container does not hold.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "item_record.h"
#include "platform/windows/screen.h"
#include "zef21.h"

namespace {

constexpr uint16_t kFormulasList = 114;

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool empty() const { return at >= size; }
    uint8_t next() { return at < size ? data[at++] : 0; }
};

Input input{nullptr, 0};
EC container = 0;
bool deleteAllowed = true;

int16_t value(EC, HEXP, int16_t, void*, const char*) { return 1; }

int16_t listValues(EC, const char*, HWND list, int16_t, int16_t* listAgain) {
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const char* v : {"O'Neil", "12.5", "1/31/2024", "Number", "[,Any...]"}) {
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(v));
    }
    *listAgain = int16_t(input.next() & 1);
    return 1;
}

int16_t deletePermission(EC, HEXP, HWND) { return deleteAllowed ? 1 : 0; }

std::string nameOf(HEXP h) {
    char buffer[256] = {};
    ZEFGETEXPRESSIONNAME(container, h, sizeof buffer, buffer);
    return buffer;
}

// The listed expressions as the editor must show them: the container is made without
// ZEF_FLAG_SHOWSIMPLE, so simple expressions with generated names stay out.
std::vector<std::string> listedExpressions() {
    std::vector<std::string> names;
    for (int16_t i = 0; i < ZEFGETEXPRESSIONCOUNT(container); ++i) {
        HEXP h = ZEFHEXPFROMORDINAL(container, i);
        if (ZEFGETEXPRESSIONNAMELENGTH(container, h) == 0) continue;
        bool simple = ZEFISEXPRESSIONSIMPLE(container, h) || ZEFISEXPRESSIONSIMPLEINPUT(container, h);
        if (simple && ZEFISEXPNAMEGENERATED(container, h)) continue;
        names.push_back(nameOf(h));
    }
    return names;
}

HWND editorWindow(const w16::Screen& screen) {
    for (const w16::WindowView& view : screen.windows) {
        if (view.id == kFormulasList && view.className == "KXListBox21") return view.parent;
    }
    return 0;
}

bool reachable(const w16::Screen& screen, HWND window) {
    for (const w16::WindowView& view : screen.windows) {
        if (view.hwnd == window) return view.reachable;
    }
    return false;
}

// Checked whenever the editor has finished with an event: while a question or an error
// of its own is open over it, it is still in the middle of a command (a save asks about the
// category of the expression it has just parsed).
void checkFormulasList(const w16::Screen& screen) {
    HWND editor = editorWindow(screen);
    if (editor == 0 || !reachable(screen, editor)) return;
    HWND list = GetDlgItem(editor, kFormulasList);
    std::vector<std::string> shown;
    int16_t count = int16_t(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int16_t i = 1; i < count; ++i) {
        char buffer[256] = {};
        SendMessage(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buffer));
        shown.emplace_back(buffer);
    }
    if (shown != listedExpressions()) {
        std::fprintf(stderr, "the formulas list does not name the container's expressions\n");
        std::abort();
    }
}

void send(uint16_t message, POINT at, uint16_t key = 0, uint16_t state = 0) {
    W16INPUTEVENT event{message, at.x, at.y, key, state};
    W16INPUT(&event);
}

POINT centre(const RECT& r) { return {int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2)}; }

// One random event for the windows on the screen.
void randomEvent(const w16::Screen& screen) {
    std::vector<const w16::WindowView*> targets;
    for (const w16::WindowView& view : screen.windows) {
        if (view.parent != 0 && view.visible && view.reachable) targets.push_back(&view);
    }
    uint8_t kind = input.next() % 8;
    const w16::WindowView* target = targets.empty() ? nullptr : targets[input.next() % targets.size()];
    switch (kind) {
        case 0:
        case 1: {
            if (target == nullptr) return;
            POINT at = centre(target->rect);
            if (!target->entries.empty()) at = centre(target->entries[input.next() % target->entries.size()].rect);
            send(WM_LBUTTONDOWN, at, 0, MK_LBUTTON);
            send(WM_LBUTTONUP, at);
            if (kind == 1) {
                send(WM_LBUTTONDBLCLK, at, 0, MK_LBUTTON);
                send(WM_LBUTTONUP, at);
            }
            return;
        }
        case 2: {
            if (target == nullptr || target->entries.empty()) return;
            POINT at = centre(target->entries[input.next() % target->entries.size()].rect);
            send(WM_RBUTTONDOWN, at, 0, MK_RBUTTON);
            send(WM_RBUTTONUP, at);
            send(WM_RBUTTONDBLCLK, at, 0, MK_RBUTTON);
            send(WM_RBUTTONUP, at);
            return;
        }
        case 3: {
            static const char kCharacters[] = "Qty Price+-*/()',0123456789AND[]ENumber|%.";
            send(WM_CHAR, {0, 0}, uint8_t(kCharacters[input.next() % (sizeof kCharacters - 1)]));
            return;
        }
        case 4: {
            static const uint16_t kKeys[] = {VK_TAB, VK_RETURN, VK_ESCAPE, VK_SPACE, VK_LEFT, VK_RIGHT,
                                             VK_UP,  VK_DOWN,   VK_HOME,   VK_END,   VK_DELETE, VK_BACK, VK_F1};
            uint16_t key = kKeys[input.next() % (sizeof kKeys / sizeof kKeys[0])];
            uint16_t state = uint16_t((input.next() & 1) ? MK_SHIFT : 0);
            send(WM_KEYDOWN, {0, 0}, key, state);
            send(WM_KEYUP, {0, 0}, key, state);
            return;
        }
        case 5: W16ADVANCECLOCK(uint32_t(input.next()) * 10u); return;
        case 6: deleteAllowed = !deleteAllowed; return;
        default: {
            // a message box or an error dialog: answer it
            HWND top = GetActiveWindow();
            static const int16_t kAnswers[] = {IDOK, IDCANCEL, IDYES, IDNO, 202};
            HWND button = GetDlgItem(top, kAnswers[input.next() % 5]);
            if (button == 0) return;
            w16::Screen fresh;
            w16::TakeSnapshot(fresh);
            for (const w16::WindowView& view : fresh.windows) {
                if (view.hwnd != button) continue;
                send(WM_LBUTTONDOWN, centre(view.rect), 0, MK_LBUTTON);
                send(WM_LBUTTONUP, centre(view.rect));
            }
            return;
        }
    }
}

int16_t idle(void*, int32_t) {
    w16::Screen screen;
    w16::TakeSnapshot(screen);
    checkFormulasList(screen);
    if (input.empty()) return 0;
    randomEvent(screen);
    return 1;
}

void help(void*, HWND, const char*, uint16_t, uintptr_t) {}

void fillContainer() {
    using namespace test_support;
    ZEFPROC entry = reinterpret_cast<ZEFPROC>(&value);
    addDataItem(container, "Qty", DT_NUMBER, entry);
    addDataItem(container, "Price", DT_NUMBER, entry);
    addDataItem(container, "Customer", DT_STRING, entry);
    addDataItem(container, "Ordered", DT_DATETIME, entry);
    addDataItem(container, "Number", DT_NUMBER, entry);
    addKeyword(container, "Units", DT_NUMBER);
    addKeyword(container, "Bucket", 300);
    FUNDEFINEFUNCTIONS(container);
    addFunction(container, "Many", DT_NUMBER, nullptr, {{0, 0}, {0, 0}}, 1, 0);
    addFunction(container, "Optional", DT_NUMBER, nullptr, {{0, 2}, {0, 0}}, 1, 2);
    addFunction(container, "Distinct", DT_NUMBER, nullptr, {{1, 4}}, 0, 0, 0x10);
    ItemBuffer bare(ZEF_KIND_FUNCTION, "Today", DT_DATETIME, -1);
    ZEFADDEXPRESSIONITEM(container, bare.get());
    ZEFERROR error{};
    int16_t type = 0;
    const char* const formulas[][2] = {
        {"Total", "Qty * Price"},     {"Twice", "Total() * 2"},   {"Window", "Qty AND Price"},
        {"Choices", "1, 2, 3"},       {"", "42"},                 {"", "Qty"},
        {"Answer", "'yes'"},          {"Label", "Customer || 'x'"}, {"Day", "StrToDate('1/31/2024')"},
    };
    for (const auto& f : formulas) ZEFPARSESTRING(container, f[1], f[0], &error, &type);
    ZEFSETDELPERMISSIONCALLBACK(container, &deletePermission);
    ZEFSETDATEPICTURE(container, "hh:mm", "yyyy-MM-dd hh:mm", "yyyy-MM-dd");
    ZEFSETDATECONVERT(container, nullptr, nullptr, "{d '%s'}", 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    input = {data + 2, size > 4002 ? 4000 : size - 2};
    w16::LiveCounts before = w16::CountLiveObjects();
    W16DISPLAY display{nullptr, 1024, 768, &idle, &help};
    W16VIRTUALCLOCK(1);
    W16SETDISPLAY(&display);
    container = ZEFCREATEEC(0, nullptr, nullptr, ZEF_FLAG_RANGES);
    fillContainer();
    if (data[0] & 1) ZEFSETLISTVALUESCALLBACK(container, &listValues);
    HEXP start = (data[0] & 2) ? ZEFHEXPFROMNAME(container, "Total") : 0;
    ZEFBUILDEXPRESSIONOFTYPE(0, container, start, uint16_t(data[1] & 0x1F), int16_t((data[0] >> 2) & 3),
                             (data[0] & 16) ? "Customer" : "");
    ZEFDESTROYEC(container);
    // What the user cut or copied stays on the clipboard, as on the platform, until the next input.
    OpenClipboard(0);
    EmptyClipboard();
    CloseClipboard();
    W16SETDISPLAY(nullptr);
    W16VIRTUALCLOCK(0);
    w16::LiveCounts after = w16::CountLiveObjects();
    if (after.windows != before.windows || after.timers != before.timers || after.fonts != before.fonts ||
        after.bitmaps != before.bitmaps || after.procInstances != before.procInstances) {
        std::fprintf(stderr, "the editor left a window, timer, font, bitmap or procedure instance behind\n");
        std::abort();
    }
    return 0;
}
