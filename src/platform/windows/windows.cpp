// windows.cpp - window classes and windows: registration, creation and destruction in the
// platform's message order, the window tree (parent, owner, z-order), window longs and
// words, text, rectangles, visibility and the enabled state.
//
// A window's handle indexes a table. A destroyed window leaves the table at once (its
// handle is dead for every call), but its memory stays while one of its procedures still
// runs, so that a procedure may destroy its own window. Handles are given out in turn and
// wrap around, so a dead handle does not soon name a new window.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/windows/dialog_manager.h"
#include "platform/windows/layer.h"

namespace w16::layer {
namespace {

// The first handle given out; allocateHandle also wraps back to it, so 0 stays free to mean no
// window.
constexpr HWND kFirstHandle = 0x0010;  // below: HWND_TOP, HWND_BOTTOM and the like

// All state of the window tree. The table owns the windows; the lists hold bare handles, so a
// reader must look each one up with Find.
struct Tree {
    // One entry for each 16-bit value, so a handle needs no range check. windowsByHandle points
    // into this storage, which is why the vector must not be resized.
    std::vector<std::unique_ptr<Window>> table = std::vector<std::unique_ptr<Window>>(0x10000);
    std::vector<std::unique_ptr<Window>> leaving;  // destroyed while a procedure still runs
    std::vector<std::unique_ptr<WindowClass>> classes;
    // Z-order from top to bottom: front() is the topmost window. The desktop is not in it.
    std::vector<HWND> topLevel;
    HWND nextHandle = kFirstHandle;
    HWND desktop = 0;
    // Windows in the table without the desktop, which EnsureStarted takes out of the count.
    uint32_t live = 0;
    bool started = false;
};
// Never destroyed: window objects of other libraries may still call the layer while the
// process ends.
Tree& tree() {
    // The first call also publishes the table through windowsByHandle; that pointer is null until
    // tree() has run once.
    static Tree* t = [] {
        auto made = new Tree;
        windowsByHandle = made->table.data();
        return made;
    }();
    return *t;
}

// Searches onward from the handle after the last one given out and skips those in use. After
// 0xFFFF comes 0x0010, and 0x10000 tries cover a full round; 0 means that every handle is taken.
HWND allocateHandle() {
    Tree& t = tree();
    for (uint32_t tries = 0; tries < 0x10000; ++tries) {
        HWND h = t.nextHandle;
        t.nextHandle = HWND(h == 0xFFFF ? kFirstHandle : h + 1);
        if (h >= kFirstHandle && !t.table[h]) return h;
    }
    return 0;
}

// Keeps a window's memory alive across a call into its procedure. Holds nest: each adds one to
// busy, and the one that brings it back to 0 frees the window if it was retired meanwhile. A
// caller may therefore read w.gone after a message only while a Hold of its own exists.
struct Hold {
    explicit Hold(Window& w) : window(w) { ++window.busy; }
    ~Hold();
    Window& window;
};

// Searches by address, because a window in this list has already lost its table entry.
void freeLeaving(Window* w) {
    auto& leaving = tree().leaving;
    auto it = std::find_if(leaving.begin(), leaving.end(), [w](auto& p) { return p.get() == w; });
    if (it != leaving.end()) leaving.erase(it);
}

Hold::~Hold() {
    if (--window.busy == 0 && window.gone) freeLeaving(&window);
}

LRESULT desktopProc(HWND hwnd, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void removeFromSiblings(Window& w) {
    auto& list = SiblingsOf(w);
    list.erase(std::remove(list.begin(), list.end(), w.hwnd), list.end());
}

// The last step of a destruction: the handle dies; the memory goes when no procedure of
// the window runs any more.
void retire(Window& w) {
    Tree& t = tree();
    WindowGoing(w);
    removeFromSiblings(w);
    w.gone = true;
    ++contextChanges;
    ForgetPaintDc(w);
    // The attached object is destroyed here and not with the memory, which may outlive this call.
    w.object.reset();
    --t.live;
    // Emptying the entry makes the handle dead. The only caller, sendNcDestroy, holds the window,
    // so busy is at least 1 and the object moves to leaving until the last Hold ends; with busy at
    // 0 it would be freed on return.
    std::unique_ptr<Window> owned = std::move(t.table[w.hwnd]);
    if (w.busy > 0) t.leaving.push_back(std::move(owned));
}

// Parent first, then its children: for P with a child C the messages run WM_DESTROY to P,
// WM_DESTROY to C, and then from sendNcDestroy WM_NCDESTROY to C and to P.
void sendDestroy(Window& w) {
    Hold hold(w);
    CallProcedure(w, WM_DESTROY, 0, 0);
    // A copy, since the procedures may create or destroy children during the walk. A child that
    // was destroyed during its parent's WM_DESTROY is no longer found and is skipped.
    std::vector<HWND> children = w.children;
    for (HWND c : children) {
        if (Window* child = Find(c)) {
            // The mark makes a DestroyWindow call from the child's own procedure return 0 instead
            // of starting a second destruction.
            child->destroying = true;
            sendDestroy(*child);
        }
    }
}

// Children go first, so a window still has a live handle when the last of them is retired. Its own
// handle stays valid during WM_NCDESTROY and dies in retire.
void sendNcDestroy(Window& w) {
    Hold hold(w);
    // retire takes each child out of w.children, so the loop needs its own copy.
    std::vector<HWND> children = w.children;
    for (HWND c : children) {
        if (Window* child = Find(c)) sendNcDestroy(*child);
    }
    CallProcedure(w, WM_NCDESTROY, 0, 0);
    retire(w);
}

void hideForDestruction(Window& w) {
    FocusState& f = Focus();
    if (w.parent == 0 && f.active == w.hwnd) Activate(NextToActivate(&w));
    w.style &= ~uint32_t(WS_VISIBLE);
    // The focus is read after Activate, so a change of focus made there counts.
    Window* focus = Find(f.focus);
    // IsDescendant counts the window itself, so this covers the focus on it and on a control at
    // any depth inside it.
    if (focus != nullptr && IsDescendant(&w, focus)) SetFocus(0);
    if (w.parent != 0) {
        if (Window* parent = Find(w.parent)) Touch(*parent);
    }
}

// Handles are gathered before the first window is destroyed, because DestroyWindow changes the
// top-level list. Windows owned by owned windows follow through the recursion, and the destroying
// test ends it if owners form a loop.
void destroyOwned(HWND owner) {
    std::vector<HWND> owned;
    for (HWND h : tree().topLevel) {
        Window* w = Find(h);
        if (w != nullptr && w->owner == owner && !w->destroying) owned.push_back(h);
    }
    for (HWND h : owned) DestroyWindow(h);
}

// Builds the window and links it into the tree without calling its procedure. A non-zero parent
// must name a live window, which CreateWindowWith has checked before. The table owns the result;
// the returned pointer is not an owner.
Window* createWindowObject(WindowClass& cls, uint32_t style, RECT rect, HWND parent,
                           HWND owner, uint16_t id, HINSTANCE instance) {
    Tree& t = tree();
    HWND h = allocateHandle();
    if (h == 0) return nullptr;
    auto w = std::make_unique<Window>();
    w->hwnd = h;
    // Classes are held by pointer and never removed, so this address stays good while the class
    // list grows.
    w->windowClass = &cls;
    w->parent = parent;
    w->owner = owner;
    w->id = id;
    w->style = style;
    w->rect = rect;
    w->proc = cls.proc;
    w->instance = instance;
    // A negative size in the class counts as none; the bytes start at zero.
    w->extra.assign(size_t(std::max<int16_t>(cls.windowExtra, 0)), 0);
    w->needsPaint = w->needsErase = true;
    Window* raw = w.get();
    t.table[h] = std::move(w);
    ++t.live;
    // A new child goes to the bottom of its siblings, a new top-level window to the top.
    if (parent != 0) {
        Find(parent)->children.push_back(h);
    } else {
        t.topLevel.insert(t.topLevel.begin(), h);
    }
    Touch(*raw);
    return raw;
}

// A default x overrides y too, and a default width sets both sizes to half the screen: 320 by 240
// on a screen of 640 by 480. The result holds edges, so x 10 and width 100 give a right edge of
// 110.
RECT defaultPlace(int16_t x, int16_t y, int16_t width, int16_t height) {
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) {
        width = int16_t(GetSystemMetrics(SM_CXSCREEN) / 2);
        height = int16_t(GetSystemMetrics(SM_CYSCREEN) / 2);
    }
    return RECT{x, y, int16_t(x + width), int16_t(y + height)};
}

// Extra bytes are read only if the whole value fits: with 8 bytes, index 4 and size 4 are in
// range, while index 6 would end at 10 and gives 0. A two-byte read leaves the upper half of v
// zero on a little-endian machine.
uint32_t readExtra(const Window& w, int16_t index, size_t size) {
    if (index < 0 || size_t(index) + size > w.extra.size()) return 0;
    uint32_t v = 0;
    std::memcpy(&v, w.extra.data() + index, size);
    return v;
}

// Refuses the same ranges as readExtra and then stores nothing, so a result of 0 can mean a
// refusal as well as an old value of zero.
uint32_t writeExtra(Window& w, int16_t index, size_t size, uint32_t value) {
    if (index < 0 || size_t(index) + size > w.extra.size()) return 0;
    uint32_t old = readExtra(w, index, size);
    std::memcpy(w.extra.data() + index, &value, size);
    return old;
}

}  // namespace

// Constant-initialized, hence null before any constructor runs; a tree() call made by a
// constructor at load is not undone by it.
std::unique_ptr<Window>* windowsByHandle = nullptr;
uint64_t displaySerial = 0;

Window::~Window() = default;

void EnsureStarted() {
    Tree& t = tree();
    if (t.started) return;
    // Set before the work, because RegisterClass below calls EnsureStarted again and that call
    // must return at once.
    t.started = true;
    WNDCLASS desktop{};
    desktop.lpfnWndProc = desktopProc;
    desktop.lpszClassName = "#32769";
    desktop.hInstance = LayerInstance();
    desktop.style = CS_GLOBALCLASS;
    RegisterClass(&desktop);
    WindowClass* cls = FindClass("#32769", 0);
    Window* d = createWindowObject(*cls, WS_VISIBLE, RECT{}, 0, 0, 0, LayerInstance());
    // A window without a parent has just been put at the front of the list. The desktop is taken
    // out again, so that it is neither a sibling of the top-level windows nor counted as live.
    t.topLevel.erase(t.topLevel.begin());
    --t.live;
    t.desktop = d->hwnd;
    RegisterDialogClass();
    RegisterStandardControls();
}

// Names compare without case. A class of the instance itself is returned at once, while a global
// one serves every instance. RegisterClass refuses a name that clashes with a global class, so the
// two kinds do not compete here.
WindowClass* FindClass(const char* name, HINSTANCE instance) {
    if (name == nullptr) return nullptr;
    WindowClass* global = nullptr;
    for (auto& c : tree().classes) {
        if (strcasecmp(c->name.c_str(), name) != 0) continue;
        if (!c->global && c->instance == instance) return c.get();
        if (c->global) global = c.get();
    }
    return global;
}

std::vector<HWND>& TopLevelWindows() { return tree().topLevel; }

// A window whose parent can no longer be found falls back to the top-level list.
std::vector<HWND>& SiblingsOf(const Window& w) {
    if (w.parent != 0) {
        if (Window* p = Find(w.parent)) return p->children;
    }
    return tree().topLevel;
}

Window* TopLevelOf(Window* w) {
    while (w != nullptr && w->parent != 0) w = Find(w->parent);
    return w;
}

// Walks up from w, so a window counts as its own descendant; IsChild excludes that case.
bool IsDescendant(const Window* ancestor, const Window* w) {
    while (w != nullptr) {
        if (w == ancestor) return true;
        w = w->parent != 0 ? Find(w->parent) : nullptr;
    }
    return false;
}

// The procedure's address is kept with the window while no procedure entry changed.
LRESULT CallProcedure(Window& w, uint16_t message, WPARAM wParam, LPARAM lParam) {
    if (w.resolvedId != w.proc || w.resolvedAt != changeCount) {
        w.resolved = reinterpret_cast<WNDPROC>(ProcAddress(w.proc));
        w.resolvedId = w.proc;
        w.resolvedAt = changeCount;
    }
    // A procedure that cannot be resolved answers 0, which makes CreateWindowWith give up at
    // WM_NCCREATE.
    if (w.resolved == nullptr) return 0;
    // When this is the outermost Hold and the procedure destroyed the window, w is freed on
    // return. A caller without a Hold must then look the handle up again, as CreateWindowWith
    // does.
    Hold hold(w);
    return w.resolved(w.hwnd, message, wParam, lParam);
}

// One hidden window on the way up is enough to hide everything below it, whatever the lower
// windows' own WS_VISIBLE says.
bool EffectivelyVisible(const Window& w) {
    const Window* p = &w;
    while (p != nullptr) {
        if ((p->style & WS_VISIBLE) == 0) return false;
        p = p->parent != 0 ? Find(p->parent) : nullptr;
    }
    return true;
}

namespace {

// Whether a top-level window is owned by `owner`, directly or through windows it owns.
bool OwnedBy(const Window& w, HWND owner) {
    const Window* p = &w;
    // SetWindowLong can store any handle as owner, so the chain may run in a circle; 64 steps
    // bound the walk.
    for (int depth = 0; depth < 64 && p->owner != 0; ++depth) {
        if (p->owner == owner) return true;
        p = Find(p->owner);
        if (p == nullptr) return false;
    }
    return false;
}

}  // namespace

// A window comes to the top of its siblings; a top-level window brings the windows it owns
// with it, which stay above it in their order, as owned popups always do.
void BringToTop(Window& w) {
    auto& list = SiblingsOf(w);
    // With the list A, B, C, D and D owned by C, raising C gives D, C, A, B: owned windows in
    // their old order, then the window, then the rest.
    std::vector<HWND> order;
    order.reserve(list.size());
    if (w.parent == 0) {
        for (HWND h : list) {
            const Window* x = h != w.hwnd ? Find(h) : nullptr;
            if (x != nullptr && OwnedBy(*x, w.hwnd)) order.push_back(h);
        }
    }
    order.push_back(w.hwnd);
    for (HWND h : list) {
        if (std::find(order.begin(), order.end(), h) == order.end()) order.push_back(h);
    }
    if (order == list) return;
    list = std::move(order);
    Touch(w);
}

uint32_t LiveWindowCount() { return tree().live; }
uint32_t LiveClassCount() { return uint32_t(tree().classes.size()); }

HWND DesktopWindow() {
    EnsureStarted();
    return tree().desktop;
}

// Changes the rectangle alone; the desktop's procedure gets no WM_SIZE from here.
void ResizeDesktop(int16_t width, int16_t height) {
    EnsureStarted();
    if (Window* d = Find(tree().desktop)) d->rect = RECT{0, 0, width, height};
}

// Creates the window hidden, lets prepare set it up, sends WM_NCCREATE, WM_CREATE, WM_SIZE and
// WM_MOVE in that order, and shows it last. The procedure may destroy the window in any of them,
// so the handle is looked up after each message before w is used again.
HWND CreateWindowWith(const char* className, const char* text, uint32_t style, RECT rect, HWND parent, uint16_t id,
                      HINSTANCE instance, const void* param, void (*prepare)(Window&, void*), void* context) {
    EnsureStarted();
    WindowClass* cls = FindClass(className, instance);
    if (cls == nullptr) return 0;
    Window* parentWindow = Find(parent);
    bool child = (style & WS_CHILD) != 0;
    if (child && parentWindow == nullptr) return 0;
    // A child of the desktop is made a top-level window; it then has no parent, no owner and an id
    // of 0.
    if (parent == tree().desktop) child = false, style &= ~uint32_t(WS_CHILD);
    HWND owner = 0;
    // Owners are top-level windows: a control passed as parent stands for the window that contains
    // it.
    if (!child && parentWindow != nullptr) owner = TopLevelOf(parentWindow)->hwnd;
    if (owner == tree().desktop) owner = 0;
    // WS_VISIBLE is held back so that ShowWindow at the end sees a change and sends WM_SHOWWINDOW;
    // the CREATESTRUCT still carries it.
    Window* w = createWindowObject(*cls, style & ~uint32_t(WS_VISIBLE), rect, child ? parent : 0, owner,
                                   child ? id : 0, instance);
    if (w == nullptr) return 0;
    if (prepare != nullptr) prepare(*w, context);
    HWND h = w->hwnd;
    // Place and size come from w->rect, not from the argument, so a rectangle changed by prepare
    // reaches the procedure. The structure lives on this stack, and its address is good only until
    // this function returns.
    CREATESTRUCT cs{param, instance, 0, parent, int16_t(w->rect.bottom - w->rect.top),
                    int16_t(w->rect.right - w->rect.left), w->rect.top, w->rect.left, style,
                    text, className, 0};
    LPARAM csParam = reinterpret_cast<LPARAM>(&cs);
    // WM_NCCREATE refuses with 0, WM_CREATE with -1. The order of the tests matters: once the
    // handle is gone, *w is not touched. If the procedure destroyed the window itself,
    // DestroyWindow finds nothing and returns 0.
    if (CallProcedure(*w, WM_NCCREATE, 0, csParam) == 0 || Find(h) == nullptr ||
        CallProcedure(*w, WM_CREATE, 0, csParam) == -1 || Find(h) == nullptr) {
        DestroyWindow(h);
        return 0;
    }
    RECT client = ClientInWindow(*w);
    CallProcedure(*w, WM_SIZE, 0, MAKELPARAM(client.right - client.left, client.bottom - client.top));
    if (Find(h) == nullptr) return 0;
    // WM_MOVE carries the corner of the client area, not of the frame: a window at 10, 20 whose
    // client area starts at 1, 19 reports 11, 39.
    CallProcedure(*w, WM_MOVE, 0, MAKELPARAM(w->rect.left + client.left, w->rect.top + client.top));
    if (Find(h) == nullptr) return 0;
    if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
    return Find(h) != nullptr ? h : 0;
}

}  // namespace w16::layer

