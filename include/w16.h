/* w16.h - the small platform layer that the libraries stand on: global memory,
 * module instances, the system's country settings, and the window layer (windows,
 * messages, dialogs, controls, GDI) with its displays.
 *
 * Global memory blocks are named by 16-bit handles; a movable block may change its
 * address on GlobalReAlloc, so callers lock a block to read or write it. */
#ifndef W16_H
#define W16_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define W16API __attribute__((visibility("default")))
#else
#define W16API
#endif

typedef uint16_t HWND;      /* window handle, 0 = none */
typedef uint16_t HINSTANCE; /* module instance */
typedef uint16_t HGLOBAL;   /* global memory handle, 0 = none */

#define GMEM_FIXED    0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040

W16API HGLOBAL  GlobalAlloc(uint16_t flags, uint32_t size);
W16API HGLOBAL  GlobalReAlloc(HGLOBAL, uint32_t size, uint16_t flags);
W16API uint32_t GlobalSize(HGLOBAL);
W16API void    *GlobalLock(HGLOBAL);
W16API int16_t  GlobalUnlock(HGLOBAL);
W16API HGLOBAL  GlobalFree(HGLOBAL); /* 0 on success */

/* Copies string `id` of a module's string table (for ZEF21: FUNMODULEHANDLE(), whose
 * strings 100-137 are the messages of the error codes) into the buffer: at most size - 1
 * characters and a terminator. Returns the characters copied, 0 when the module has no
 * such string (the buffer then holds the empty text). */
W16API int16_t LoadString(HINSTANCE, uint16_t id, char *buffer, int16_t size);

/* The system's country settings, as a Windows [intl] section held them. Texts are
 * zero-terminated. Day names start with Sunday. */
typedef struct W16COUNTRY {
    int16_t iDate;              /* date order: 0 month-day-year, 1 day-month-year, 2 year-month-day */
    char    sDate[4];           /* date separator */
    char    sTime[4];           /* time separator */
    char    sShortDate[32];     /* short date picture (date picture grammar of kitlib21.h) */
    char    sLongDate[64];      /* long date picture */
    int16_t iTime;              /* 0: 12-hour clock, 1: 24-hour clock */
    int16_t iTLZero;            /* 1: hours are written with a leading zero */
    char    s1159[8];           /* text for the hours before noon ("AM") */
    char    s2359[8];           /* text for the hours after noon ("PM") */
    char    sDecimal[4];        /* decimal character */
    char    sThousand[4];       /* thousands separator, empty for none */
    int16_t iDigits;            /* decimal places of the country's number format */
    int16_t iLzero;             /* 1: a zero is written before the decimal character */
    char    sCurrency[8];       /* currency symbol */
    int16_t iCurrency;          /* symbol position: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $" */
    int16_t iCurrDigits;        /* decimal places of amounts */
    int16_t iNegCurr;           /* negative amounts: 0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-",
                                   4 "(1$)", 5 "-1$", 6 "1-$", 7 "1$-" */
    char    sMonth[12][24];     /* month names, January first */
    char    sMonthShort[12][8]; /* abbreviated month names */
    char    sDay[7][24];        /* day names, Sunday first */
    char    sDayShort[7][8];    /* abbreviated day names */
} W16COUNTRY;

/* Replaces the system's country settings for this process (tests, hosts); NULL returns
 * to the system's own. */
W16API void W16SETCOUNTRY(const W16COUNTRY *);
/* The system's country settings: those set with W16SETCOUNTRY, otherwise the user's POSIX
 * locale (LC_TIME, LC_NUMERIC, LC_MONETARY, read without changing the process locale); the
 * C and POSIX locales give United States conventions. The locale is read once and again
 * after W16SETCOUNTRY(NULL) or ZEF21's FUNWININICHANGE. */
W16API void W16GETCOUNTRY(W16COUNTRY *);


/* ======================================================================================
 * The window layer: the Windows 3.1 USER and GDI calls that the engine's dialogs, hosts
 * and displays use, with the platform's semantics and numbers. Everything runs on the
 * host's one user-interface thread, except W16INPUT.
 * ==================================================================================== */
typedef uint16_t WPARAM;                 /* 16-bit, as on the platform */
typedef intptr_t LPARAM, LRESULT;        /* 32-bit values, or a pointer */
typedef uint16_t HDC, HBITMAP, HFONT, HBRUSH, HGDIOBJ;
typedef uint32_t FARPROC;                /* a procedure id of MakeProcInstance; 0 none */
typedef LRESULT (*WNDPROC)(HWND, uint16_t message, WPARAM, LPARAM);
typedef int16_t (*DLGPROC)(HWND, uint16_t message, WPARAM, LPARAM);   /* TRUE: handled */
#define MAKELPARAM(lo, hi) ((LPARAM)(uint32_t)((uint16_t)(lo) | ((uint32_t)(uint16_t)(hi) << 16)))
#define MAKELONG(lo, hi)   MAKELPARAM(lo, hi)
#define LOWORD(v) ((uint16_t)((uintptr_t)(v) & 0xFFFF))
#define HIWORD(v) ((uint16_t)(((uintptr_t)(v) >> 16) & 0xFFFF))
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

