// painting.cpp - lazy painting: invalidation marks a window with the rectangle to paint,
// WM_PAINT is made for it when the queue is empty, BeginPaint and EndPaint validate and
// clip. A paint that covers the whole client area replaces the window's display list; a
// partial one adds to it.
#include <algorithm>

#include "platform/windows/layer.h"
#include "platform/windows/rectangles.h"

namespace w16::layer {
namespace {

// Adds r to the update region of a window whose client area has that size.
void addUpdate(Window& w, RECT r, RECT client, bool erase) {
    RECT clipped;
    if (!Intersect(clipped, r, client)) {
        if (!IsEmpty(client)) return;
        clipped = client;  // a window without client area still paints (its frame changed)
    }
    if (!w.needsPaint) {
        w.update = clipped;
        w.needsPaint = true;
    } else {
        w.update = Union(w.update, clipped);
    }
    if (erase) w.needsErase = true;
}

bool covers(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

void invalidateTree(Window& w) {
    InvalidateWhole(w, true);
    for (HWND c : w.children) {
        if (Window* child = Find(c)) invalidateTree(*child);
    }
}

bool findIn(const std::vector<HWND>& list, HWND filter, HWND& out) {
    for (HWND h : list) {
        Window* w = Find(h);
        if (w == nullptr || !(w->style & WS_VISIBLE)) continue;
        if (w->needsPaint && (filter == 0 || filter == h)) {
            out = h;
            return true;
        }
        if (findIn(w->children, filter, out)) return true;
    }
    return false;
}

void paintTree(Window& w) {
    HWND h = w.hwnd;
    if (w.needsPaint && EffectivelyVisible(w)) PaintNow(w);
    Window* again = Find(h);
    if (again == nullptr) return;
    std::vector<HWND> children = again->children;
    for (HWND c : children) {
        if (Window* child = Find(c)) paintTree(*child);
    }
}

}  // namespace

// The whole client area, also when it is empty, joins the update region.
void InvalidateWhole(Window& w, bool erase) {
    RECT client = ClientSize(w);
    w.update = w.needsPaint ? Union(w.update, client) : client;
    w.needsPaint = true;
    if (erase) w.needsErase = true;
}

bool FindWindowToPaint(HWND filter, HWND& out) { return findIn(TopLevelWindows(), filter, out); }

void PaintNow(Window& w) {
    HWND h = w.hwnd;
    CallProcedure(w, WM_PAINT, 0, 0);
    // A procedure that neither painted nor validated would be asked again and again.
    if (Window* again = Find(h)) again->needsPaint = again->needsErase = false;
}

}  // namespace w16::layer

using namespace w16;
using namespace w16::layer;

extern "C" {

void InvalidateRect(HWND hwnd, const RECT* rect, int16_t erase) {
    if (hwnd == 0) {
        for (HWND h : TopLevelWindows()) {
            if (Window* w = Find(h)) invalidateTree(*w);
        }
        return;
    }
    Window* w = Find(hwnd);
    if (w == nullptr) return;
    if (rect == nullptr) {
        InvalidateWhole(*w, erase != 0);
    } else {
        addUpdate(*w, *rect, ClientSize(*w), erase != 0);
    }
}

void ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = Find(hwnd);
    if (w == nullptr || !w->needsPaint) return;
    if (rect == nullptr || covers(*rect, w->update)) w->needsPaint = w->needsErase = false;
}

void UpdateWindow(HWND hwnd) {
    if (Window* w = Find(hwnd)) paintTree(*w);
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = Find(hwnd);
    if (w == nullptr || ps == nullptr) return 0;
    *ps = PAINTSTRUCT{};
    RECT client = ClientInWindow(*w);
    RECT update = w->needsPaint ? w->update : RECT{};
    bool erase = w->needsErase;
    w->needsPaint = w->needsErase = false;
    if (covers(update, SizeOf(client))) w->clientOps.clear();
    Touch(*w);
    FocusState& f = Focus();
    if (f.caret.owner == hwnd) {
        ++f.caret.hidden;
        ps->fRestore = 1;
    }
    HDC dc = CreateWindowDC(*w, true, client, update);
    ps->hdc = dc;
    ps->rcPaint = update;
    if (erase) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, dc, 0) == 0;
    return dc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (ps == nullptr) return;
    ReleaseWindowDC(ps->hdc);
    FocusState& f = Focus();
    if (ps->fRestore && f.caret.owner == hwnd && f.caret.hidden > 0) --f.caret.hidden;
}

}  // extern "C"