using namespace w16;
using namespace w16::layer;

namespace w16 {

// The window owns the object until it is replaced or the window is retired. For an unknown handle
// the object is destroyed, as nobody takes it over.
void SetWindowObject(HWND hwnd, std::unique_ptr<WindowObject> object) {
    if (Window* w = Find(hwnd)) w->object = std::move(object);
}

WindowObject* GetWindowObject(HWND hwnd) {
    Window* w = Find(hwnd);
    return w != nullptr ? w->object.get() : nullptr;
}

void WindowStateChanged(HWND hwnd) {
    if (Window* w = Find(hwnd)) Touch(*w);
}

}  // namespace w16

extern "C" {

// Refuses a name already registered for the same instance, and any equal name if either class is
// global. Classes of the layer's own instance are global even without CS_GLOBALCLASS.
int16_t RegisterClass(const WNDCLASS* wc) {
    EnsureStarted();
    if (wc == nullptr || wc->lpszClassName == nullptr || wc->lpfnWndProc == nullptr) return 0;
    bool global = (wc->style & CS_GLOBALCLASS) != 0 || wc->hInstance == LayerInstance();
    for (auto& c : tree().classes) {
        if (strcasecmp(c->name.c_str(), wc->lpszClassName) == 0 &&
            (c->global || global || c->instance == wc->hInstance))
            return 0;
    }
    auto c = std::make_unique<WindowClass>();
    c->name = wc->lpszClassName;
    c->menuName = wc->lpszMenuName != nullptr ? wc->lpszMenuName : "";
    c->style = wc->style;
    c->nativeProc = wc->lpfnWndProc;
    c->proc = w16::ProcId(reinterpret_cast<w16::Proc>(wc->lpfnWndProc));
    c->classExtra = wc->cbClsExtra;
    c->windowExtra = wc->cbWndExtra;
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    c->global = global;
    tree().classes.push_back(std::move(c));
    // The result is 0xC000 plus the index. The first class gives 0xC000, which is -16384 as
    // int16_t, so success must be tested as non-zero, not as positive.
    return int16_t(0xC000 + tree().classes.size() - 1);
}

// The name pointers in the result lead into the class record, which is never removed; the caller
// must not free them.
int16_t GetClassInfo(HINSTANCE instance, const char* name, WNDCLASS* out) {
    EnsureStarted();
    WindowClass* c = FindClass(name, instance);
    if (c == nullptr || out == nullptr) return 0;
    *out = WNDCLASS{c->style, c->nativeProc, c->classExtra, c->windowExtra, c->instance, c->icon,
                    c->cursor, c->background, c->menuName.empty() ? nullptr : c->menuName.c_str(),
                    c->name.c_str()};
    return 1;
}

HWND CreateWindow(const char* className, const char* text, uint32_t style, int16_t x, int16_t y,
                  int16_t width, int16_t height, HWND parent, uint16_t id, HINSTANCE instance,
                  const void* param) {
    return CreateWindowWith(className, text, style, defaultPlace(x, y, width, height), parent, id, instance, param,
                            nullptr, nullptr);
}

int16_t DestroyWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (w == nullptr || w->destroying || hwnd == tree().desktop) return 0;
    // The Hold keeps *w readable through both message passes, though the handle dies in the
    // second. The mark is set before anything that can run a procedure, so a nested call for the
    // same window returns 0.
    Hold hold(*w);
    w->destroying = true;
    hideForDestruction(*w);
    if (w->parent == 0) destroyOwned(hwnd);
    sendDestroy(*w);
    sendNcDestroy(*w);
    return 1;
}