typedef struct RECT { int16_t left, top, right, bottom; } RECT;
typedef struct POINT { int16_t x, y; } POINT;
typedef struct MSG { HWND hwnd; uint16_t message; WPARAM wParam; LPARAM lParam; uint32_t time; POINT pt; } MSG;
typedef struct WNDCLASS { uint16_t style; WNDPROC lpfnWndProc; int16_t cbClsExtra, cbWndExtra;
                          HINSTANCE hInstance; uint16_t hIcon, hCursor; HBRUSH hbrBackground;
                          const char *lpszMenuName, *lpszClassName; } WNDCLASS;
typedef struct PAINTSTRUCT { HDC hdc; int16_t fErase; RECT rcPaint; int16_t fRestore, fIncUpdate; uint8_t rgbReserved[16]; } PAINTSTRUCT;
typedef struct DRAWITEMSTRUCT { uint16_t CtlType, CtlID, itemID, itemAction, itemState; HWND hwndItem;
                                HDC hDC; RECT rcItem; uint32_t itemData; } DRAWITEMSTRUCT;
typedef struct MEASUREITEMSTRUCT { uint16_t CtlType, CtlID, itemID, itemWidth, itemHeight; uint32_t itemData; } MEASUREITEMSTRUCT;
typedef struct LOGFONT { int16_t lfHeight, lfWidth, lfEscapement, lfOrientation, lfWeight;
                         uint8_t lfItalic, lfUnderline, lfStrikeOut, lfCharSet, lfOutPrecision,
                                 lfClipPrecision, lfQuality, lfPitchAndFamily; char lfFaceName[32]; } LOGFONT;
typedef struct TEXTMETRIC { int16_t tmHeight, tmAscent, tmDescent, tmInternalLeading, tmExternalLeading,
                            tmAveCharWidth, tmMaxCharWidth, tmWeight;
                            uint8_t tmItalic, tmUnderlined, tmStruckOut, tmFirstChar, tmLastChar,
                                    tmDefaultChar, tmBreakChar, tmPitchAndFamily, tmCharSet;
                            int16_t tmOverhang, tmDigitizedAspectX, tmDigitizedAspectY; } TEXTMETRIC;
typedef struct BITMAP { int16_t bmType, bmWidth, bmHeight, bmWidthBytes; uint8_t bmPlanes, bmBitsPixel; void *bmBits; } BITMAP;

/* what WM_NCCREATE and WM_CREATE receive in lParam */
typedef struct CREATESTRUCT { const void *lpCreateParams; HINSTANCE hInstance; uint16_t hMenu; HWND hwndParent;
                              int16_t cy, cx, y, x; uint32_t style; const char *lpszName, *lpszClass;
                              uint32_t dwExStyle; } CREATESTRUCT;
/* a timer procedure of SetTimer (its FARPROC is a MakeProcInstance id of it) */
typedef void (*TIMERPROC)(HWND, uint16_t message, uint16_t id, uint32_t time);
#define CW_USEDEFAULT ((int16_t)0x8000)

/* windows and classes */
W16API int16_t RegisterClass(const WNDCLASS *);
W16API HWND    CreateWindow(const char *className, const char *text, uint32_t style, int16_t x, int16_t y,
                            int16_t width, int16_t height, HWND parent, uint16_t id, HINSTANCE, const void *param);
W16API int16_t DestroyWindow(HWND);
W16API int16_t IsWindow(HWND);
W16API HWND    GetParent(HWND);
W16API HWND    GetWindow(HWND, uint16_t relation);
W16API HWND    GetDlgItem(HWND dialog, int16_t id);
W16API int16_t GetDlgCtrlID(HWND);
W16API int16_t GetClassName(HWND, char *buffer, int16_t size);
W16API int32_t GetWindowLong(HWND, int16_t index);
W16API int32_t SetWindowLong(HWND, int16_t index, int32_t value);
W16API int16_t GetWindowText(HWND, char *buffer, int16_t size);
W16API int16_t GetWindowTextLength(HWND);
W16API void    SetWindowText(HWND, const char *);
W16API int16_t ShowWindow(HWND, int16_t command);
W16API int16_t IsWindowVisible(HWND);
W16API int16_t EnableWindow(HWND, int16_t enable);
W16API int16_t IsWindowEnabled(HWND);
W16API HWND    SetFocus(HWND);
W16API HWND    GetFocus(void);
W16API HWND    GetActiveWindow(void);
W16API void    GetWindowRect(HWND, RECT *);       /* screen pixels */
W16API void    GetClientRect(HWND, RECT *);
W16API void    ClientToScreen(HWND, POINT *);
W16API void    ScreenToClient(HWND, POINT *);
W16API void    MoveWindow(HWND, int16_t x, int16_t y, int16_t width, int16_t height, int16_t repaint);
W16API int16_t SetWindowPos(HWND, HWND after, int16_t x, int16_t y, int16_t cx, int16_t cy, uint16_t flags);
W16API int16_t GetSystemMetrics(int16_t index);
W16API void    InvalidateRect(HWND, const RECT *, int16_t erase);
W16API void    UpdateWindow(HWND);

