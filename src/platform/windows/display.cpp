// display.cpp - the display the host or a test installs: the screen size, the idle call of
// the message loops, help requests, and what displays read (snapshots, live-object
// counters, beeps).
#include <optional>

#include "platform/windows/dialog_manager.h"
#include "platform/windows/gdi.h"
#include "platform/windows/layer.h"

namespace w16::layer {
namespace {

// Without a display the screen is the platform's VGA screen.
constexpr int16_t kDefaultWidth = 640, kDefaultHeight = 480;

// The installed display is held as a copy. gone is raised when the display's idle call ends it,
// and stays until it is cleared or W16SETDISPLAY is called.
struct DisplayState {
    std::optional<W16DISPLAY> display;
    bool gone = false;
    std::vector<uint16_t> beeps;
};
DisplayState& displayState() {
    // Created on first use and not destroyed, so it can still be used by code that runs while the
    // program exits.
    static DisplayState* d = new DisplayState;
    return *d;
}

// Appends the window's view and then those of its descendants, so a parent always comes before its
// children. Children are taken from the back of their list, as TakeSnapshot does with the
// top-level windows.
void describe(Window& w, std::vector<WindowView>& out) {
    FocusState& f = Focus();
    WindowView v;
    v.hwnd = w.hwnd;
    v.parent = w.parent;
    v.owner = w.parent == 0 ? w.owner : 0;
    v.id = w.id;
    v.className = w.windowClass->name;
    // Dialog state decides before the class does, so a dialog with a window class of its own is
    // still shown as a dialog.
    v.baseClass = w.dialog != nullptr ? "DIALOG" : w.windowClass->baseClass;
    v.text = w.text;
    v.style = w.style;
    v.rect = ScreenRect(w);
    v.client = ClientInWindow(w);
    // The client rectangle is relative to the window until this moves it to the screen position
    // that v.rect has.
    OffsetRect(&v.client, v.rect.left, v.rect.top);
    v.visible = EffectivelyVisible(w);
    v.enabled = !(w.style & WS_DISABLED);
    v.reachable = Reachable(w);
    v.focus = f.focus == w.hwnd;
    v.active = f.active == w.hwnd;
    v.modal = IsModalDialog(w);
    if (f.caret.owner == w.hwnd) {
        // hidden is a count: the caret shows only when it is back at 0 and the window itself is
        // visible.
        v.caretShown = f.caret.hidden == 0 && v.visible;
        POINT o = ClientOrigin(w);
        v.caret = RECT{int16_t(o.x + f.caret.x), int16_t(o.y + f.caret.y), int16_t(o.x + f.caret.x + f.caret.width),
                       int16_t(o.y + f.caret.y + f.caret.height)};
    }
    if (w.style & WS_VSCROLL) {
        v.scrollMin = w.scrollMin;
        v.scrollMax = w.scrollMax;
        v.scrollPos = w.scrollPos;
    }
    v.paintSerial = w.serial;
    // The frame is rebuilt only when it is out of date, and this must happen before its operations
    // are copied below.
    if (w.frameDirty) RebuildFrame(w);
    v.displayList.reserve(w.frameOps.size() + w.clientOps.size());
    v.displayList = w.frameOps;
    // Client operations follow those of the frame, so a display that draws in order puts them on
    // top.
    v.displayList.insert(v.displayList.end(), w.clientOps.begin(), w.clientOps.end());
    // The control's own object comes after the general fields, so it can add to a view that is
    // already filled in.
    if (w.object != nullptr) w.object->describe(v);
    out.push_back(std::move(v));
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
        if (Window* child = Find(*it)) describe(*child, out);
    }
}

}  // namespace

// The pointer leads into the shared state and holds only until the display is replaced or dropped;
// callers that call back into the display copy it first.
const W16DISPLAY* Display() {
    auto& d = displayState().display;
    return d ? &*d : nullptr;
}