int16_t IsWindow(HWND hwnd) { return Find(hwnd) != nullptr; }

HWND GetParent(HWND hwnd) {
    Window* w = Find(hwnd);
    if (w == nullptr) return 0;
    return w->parent != 0 ? w->parent : w->owner;
}

HWND GetWindow(HWND hwnd, uint16_t relation) {
    Window* w = Find(hwnd);
    if (w == nullptr) return 0;
    if (relation == GW_OWNER) return w->parent == 0 ? w->owner : 0;
    if (relation == GW_CHILD) {
        // Top-level windows have parent 0 and are not among the desktop's children, so the desktop
        // answers from the top-level list.
        if (hwnd == DesktopWindow()) return TopLevelWindows().empty() ? 0 : TopLevelWindows().front();
        return w->children.empty() ? 0 : w->children.front();
    }
    auto& list = SiblingsOf(*w);
    auto it = std::find(list.begin(), list.end(), hwnd);
    // The desktop is in no sibling list, so its request ends here.
    if (it == list.end()) return 0;
    switch (relation) {
        case GW_HWNDFIRST: return list.front();
        case GW_HWNDLAST: return list.back();
        case GW_HWNDNEXT: return it + 1 != list.end() ? *(it + 1) : 0;
        case GW_HWNDPREV: return it != list.begin() ? *(it - 1) : 0;
        default: return 0;
    }
}