/* messages and procedures */
W16API LRESULT SendMessage(HWND, uint16_t message, WPARAM, LPARAM);
W16API int16_t PostMessage(HWND, uint16_t message, WPARAM, LPARAM);
W16API int16_t GetMessage(MSG *, HWND, uint16_t first, uint16_t last);
W16API int16_t PeekMessage(MSG *, HWND, uint16_t first, uint16_t last, uint16_t remove);
W16API int16_t TranslateMessage(const MSG *);
W16API LRESULT DispatchMessage(const MSG *);
W16API LRESULT DefWindowProc(HWND, uint16_t, WPARAM, LPARAM);
W16API LRESULT CallWindowProc(FARPROC, HWND, uint16_t, WPARAM, LPARAM);
W16API FARPROC MakeProcInstance(void (*)(void), HINSTANCE);
W16API void    FreeProcInstance(FARPROC);
W16API LRESULT SendDlgItemMessage(HWND, int16_t id, uint16_t, WPARAM, LPARAM);
W16API void    SetDlgItemText(HWND, int16_t id, const char *);
W16API int16_t GetDlgItemText(HWND, int16_t id, char *buffer, int16_t size);
W16API void    CheckRadioButton(HWND, int16_t first, int16_t last, int16_t check);
W16API int16_t IsDlgButtonChecked(HWND, int16_t id);

/* dialogs and message boxes; templates and bitmaps are named resources of a module */
W16API int16_t DialogBoxParam(HINSTANCE, const char *templateName, HWND owner, DLGPROC, LPARAM);  /* -1: not created */
W16API HWND    CreateDialogParam(HINSTANCE, const char *templateName, HWND owner, DLGPROC, LPARAM);
W16API void    EndDialog(HWND, int16_t result);
W16API int16_t IsDialogMessage(HWND, MSG *);
W16API void    MapDialogRect(HWND, RECT *);
W16API int16_t MessageBox(HWND owner, const char *text, const char *caption, uint16_t style);   /* 0: not shown */
W16API void    MessageBeep(uint16_t);

/* timers and clock */
W16API uint16_t SetTimer(HWND, uint16_t id, uint16_t milliseconds, FARPROC);
W16API int16_t  KillTimer(HWND, uint16_t id);
W16API uint32_t GetTickCount(void);
W16API uint16_t GetDoubleClickTime(void);

/* clipboard, help, modules */
W16API int16_t OpenClipboard(HWND);
W16API int16_t CloseClipboard(void);
W16API int16_t EmptyClipboard(void);
W16API HGLOBAL SetClipboardData(uint16_t format, HGLOBAL);
W16API HGLOBAL GetClipboardData(uint16_t format);
W16API int16_t IsClipboardFormatAvailable(uint16_t format);
W16API int16_t WinHelp(HWND, const char *file, uint16_t command, uintptr_t data);
W16API HINSTANCE GetModuleHandle(const char *name);             /* NULL: the host program */
W16API int16_t GetModuleFileName(HINSTANCE, char *buffer, int16_t size);

/* GDI */
W16API HDC     BeginPaint(HWND, PAINTSTRUCT *);
W16API void    EndPaint(HWND, const PAINTSTRUCT *);
W16API HDC     GetDC(HWND);
W16API int16_t ReleaseDC(HWND, HDC);
W16API HDC     CreateCompatibleDC(HDC);
W16API int16_t DeleteDC(HDC);
W16API HGDIOBJ SelectObject(HDC, HGDIOBJ);
W16API int16_t DeleteObject(HGDIOBJ);
W16API HGDIOBJ GetStockObject(int16_t);
W16API int16_t GetObject(HGDIOBJ, int16_t size, void *out);   /* BITMAP or LOGFONT */
W16API HBITMAP LoadBitmap(HINSTANCE, const char *name);
W16API HFONT   CreateFontIndirect(const LOGFONT *);
W16API int16_t GetTextMetrics(HDC, TEXTMETRIC *);
W16API int16_t GetDeviceCaps(HDC, int16_t index);
W16API int16_t SetMapMode(HDC, int16_t mode);
W16API int16_t GetMapMode(HDC);
W16API int16_t DPtoLP(HDC, POINT *, int16_t count);
W16API int16_t BitBlt(HDC, int16_t x, int16_t y, int16_t width, int16_t height, HDC source, int16_t sx, int16_t sy, uint32_t rop);
W16API int16_t DrawText(HDC, const char *, int16_t count, RECT *, uint16_t format);
W16API int16_t TextOut(HDC, int16_t x, int16_t y, const char *, int16_t count);
W16API int16_t FillRect(HDC, const RECT *, HBRUSH);
W16API void    InvertRect(HDC, const RECT *);
W16API void    DrawFocusRect(HDC, const RECT *);