// False means there is no display to wait on. A display without an idle function, or whose idle
// returns 0, is dropped and marked as gone.
bool IdleDisplay(int32_t timeoutMs) {
    DisplayState& s = displayState();
    if (!s.display) return false;
    // The copy keeps the function and its context usable if the callback installs another display.
    W16DISPLAY display = *s.display;
    if (display.idle != nullptr && display.idle(display.context, timeoutMs) != 0) return true;
    s.display.reset();
    s.gone = true;
    return false;
}

bool DisplayGone() { return displayState().gone; }
void ClearDisplayGone() { displayState().gone = false; }

}  // namespace w16::layer

using namespace w16;
using namespace w16::layer;

namespace w16 {

void TakeSnapshot(Screen& out) {
    EnsureStarted();
    out.width = int16_t(GetSystemMetrics(SM_CXSCREEN));
    out.height = int16_t(GetSystemMetrics(SM_CYSCREEN));
    out.windows.clear();
    auto& top = TopLevelWindows();
    for (auto it = top.rbegin(); it != top.rend(); ++it) {
        if (Window* w = Find(*it)) describe(*w, out.windows);
    }
}

LiveCounts CountLiveObjects() {
    EnsureStarted();
    LiveCounts c;
    c.windows = LiveWindowCount();
    c.classes = LiveClassCount();
    c.dcs = LiveDcCount();
    GdiCounts gdi = LiveGdiCounts();
    c.fonts = gdi.fonts;
    c.bitmaps = gdi.bitmaps;
    c.brushes = gdi.brushes;
    c.timers = LiveTimerCount();
    c.procInstances = LiveProcInstanceCount();
    // There is one caret for the whole layer, so the count is 0 or 1.
    c.caretOwners = Focus().caret.owner != 0 ? 1 : 0;
    c.hooks = uint32_t(LiveHookCount());
    return c;
}

std::vector<uint16_t> BeepsSoFar() { return displayState().beeps; }

}  // namespace w16

extern "C" {

// A display that reported it had gone is forgotten: until another is set, dialogs and
// message boxes cannot be created.
void W16SETDISPLAY(const W16DISPLAY* display) {
    DisplayState& s = displayState();
    if (display != nullptr) {
        // The structure is copied, so the caller need not keep it; what its context points to must
        // live on.
        s.display = *display;
    } else {
        s.display.reset();
    }
    // Cleared for a null display too, so taking a display away on purpose does not count as its
    // having gone.
    s.gone = false;
    // Comes after the state is set, because GetSystemMetrics reads the new display's size, or 640
    // by 480 without one.
    ResizeDesktop(int16_t(GetSystemMetrics(SM_CXSCREEN)), int16_t(GetSystemMetrics(SM_CYSCREEN)));
}

int16_t GetSystemMetrics(int16_t index) {
    const W16DISPLAY* d = Display();
    int16_t width = d != nullptr ? d->width : kDefaultWidth, height = d != nullptr ? d->height : kDefaultHeight;
    switch (index) {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN: return width;
        case SM_CYSCREEN: return height;
        // The height of a full-screen window's client area: the screen less a caption.
        case SM_CYFULLSCREEN: return int16_t(height - kCaption);
        case SM_CYCAPTION: return kCaption;
        case SM_CXBORDER:
        case SM_CYBORDER: return kBorder;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME: return kDialogFrame;
        case SM_CXFRAME:
        case SM_CYFRAME: return kThickFrame;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
        case SM_CYVTHUMB: return kScrollWidth;
        case SM_CXICON:
        case SM_CYICON: return 32;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK: return 4;
        default: return 0;
    }
}

// Nothing sounds here; the type is recorded, and BeepsSoFar returns a copy of the list without
// emptying it.
void MessageBeep(uint16_t type) { displayState().beeps.push_back(type); }

// Every request goes to the display's help, HELP_QUIT with an empty file name too; without
// a display there is no help and the result is 0.
int16_t WinHelp(HWND hwnd, const char* file, uint16_t command, uintptr_t data) {
    const W16DISPLAY* d = Display();
    if (d == nullptr || d->help == nullptr) return 0;
    W16DISPLAY display = *d;
    display.help(display.context, hwnd, file != nullptr ? file : "", command, data);
    // The result says that a display took the request, not what its help made of it.
    return 1;
}

}  // extern "C"