HWND GetDesktopWindow(void) { return DesktopWindow(); }

int16_t IsChild(HWND parent, HWND hwnd) {
    Window* p = Find(parent);
    Window* w = Find(hwnd);
    return p != nullptr && w != nullptr && p != w && IsDescendant(p, w);
}

int16_t GetDlgCtrlID(HWND hwnd) {
    Window* w = Find(hwnd);
    return w != nullptr ? int16_t(w->id) : 0;
}

int16_t GetClassName(HWND hwnd, char* buffer, int16_t size) {
    Window* w = Find(hwnd);
    if (w == nullptr || buffer == nullptr || size <= 0) return 0;
    // One byte is kept for the terminator: a six-letter name with size 5 is cut to four letters,
    // and 4 is returned.
    size_t n = std::min(w->windowClass->name.size(), size_t(size - 1));
    std::memcpy(buffer, w->windowClass->name.data(), n);
    buffer[n] = 0;
    return int16_t(n);
}

// The named indexes are negative; the others address the extra bytes, where an index out of range
// gives 0.
int32_t GetWindowLong(HWND hwnd, int16_t index) {
    Window* w = Find(hwnd);
    if (w == nullptr) return 0;
    switch (index) {
        case GWL_WNDPROC: return int32_t(w->proc);
        case GWL_HINSTANCE: return w->instance;
        case GWL_HWNDPARENT: return w->parent != 0 ? w->parent : w->owner;
        case GWL_ID: return w->id;
        case GWL_STYLE: return int32_t(w->style);
        case GWL_EXSTYLE: return 0;
        default: return int32_t(readExtra(*w, index, 4));
    }
}