/* classes built on others (the tools library's KX classes, the dialog class) */
W16API int16_t GetClassInfo(HINSTANCE, const char *className, WNDCLASS *);
W16API LRESULT DefDlgProc(HWND, uint16_t, WPARAM, LPARAM);      /* DLGWINDOWEXTRA 30 (decimal) */
W16API uint16_t GetWindowWord(HWND, int16_t index);             /* GWW_HINSTANCE -6, GWW_HWNDPARENT -8, GWW_ID -12 */

/* colours */
typedef uint32_t COLORREF;                               /* 0x00bbggrr */
#define RGB(r, g, b) ((COLORREF)((uint8_t)(r) | ((uint32_t)(uint8_t)(g) << 8) | ((uint32_t)(uint8_t)(b) << 16)))
W16API HBRUSH   CreateSolidBrush(COLORREF);
W16API COLORREF SetTextColor(HDC, COLORREF);
W16API COLORREF SetBkColor(HDC, COLORREF);
W16API int16_t  SetBkMode(HDC, int16_t);                 /* TRANSPARENT 1, OPAQUE 2 */

/* Further Windows 3.1 calls that the standard controls, the dialog manager and displays
 * need, with the platform's signatures. */
W16API void     CreateCaret(HWND, HBITMAP, int16_t width, int16_t height);
W16API void     DestroyCaret(void);
W16API void     SetCaretPos(int16_t x, int16_t y);
W16API void     ShowCaret(HWND);
W16API void     HideCaret(HWND);
W16API int16_t  SetScrollPos(HWND, int16_t bar, int16_t position, int16_t redraw);
W16API int16_t  GetScrollPos(HWND, int16_t bar);
W16API void     SetScrollRange(HWND, int16_t bar, int16_t minimum, int16_t maximum, int16_t redraw);
W16API void     GetScrollRange(HWND, int16_t bar, int16_t *minimum, int16_t *maximum);
W16API HWND     SetCapture(HWND);
W16API void     ReleaseCapture(void);
W16API HWND     GetCapture(void);
W16API int16_t  GetKeyState(int16_t virtualKey);         /* bit 15: down */
W16API uint32_t GetTextExtent(HDC, const char *, int16_t count);   /* MAKELONG(width, height) */
W16API void     FrameRect(HDC, const RECT *, HBRUSH);
W16API HWND     GetDesktopWindow(void);                  /* the parent of every top-level window */
W16API HWND     WindowFromPoint(POINT);                  /* screen pixels */
W16API int16_t  IsChild(HWND parent, HWND);
W16API HWND     GetNextDlgTabItem(HWND dialog, HWND control, int16_t previous);
W16API HWND     GetNextDlgGroupItem(HWND dialog, HWND control, int16_t previous);
W16API void     CheckDlgButton(HWND, int16_t id, uint16_t check);
W16API HWND     SetActiveWindow(HWND);
W16API void     PostQuitMessage(int16_t exitCode);
W16API void     ValidateRect(HWND, const RECT *);
W16API uint16_t SetWindowWord(HWND, int16_t index, uint16_t value);
W16API COLORREF GetSysColor(int16_t index);
W16API void     SetRect(RECT *, int16_t left, int16_t top, int16_t right, int16_t bottom);
W16API void     SetRectEmpty(RECT *);
W16API void     CopyRect(RECT *to, const RECT *from);
W16API int16_t  IsRectEmpty(const RECT *);
W16API int16_t  EqualRect(const RECT *, const RECT *);
W16API int16_t  UnionRect(RECT *out, const RECT *, const RECT *);
W16API void     OffsetRect(RECT *, int16_t dx, int16_t dy);
W16API void     InflateRect(RECT *, int16_t dx, int16_t dy);
W16API int16_t  PtInRect(const RECT *, POINT);
W16API int16_t  IntersectRect(RECT *out, const RECT *, const RECT *);

/* message-filter hooks: the modal loops of dialogs and message boxes call them with
 * MSGF_DIALOGBOX and the message (lParam: MSG *) before they handle it; a hook that returns
 * nonzero has handled the message. The tools library's dialog class finds F1 this way. */
