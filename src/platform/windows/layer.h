// layer.h - the window layer's own state and the routines its files share: classes,
// windows and their tree, painting state, focus, activation, capture, the caret, the key
// state, and the display. Only the layer's files include it; everything runs on the host's
// one user-interface thread, except the input queue of input.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows/display_list.h"
#include "platform/windows/screen.h"
#include "platform/windows/window_object.h"

namespace w16::layer {

struct DialogState;  // dialog_manager.h

// Frame sizes of the layer's windows (pixels, as the platform's VGA driver had them).
constexpr int16_t kBorder = 1;         // WS_BORDER
constexpr int16_t kDialogFrame = 4;    // DS_MODALFRAME, or WS_DLGFRAME without WS_BORDER
constexpr int16_t kThickFrame = 4;     // WS_THICKFRAME
constexpr int16_t kCaption = 20;       // SM_CYCAPTION
constexpr int16_t kScrollWidth = 17;   // SM_CXVSCROLL, and the height of its arrows and thumb

constexpr COLORREF kBlack = 0x000000, kWhite = 0xFFFFFF, kFace = 0xC0C0C0, kShadow = 0x808080,
                   kActiveCaption = 0x800000, kHighlight = 0x800000;

struct WindowClass {
    std::string name;                 // as registered; found without regard to case
    std::string menuName;
    uint16_t style = 0;
    WNDPROC nativeProc = nullptr;     // what GetClassInfo gives back
    FARPROC proc = 0;                 // the same as a procedure id
    int16_t classExtra = 0, windowExtra = 0;
    HINSTANCE instance = 0;
    uint16_t icon = 0, cursor = 0;
    HBRUSH background = 0;
    bool global = false;              // CS_GLOBALCLASS, or a class of the layer itself
    const char* baseClass = "";       // the standard class it is, for snapshots
};

struct Window {
    HWND hwnd = 0;
    WindowClass* windowClass = nullptr;
    HWND parent = 0;                  // 0 for a top-level window
    HWND owner = 0;                   // top-level windows: the owner's top-level window, or 0
    uint16_t id = 0;
    uint32_t style = 0;
    std::string text;
    RECT rect{};                      // in the parent's client coordinates; top-level: screen
    FARPROC proc = 0;                 // GWL_WNDPROC
    HINSTANCE instance = 0;
    std::vector<uint8_t> extra;       // window extra bytes
    std::vector<HWND> children;       // the top of the z-order first
    // painting
    bool needsPaint = false, needsErase = false;
    RECT update{};                    // client coordinates
    DisplayList clientOps;            // the recorded paints, window coordinates
    std::vector<DrawOp> frameOps;     // the frame the layer draws
    bool frameDirty = true;
    uint64_t serial = 0;
    bool dialogFrame = false;         // a dialog with DS_MODALFRAME
    int16_t scrollMin = 0, scrollMax = 100, scrollPos = 0;
    HDC paintDc = 0;                  // the handle its paints reuse while it lives (gdi_objects.cpp)
    std::unique_ptr<WindowObject> object;
    std::unique_ptr<DialogState> dialog;
    // what the layer found before, kept with what it was found from
    struct ClientCache {
        bool valid = false;
        int16_t width = 0, height = 0;
        uint32_t frameStyle = 0;
        bool dialogFrame = false;
        RECT client{};
    };
    mutable ClientCache clientCache;  // ClientInWindow's last answer
    FARPROC resolvedId = 0;           // the procedure id last resolved,
    WNDPROC resolved = nullptr;       // its address,
    uint64_t resolvedAt = 0;          // and the platform's changeCount then
    // lifetime: a window stays in memory while one of its procedures runs
    uint32_t busy = 0;
    bool destroying = false;          // DestroyWindow has begun
    bool gone = false;                // WM_NCDESTROY has been sent: the handle is dead
    ~Window();
};

// ---- windows ----------------------------------------------------------------------------
void EnsureStarted();                 // registers the layer's own classes once
// The windows by handle (windows.cpp), 0x10000 entries: null until the layer's state is
// made. Every call that names a window looks it up, so Find is inline.
extern std::unique_ptr<Window>* windowsByHandle;
inline Window* Find(HWND h) {         // a live window, or nullptr
    Window* w = windowsByHandle != nullptr ? windowsByHandle[h].get() : nullptr;
    return w != nullptr && !w->gone ? w : nullptr;
}
WindowClass* FindClass(const char* name, HINSTANCE);
std::vector<HWND>& TopLevelWindows(); // the top of the z-order first
std::vector<HWND>& SiblingsOf(const Window&);
Window* TopLevelOf(Window*);
bool IsDescendant(const Window* ancestor, const Window* window);  // or the same
LRESULT CallProcedure(Window&, uint16_t message, WPARAM, LPARAM);
// CreateWindow with the window's rectangle as given, and a step that prepares the new
// window before its first message.
HWND CreateWindowWith(const char* className, const char* text, uint32_t style, RECT rect, HWND parent, uint16_t id,
                      HINSTANCE, const void* param, void (*prepare)(Window&, void*), void* context);
// The serial that every change of a display list, a window's state or a bitmap's pixels
// takes, so that displays can tell what changed since they looked.
extern uint64_t displaySerial;
inline uint64_t NextSerial() { return ++displaySerial; }
inline void Touch(Window& w) { w.serial = NextSerial(); }  // its display state changed
bool EffectivelyVisible(const Window&);
void BringToTop(Window&);
uint32_t LiveWindowCount();
uint32_t LiveClassCount();
HWND DesktopWindow();
void ResizeDesktop(int16_t width, int16_t height);

// ---- geometry (frame.cpp) -------------------------------------------------------------
struct Insets { int16_t left = 0, top = 0, right = 0, bottom = 0; };
inline bool HasCaption(uint32_t style) { return (style & WS_CAPTION) == WS_CAPTION; }
inline int16_t FrameThickness(uint32_t style) {
    if (style & WS_THICKFRAME) return kThickFrame;
    if ((style & (WS_DLGFRAME | WS_BORDER)) == WS_DLGFRAME) return kDialogFrame;
    if (style & WS_BORDER) return kBorder;
    return 0;
}
// Border and caption; the scroll bar is inside.
inline Insets FrameInsetsFor(uint32_t style, bool dialogFrame) {
    int16_t t = dialogFrame ? kDialogFrame : FrameThickness(style);
    Insets in{t, t, t, t};
    if (HasCaption(style)) in.top = int16_t(in.top + kCaption - 1);
    return in;
}
inline Insets FrameInsets(const Window& w) { return FrameInsetsFor(w.style, w.dialogFrame); }
RECT WindowForClient(uint32_t style, bool dialogFrame, RECT client);  // the window around a client area
RECT ClientInWindow(const Window&);   // the client area, window coordinates
inline RECT SizeOf(const RECT& r) { return RECT{0, 0, int16_t(r.right - r.left), int16_t(r.bottom - r.top)}; }
inline RECT ClientSize(const Window& w) { return SizeOf(ClientInWindow(w)); }  // client coordinates
POINT ScreenOrigin(const Window&);    // where the window rectangle starts on the screen
POINT ClientOrigin(const Window&);    // where the client area starts on the screen
RECT ScreenRect(const Window&);
RECT VerticalScrollBar(const Window&);  // window coordinates; empty without WS_VSCROLL
RECT CloseBox(const Window&);           // window coordinates; empty without one
int16_t HitTest(const Window&, POINT screen);
void RebuildFrame(Window&);
HWND NonClientTracking();             // the window whose frame the mouse holds, or 0
int16_t NonClientTrackingHit();
RECT ScrollThumb(const Window&);        // window coordinates
int16_t ScrollPositionAt(const Window&, int16_t yInWindow);

// ---- painting (painting.cpp) ----------------------------------------------------------
void InvalidateWhole(Window&, bool erase);
bool FindWindowToPaint(HWND filter, HWND& out);
void PaintNow(Window&);               // sends WM_PAINT and validates what it left
constexpr size_t kDisplayListLimit = 4096;

// ---- focus, activation, capture, caret, keys (focus.cpp) ------------------------------
struct Caret {
    HWND owner = 0;
    int16_t width = 0, height = 0, x = 0, y = 0;
    int hidden = 1;                   // ShowCaret counts down, HideCaret up; 0 shows it
};
struct FocusState {
    HWND focus = 0, active = 0, capture = 0;
    Caret caret;
    uint8_t keys[256] = {};           // bit 7: down, bit 0: toggled
};
FocusState& Focus();
void Activate(HWND);
void WindowGoing(Window&);            // releases focus, capture, caret, timers of a window
HWND NextToActivate(const Window* leaving);

// ---- timers and clock (timers.cpp) ----------------------------------------------------
uint32_t Now();
bool TakeDueTimer(HWND filter, bool remove, MSG& out);
int32_t MillisecondsToNextTimer();    // -1: none
void KillTimersOf(HWND);
uint32_t LiveTimerCount();

// ---- input (input.cpp) ----------------------------------------------------------------
bool TakeInput(HWND filter, uint16_t first, uint16_t last, bool remove, MSG& out);
bool InputPending();
bool Reachable(const Window&);        // input may reach it
bool BehindModal(const Window& topLevel);

// ---- the queue (messages.cpp) ---------------------------------------------------------
bool InRange(uint16_t message, uint16_t first, uint16_t last);
int32_t LiveHookCount();
bool CallMessageFilter(MSG&);         // true: a hook handled the message

// ---- display (display.cpp) ------------------------------------------------------------
const W16DISPLAY* Display();          // nullptr: no screen
// Calls the display's idle; false when the display has gone (the layer then has none).
bool IdleDisplay(int32_t timeoutMs);
bool DisplayGone();                   // the display reported it has gone while loops ran
void ClearDisplayGone();

// ---- GDI (gdi_objects.cpp, drawing.cpp) ----------------------------------------------
// Moves whenever a device context is made, released or given another mapping, and whenever
// a window goes: whoever keeps what it looked up of a context and its window (a Canvas)
// can tell by it that nothing of it changed.
extern uint64_t contextChanges;
// A context on the window's client area (window coordinates, ClientInWindow), clipped to
// clipInClient (client coordinates).
HDC CreateWindowDC(Window&, bool paint, const RECT& client, const RECT& clipInClient);
void ReleaseWindowDC(HDC);
void ForgetPaintDc(Window&);          // the window goes: its paints' handle is free again
COLORREF SystemColour(int index);
HFONT SystemFont();
uint32_t LiveDcCount();
struct GdiCounts { uint32_t fonts = 0, bitmaps = 0, brushes = 0; };
GdiCounts LiveGdiCounts();

// ---- modules (modules.cpp) ------------------------------------------------------------
HINSTANCE LayerInstance();            // the layer's own module (its bitmaps, its classes)

HINSTANCE HostInstance();             // the host program

}  // namespace w16::layer