int32_t SetWindowLong(HWND hwnd, int16_t index, int32_t value) {
    Window* w = Find(hwnd);
    if (w == nullptr) return 0;
    int32_t old = GetWindowLong(hwnd, index);
    switch (index) {
        // Only the id is replaced. CallProcedure sees that it differs from resolvedId and resolves
        // it at the next message; the old id returned here can be stored back to undo the change.
        case GWL_WNDPROC: w->proc = FARPROC(value); return old;
        case GWL_ID: w->id = uint16_t(value); return old;
        case GWL_STYLE:
            // Written as given: a change of WS_VISIBLE made here does not go through ShowWindow,
            // so no WM_SHOWWINDOW is sent for it.
            w->style = uint32_t(value);
            w->frameDirty = true;
            Touch(*w);
            return old;
        case GWL_HINSTANCE: w->instance = HINSTANCE(value); return old;
        case GWL_HWNDPARENT:
            if (w->parent == 0) w->owner = HWND(value);
            return old;
        case GWL_EXSTYLE: return 0;
        default: return int32_t(writeExtra(*w, index, 4, uint32_t(value)));
    }
}

uint16_t GetWindowWord(HWND hwnd, int16_t index) {
    Window* w = Find(hwnd);
    if (w == nullptr) return 0;
    switch (index) {
        case GWW_HINSTANCE: return w->instance;
        case GWW_HWNDPARENT: return w->parent != 0 ? w->parent : w->owner;
        case GWW_ID: return w->id;
        default: return uint16_t(readExtra(*w, index, 2));
    }
}