typedef uint32_t HHOOK;
typedef LRESULT (*HOOKPROC)(int16_t code, WPARAM, LPARAM);
#define WH_MSGFILTER (-1)
#define MSGF_DIALOGBOX 0
W16API HHOOK   SetWindowsHookEx(int16_t hook, HOOKPROC, HINSTANCE, uint16_t task);
W16API int16_t UnhookWindowsHookEx(HHOOK);
W16API LRESULT CallNextHookEx(HHOOK, int16_t code, WPARAM, LPARAM);

/* the help routine that the dialog class BorDlgKXDialog21 passes in lParam of message 0x83FF */
typedef void (*W16HELPROC)(uint16_t command, uintptr_t datum);   /* datum: a context number or a keyword */

/* displays: not of the platform; how a screen and its input are given to the layer */
typedef struct W16DISPLAY {
    void   *context;
    int16_t width, height;   /* the screen in pixels */
    /* Called on the layer's thread when its queue is empty and the windows are painted: show
       them, then return once input was posted with W16INPUT or timeoutMs passed (-1: no timer
       is due). Returns 0 when the display has gone: every running modal loop then ends as if
       Cancel (id 2) had been pressed. */
    int16_t (*idle)(void *context, int32_t timeoutMs);
    /* A help request of WinHelp, or of the dialog class's help routine. */
    void    (*help)(void *context, HWND, const char *file, uint16_t command, uintptr_t data);
} W16DISPLAY;
W16API void W16SETDISPLAY(const W16DISPLAY *);   /* copied; NULL: no screen, dialogs and message boxes cannot be created */
typedef struct W16INPUTEVENT {
    uint16_t message;        /* WM_MOUSEMOVE, WM_L/RBUTTONDOWN, ...UP, ...DBLCLK, WM_KEYDOWN, WM_KEYUP, WM_CHAR */
    int16_t  x, y;           /* mouse: screen pixels */
    uint16_t key;            /* WM_KEYDOWN/UP: virtual key; WM_CHAR: the character */
    uint16_t keyState;       /* MK_SHIFT, MK_CONTROL, and for keys the Alt key as 0x2000 */
} W16INPUTEVENT;
W16API void W16INPUT(const W16INPUTEVENT *);     /* the one call that may come from any thread */
W16API void W16VIRTUALCLOCK(int16_t on);         /* on: GetTickCount and timers move only by W16ADVANCECLOCK */
W16API void W16ADVANCECLOCK(uint32_t milliseconds);

/* ---- numbers (Windows 3.1) ---- */
/* messages */
#define WM_NULL           0x0000
#define WM_CREATE         0x0001
#define WM_DESTROY        0x0002
#define WM_MOVE           0x0003
#define WM_SIZE           0x0005
#define WM_ACTIVATE       0x0006
#define WM_SETFOCUS       0x0007
#define WM_KILLFOCUS      0x0008
#define WM_ENABLE         0x000A
#define WM_SETREDRAW      0x000B
#define WM_SETTEXT        0x000C
#define WM_GETTEXT        0x000D
#define WM_GETTEXTLENGTH  0x000E
#define WM_PAINT          0x000F
#define WM_CLOSE          0x0010
#define WM_QUIT           0x0012
#define WM_ERASEBKGND     0x0014
#define WM_SHOWWINDOW     0x0018
#define WM_SETCURSOR      0x0020
#define WM_NEXTDLGCTL     0x0028
#define WM_DRAWITEM       0x002B
#define WM_MEASUREITEM    0x002C
#define WM_SETFONT        0x0030
#define WM_GETFONT        0x0031
#define WM_NCCREATE       0x0081
#define WM_NCDESTROY      0x0082
#define WM_NCHITTEST      0x0084
#define WM_NCPAINT        0x0085
#define WM_GETDLGCODE     0x0087
#define WM_NCMOUSEMOVE    0x00A0
#define WM_NCLBUTTONDOWN  0x00A1
#define WM_NCLBUTTONUP    0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN  0x00A4
#define WM_NCRBUTTONUP    0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_KEYDOWN        0x0100
#define WM_KEYUP          0x0101
#define WM_CHAR           0x0102
#define WM_SYSKEYDOWN     0x0104
#define WM_SYSKEYUP       0x0105
#define WM_SYSCHAR        0x0106
#define WM_INITDIALOG     0x0110
#define WM_COMMAND        0x0111
#define WM_SYSCOMMAND     0x0112
#define WM_TIMER          0x0113
#define WM_VSCROLL        0x0115
#define WM_MOUSEMOVE      0x0200
#define WM_LBUTTONDOWN    0x0201
#define WM_LBUTTONUP      0x0202
#define WM_LBUTTONDBLCLK  0x0203
#define WM_RBUTTONDOWN    0x0204
#define WM_RBUTTONUP      0x0205
#define WM_RBUTTONDBLCLK  0x0206
#define WM_MOUSEWHEEL     0x020A
#define WM_CUT            0x0300
#define WM_COPY           0x0301
#define WM_PASTE          0x0302
#define WM_CLEAR          0x0303
#define WM_UNDO           0x0304
#define WM_USER           0x0400
#define DM_GETDEFID       (WM_USER + 0)
#define DM_SETDEFID       (WM_USER + 1)
#define SC_CLOSE          0xF060
#define DC_HASDEFID       0x534B   /* high word of DM_GETDEFID's result */
#define WA_INACTIVE    0
#define WA_ACTIVE      1
#define WA_CLICKACTIVE 2
#define SIZE_RESTORED  0
#define PM_NOREMOVE 0x0000
#define PM_REMOVE   0x0001
#define WC_DIALOG "#32770"         /* the standard dialog class */
/* edit controls */
#define EM_GETSEL             (WM_USER + 0)
#define EM_SETSEL             (WM_USER + 1)
#define EM_LINESCROLL         (WM_USER + 6)
#define EM_GETMODIFY          (WM_USER + 8)
#define EM_SETMODIFY          (WM_USER + 9)
#define EM_GETLINECOUNT       (WM_USER + 10)
#define EM_LINEINDEX          (WM_USER + 11)
#define EM_LINELENGTH         (WM_USER + 17)
#define EM_REPLACESEL         (WM_USER + 18)
#define EM_GETLINE            (WM_USER + 20)
#define EM_LIMITTEXT          (WM_USER + 21)
#define EM_CANUNDO            (WM_USER + 22)
#define EM_UNDO               (WM_USER + 23)
#define EM_LINEFROMCHAR       (WM_USER + 25)
#define EM_GETFIRSTVISIBLELINE (WM_USER + 30)
#define EM_SETREADONLY        (WM_USER + 31)
#define EN_SETFOCUS   0x0100
#define EN_KILLFOCUS  0x0200
#define EN_CHANGE     0x0300
#define EN_UPDATE     0x0400
#define EN_MAXTEXT    0x0501
/* list boxes */
#define LB_ADDSTRING       (WM_USER + 1)
#define LB_INSERTSTRING    (WM_USER + 2)
#define LB_DELETESTRING    (WM_USER + 3)
#define LB_RESETCONTENT    (WM_USER + 5)
#define LB_SETSEL          (WM_USER + 6)
#define LB_SETCURSEL       (WM_USER + 7)
#define LB_GETSEL          (WM_USER + 8)
#define LB_GETCURSEL       (WM_USER + 9)
#define LB_GETTEXT         (WM_USER + 10)
#define LB_GETTEXTLEN      (WM_USER + 11)
#define LB_GETCOUNT        (WM_USER + 12)
#define LB_SELECTSTRING    (WM_USER + 13)
#define LB_GETTOPINDEX     (WM_USER + 15)
#define LB_FINDSTRING      (WM_USER + 16)
#define LB_SETTOPINDEX     (WM_USER + 24)
#define LB_GETITEMRECT     (WM_USER + 25)
#define LB_GETITEMDATA     (WM_USER + 26)
#define LB_SETITEMDATA     (WM_USER + 27)
#define LB_SETITEMHEIGHT   (WM_USER + 33)
#define LB_GETITEMHEIGHT   (WM_USER + 34)
#define LB_FINDSTRINGEXACT (WM_USER + 35)
#define LB_ERR       (-1)
#define LB_ERRSPACE  (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK    2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS  4
#define LBN_KILLFOCUS 5
/* combo boxes */
#define CB_LIMITTEXT       (WM_USER + 1)
#define CB_ADDSTRING       (WM_USER + 3)
#define CB_DELETESTRING    (WM_USER + 4)
#define CB_GETCOUNT        (WM_USER + 6)
#define CB_GETCURSEL       (WM_USER + 7)
#define CB_GETLBTEXT       (WM_USER + 8)
#define CB_GETLBTEXTLEN    (WM_USER + 9)
#define CB_INSERTSTRING    (WM_USER + 10)
#define CB_RESETCONTENT    (WM_USER + 11)
#define CB_FINDSTRING      (WM_USER + 12)
#define CB_SELECTSTRING    (WM_USER + 13)
#define CB_SETCURSEL       (WM_USER + 14)
#define CB_SHOWDROPDOWN    (WM_USER + 15)
#define CB_FINDSTRINGEXACT (WM_USER + 24)
#define CB_ERR (-1)
/* buttons */
#define BM_GETCHECK  (WM_USER + 0)
#define BM_SETCHECK  (WM_USER + 1)
#define BM_GETSTATE  (WM_USER + 2)
#define BM_SETSTATE  (WM_USER + 3)
#define BM_SETSTYLE  (WM_USER + 4)
#define BN_CLICKED       0
#define BN_DOUBLECLICKED 5
/* window styles */
#define WS_OVERLAPPED    0x00000000L
#define WS_POPUP         0x80000000L
#define WS_CHILD         0x40000000L
#define WS_VISIBLE       0x10000000L
#define WS_DISABLED      0x08000000L
#define WS_CLIPSIBLINGS  0x04000000L
#define WS_CAPTION       0x00C00000L
#define WS_BORDER        0x00800000L
#define WS_DLGFRAME      0x00400000L
#define WS_VSCROLL       0x00200000L
#define WS_HSCROLL       0x00100000L
#define WS_SYSMENU       0x00080000L
#define WS_THICKFRAME    0x00040000L
#define WS_GROUP         0x00020000L
#define WS_TABSTOP       0x00010000L
#define DS_SETFONT       0x40L
#define DS_MODALFRAME    0x80L
/* control styles */
#define ES_LEFT        0x0000L
#define ES_CENTER      0x0001L
#define ES_RIGHT       0x0002L
#define ES_MULTILINE   0x0004L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL   0x0100L
#define ES_READONLY    0x0800L
#define ES_WANTRETURN  0x1000L
#define LBS_NOTIFY            0x0001L
#define LBS_SORT              0x0002L
#define LBS_OWNERDRAWFIXED    0x0010L
#define LBS_HASSTRINGS        0x0040L
#define LBS_NOINTEGRALHEIGHT  0x0100L
#define BS_PUSHBUTTON     0x00L
#define BS_DEFPUSHBUTTON  0x01L
#define BS_CHECKBOX       0x02L
#define BS_AUTOCHECKBOX   0x03L
#define BS_RADIOBUTTON    0x04L
#define BS_GROUPBOX       0x07L
#define BS_AUTORADIOBUTTON 0x09L
#define BS_OWNERDRAW      0x0BL
#define SS_LEFT     0x00L
#define SS_CENTER   0x01L
#define SS_RIGHT    0x02L
#define SS_NOPREFIX 0x80L
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_SORT         0x0100L
#define CBS_HASSTRINGS   0x0200L
/* message boxes */
#define MB_OK               0x0000
#define MB_OKCANCEL         0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL      0x0003
#define MB_YESNO            0x0004
#define MB_RETRYCANCEL      0x0005
#define MB_ICONSTOP         0x0010
#define MB_ICONQUESTION     0x0020
#define MB_ICONEXCLAMATION  0x0030
#define MB_ICONINFORMATION  0x0040
#define MB_DEFBUTTON2       0x0100
#define MB_DEFBUTTON3       0x0200
#define IDOK     1
#define IDCANCEL 2
#define IDABORT  3
#define IDRETRY  4
#define IDIGNORE 5
#define IDYES    6
#define IDNO     7
#define MB_DEFBUTTON1       0x0000
#define MB_TYPEMASK         0x000F
#define MB_ICONMASK         0x00F0
#define MB_DEFMASK          0x0F00
/* keys */
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_BACK    0x08
#define VK_TAB     0x09
#define VK_RETURN  0x0D
#define VK_SHIFT   0x10
#define VK_CONTROL 0x11
#define VK_MENU    0x12
#define VK_ESCAPE  0x1B
#define VK_SPACE   0x20
#define VK_PRIOR   0x21
#define VK_NEXT    0x22
#define VK_END     0x23
#define VK_HOME    0x24
#define VK_LEFT    0x25
#define VK_UP      0x26
#define VK_RIGHT   0x27
#define VK_DOWN    0x28
#define VK_INSERT  0x2D
#define VK_DELETE  0x2E
#define VK_F1      0x70
#define VK_F4      0x73
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT   0x0004
#define MK_CONTROL 0x0008
#define W16_KEY_ALT 0x2000   /* W16INPUTEVENT.keyState: the Alt key is down */
/* owner draw */
#define ODT_LISTBOX  2
#define ODT_COMBOBOX 3
#define ODT_BUTTON   4
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT     0x0002
#define ODA_FOCUS      0x0004
#define ODS_SELECTED   0x0001
#define ODS_GRAYED     0x0002
#define ODS_DISABLED   0x0004
#define ODS_CHECKED    0x0008
#define ODS_FOCUS      0x0010
/* indices */
#define GWL_WNDPROC    (-4)
#define GWL_HINSTANCE  (-6)
#define GWL_HWNDPARENT (-8)
#define GWL_ID         (-12)
#define GWL_STYLE      (-16)
#define GWL_EXSTYLE    (-20)
#define GWW_HINSTANCE  (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID         (-12)
#define DWL_MSGRESULT 0
#define DWL_DLGPROC   4
#define DWL_USER      8
#define DLGWINDOWEXTRA 30
#define GW_HWNDFIRST 0
#define GW_HWNDLAST  1
#define GW_HWNDNEXT  2
#define GW_HWNDPREV  3
#define GW_OWNER     4
#define GW_CHILD     5
#define SW_HIDE       0
#define SW_SHOWNORMAL 1
#define SW_SHOWMINIMIZED   2
#define SW_SHOWMAXIMIZED   3
#define SW_SHOWNOACTIVATE  4
#define SW_SHOW       5
#define SW_MINIMIZE   6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA     8
#define SW_RESTORE    9
#define HWND_TOP    0
#define HWND_BOTTOM 1
#define SWP_NOSIZE     0x0001
#define SWP_NOMOVE     0x0002
#define SWP_NOZORDER   0x0004
#define SWP_NOREDRAW   0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SM_CXSCREEN      0
#define SM_CYSCREEN      1
#define SM_CXVSCROLL     2
#define SM_CYHSCROLL     3
#define SM_CYCAPTION     4
#define SM_CXBORDER      5
#define SM_CYBORDER      6
#define SM_CXDLGFRAME    7
#define SM_CYDLGFRAME    8
#define SM_CYVTHUMB      9
#define SM_CXICON       11
#define SM_CYICON       12
#define SM_CYVSCROLL    20
#define SM_CXHSCROLL    21
#define SM_CXFRAME      32
#define SM_CYFRAME      33
#define SM_CXDOUBLECLK  36
#define SM_CYDOUBLECLK  37
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
/* classes, dialog codes, non-client */
#define CS_VREDRAW     0x0001
#define CS_HREDRAW     0x0002
#define CS_GLOBALCLASS 0x4000
#define CS_DBLCLKS     0x0008
#define DLGC_WANTARROWS      0x0001
#define DLGC_WANTTAB         0x0002
#define DLGC_WANTALLKEYS     0x0004
#define DLGC_HASSETSEL       0x0008
#define DLGC_DEFPUSHBUTTON   0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON     0x0040
#define DLGC_WANTCHARS       0x0080
#define DLGC_STATIC          0x0100
#define DLGC_BUTTON          0x2000
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT  1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTBORDER  18
#define HTCLOSE   20
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL  2
#define SB_LINEUP        0
#define SB_LINEDOWN      1
#define SB_PAGEUP        2
#define SB_PAGEDOWN      3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK    5
#define SB_TOP           6
#define SB_BOTTOM        7
#define SB_ENDSCROLL     8
#define WHITE_BRUSH  0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH   2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH  4
#define NULL_BRUSH   5
#define SYSTEM_FONT 13
#define TRANSPARENT 1
#define OPAQUE      2
/* other */
#define HELP_CONTEXT 0x0001
#define HELP_QUIT    0x0002
#define HELP_KEY     0x0101
#define CF_TEXT 1
#define SRCCOPY 0x00CC0020L
#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define FW_LIGHT  300
#define FW_NORMAL 400
#define FW_BOLD   700
#define FF_SWISS 0x20
#define DT_TOP        0x0000
#define DT_LEFT       0x0000
#define DT_CENTER     0x0001
#define DT_RIGHT      0x0002
#define DT_VCENTER    0x0004
#define DT_BOTTOM     0x0008
#define DT_WORDBREAK  0x0010
#define DT_SINGLELINE 0x0020
#define DT_NOCLIP     0x0100
#define DT_CALCRECT   0x0400
#define DT_NOPREFIX   0x0800
/* system colours (GetSysColor; a class background may be COLOR_ index + 1) */
#define COLOR_SCROLLBAR      0
#define COLOR_ACTIVECAPTION  2
#define COLOR_WINDOW         5
#define COLOR_WINDOWFRAME    6
#define COLOR_WINDOWTEXT     8
#define COLOR_CAPTIONTEXT    9
#define COLOR_HIGHLIGHT     13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE       15
#define COLOR_BTNSHADOW     16
#define COLOR_GRAYTEXT      17
#define COLOR_BTNTEXT       18
#define COLOR_BTNHIGHLIGHT  20
/* further numbers of the standard controls */
#define EN_ERRSPACE   0x0500
#define BS_3STATE      0x05L
#define BS_AUTO3STATE  0x06L
#define BS_LEFTTEXT    0x20L
#define SS_ICON           0x03L
#define SS_BLACKRECT      0x04L
#define SS_GRAYRECT       0x05L
#define SS_WHITERECT      0x06L
#define SS_BLACKFRAME     0x07L
#define SS_GRAYFRAME      0x08L
#define SS_WHITEFRAME     0x09L
#define SS_SIMPLE         0x0BL
#define SS_LEFTNOWORDWRAP 0x0CL
#define CB_ERRSPACE (-2)
#define CBN_SELCHANGE  1
#define CBN_SETFOCUS   3
#define CBN_KILLFOCUS  4
#define CBN_DROPDOWN   7
#define CBN_CLOSEUP    8
/* resource types of named resources */
#define RT_BITMAP 2
#define RT_DIALOG 5

#ifdef __cplusplus
}
#endif
#endif