uint16_t SetWindowWord(HWND hwnd, int16_t index, uint16_t value) {
    Window* w = Find(hwnd);
    if (w == nullptr) return 0;
    // The id is the only named value that can be changed here; the other named indexes are
    // negative, so writeExtra refuses them.
    if (index == GWW_ID) {
        uint16_t old = w->id;
        w->id = value;
        return old;
    }
    return uint16_t(writeExtra(*w, index, 2, value));
}

int16_t GetWindowText(HWND hwnd, char* buffer, int16_t size) {
    if (buffer == nullptr || size <= 0) return 0;
    // The buffer is an empty string even if no window answers. The text comes from the window
    // procedure, so a control can supply its own.
    buffer[0] = 0;
    return int16_t(SendMessage(hwnd, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(buffer)));
}

int16_t GetWindowTextLength(HWND hwnd) { return int16_t(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

void SetWindowText(HWND hwnd, const char* text) {
    SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
}

int16_t ShowWindow(HWND hwnd, int16_t command) {
    Window* w = Find(hwnd);
    if (w == nullptr) return 0;
    Hold hold(*w);
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    bool show = command != SW_HIDE;
    // Activation does not depend on a change: SW_SHOW on a top-level window that is already
    // visible still raises and activates it.
    bool activate = show && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                    command != SW_SHOWMINNOACTIVE && w->parent == 0;
    if (show != wasVisible) {
        // The procedure hears of the change before the style bit turns, so it still finds the old
        // state in the style.
        CallProcedure(*w, WM_SHOWWINDOW, show, 0);
        if (w->gone) return wasVisible;
        if (show) {
            w->style |= WS_VISIBLE;
            InvalidateWhole(*w, true);
        } else {
            w->style &= ~uint32_t(WS_VISIBLE);
            if (Focus().active == hwnd) Activate(NextToActivate(w));
        }
        w->frameDirty = true;
        Touch(*w);
        if (w->parent != 0) {
            if (Window* p = Find(w->parent)) Touch(*p);
        }
    }
    if (activate && !w->gone) {
        BringToTop(*w);
        Activate(hwnd);
    }
    return wasVisible;
}

int16_t IsWindowVisible(HWND hwnd) {
    Window* w = Find(hwnd);
    return w != nullptr && EffectivelyVisible(*w);
}

int16_t EnableWindow(HWND hwnd, int16_t enable) {
    Window* w = Find(hwnd);
    if (w == nullptr) return 0;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // Both sides true means disabled and asked to disable; both false means enabled and asked to
    // enable. Neither case sends WM_ENABLE.
    if (wasDisabled == !enable) return wasDisabled;
    Hold hold(*w);
    if (enable) {
        w->style &= ~uint32_t(WS_DISABLED);
    } else {
        w->style |= WS_DISABLED;
        // A disabled window cannot keep the focus; a control of it keeps it, so that a
        // dialog that is deactivated next still finds its focus control to save.
        FocusState& f = Focus();
        if (f.focus == hwnd) SetFocus(0);
        if (f.capture == hwnd) ReleaseCapture();
    }
    w->frameDirty = true;
    Touch(*w);
    CallProcedure(*w, WM_ENABLE, enable != 0, 0);
    return wasDisabled;
}

int16_t IsWindowEnabled(HWND hwnd) {
    Window* w = Find(hwnd);
    return w != nullptr && (w->style & WS_DISABLED) == 0;
}

void GetWindowRect(HWND hwnd, RECT* out) {
    Window* w = Find(hwnd);
    if (out == nullptr) return;
    *out = w != nullptr ? ScreenRect(*w) : RECT{};
}

void GetClientRect(HWND hwnd, RECT* out) {
    Window* w = Find(hwnd);
    if (out == nullptr) return;
    *out = w != nullptr ? ClientSize(*w) : RECT{};
}

void ClientToScreen(HWND hwnd, POINT* p) {
    Window* w = Find(hwnd);
    if (w == nullptr || p == nullptr) return;
    // With the client area at 100, 50 on the screen, the point 5, 5 becomes 105, 55.
    // ScreenToClient subtracts the same origin.
    POINT o = ClientOrigin(*w);
    p->x = int16_t(p->x + o.x);
    p->y = int16_t(p->y + o.y);
}

void ScreenToClient(HWND hwnd, POINT* p) {
    Window* w = Find(hwnd);
    if (w == nullptr || p == nullptr) return;
    POINT o = ClientOrigin(*w);
    p->x = int16_t(p->x - o.x);
    p->y = int16_t(p->y - o.y);
}

void MoveWindow(HWND hwnd, int16_t x, int16_t y, int16_t width, int16_t height, int16_t repaint) {
    SetWindowPos(hwnd, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

int16_t SetWindowPos(HWND hwnd, HWND after, int16_t x, int16_t y, int16_t cx, int16_t cy, uint16_t flags) {
    Window* w = Find(hwnd);
    if (w == nullptr) return 0;
    Hold hold(*w);
    RECT old = w->rect;
    RECT r = old;
    // The move shifts all four edges and keeps the size; the new size is then measured from the
    // new corner. From 10, 10, 110, 60 with x 20, y 30, cx 50, cy 40 come 20, 30, 120, 80 and then
    // 20, 30, 70, 70. Negative sizes count as 0.
    if (!(flags & SWP_NOMOVE)) OffsetRect(&r, int16_t(x - r.left), int16_t(y - r.top));
    if (!(flags & SWP_NOSIZE)) {
        r.right = int16_t(r.left + std::max<int16_t>(cx, 0));
        r.bottom = int16_t(r.top + std::max<int16_t>(cy, 0));
    }
    if (!(flags & SWP_NOZORDER)) {
        auto& list = SiblingsOf(*w);
        // The window leaves the list before its new place is looked up, so the iterators refer to
        // the shortened list. Moving C behind A in A, B, C gives A, C, B; a window named in after
        // that is not a sibling puts this one on top.
        list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
        auto at = list.begin();
        if (after == HWND_BOTTOM) {
            at = list.end();
        } else if (after != HWND_TOP) {
            auto it = std::find(list.begin(), list.end(), after);
            at = it != list.end() ? it + 1 : list.begin();
        }
        list.insert(at, hwnd);
    }
    w->rect = r;
    bool moved = r.left != old.left || r.top != old.top;
    bool sized = (r.right - r.left) != (old.right - old.left) || (r.bottom - r.top) != (old.bottom - old.top);
    if (sized || moved) {
        w->frameDirty = true;
        Touch(*w);
        if (w->parent != 0) {
            if (Window* p = Find(w->parent)) Touch(*p);
        }
    }
    if (sized && !(flags & SWP_NOREDRAW)) InvalidateWhole(*w, true);
    RECT client = ClientInWindow(*w);
    if (moved) CallProcedure(*w, WM_MOVE, 0, MAKELPARAM(r.left + client.left, r.top + client.top));
    if (sized && !w->gone)
        CallProcedure(*w, WM_SIZE, 0, MAKELPARAM(client.right - client.left, client.bottom - client.top));
    if (w->gone) return 1;
    // Showing comes after the move, so the window appears at its new place.
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    return 1;
}

}  // extern "C"
