// window_bench.cpp - the window layer side by side with plain C++: a message dispatched
// through a window whose procedure is subclassed twice (each subclass procedure forwards
// with CallWindowProc) beside a virtual call, and a full paint of a dialog of the size of
// the Formula Editor's (45 controls, lists with entries) beside writing the same display
// lists by hand. Goals: the chain within 20 times the virtual call, the paint within twice
// the hand-written lists.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/windows/screen.h"
#include "support/ratio_reporter.h"
#include "windows/message_handler.h"
#include "w16.h"

// Each pair times one piece of work through the window layer and in plain C++, and main hands the
// times to a reporter that prints their ratios. The dispatch pair computes the same sum from the
// same arguments, once through a chain of window procedures and once through an object. The paint
// pair shares one dialog, built on first use: its first paint is recorded from a snapshot, and the
// plain side copies those recorded lists. Windows are created before the timed loops, so their
// cost stays out of the figures.
std::span<const w16::NamedResource> largeDialogResources();

namespace {

// ---- dispatch --------------------------------------------------------------------------

LRESULT classProc(HWND, uint16_t, WPARAM wParam, LPARAM lParam) { return LRESULT(wParam) + lParam; }

// What each subclass procedure replaced, filled in by chainWindow. Each needs its own variable,
// since it must forward to exactly the procedure that was in place before it.
FARPROC firstPrevious = 0, secondPrevious = 0;
// Installed first, so it runs second: a message goes secondSubclass, firstSubclass, classProc.
// With wParam 5 and lParam 1 the 6 computed by classProc comes back unchanged through both.
LRESULT firstSubclass(HWND hwnd, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProc(firstPrevious, hwnd, message, wParam, lParam);
}
LRESULT secondSubclass(HWND hwnd, uint16_t message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProc(secondPrevious, hwnd, message, wParam, lParam);
}

HWND chainWindow() {
    // Built once, however often the library calls the benchmark. Subclassing the same window again
    // would make the two procedures forward to each other without end.
    static HWND hwnd = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = classProc;
        wc.lpszClassName = "BenchChain";
        RegisterClass(&wc);
        HWND made = CreateWindow("BenchChain", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
        firstPrevious = FARPROC(SetWindowLong(
            made, GWL_WNDPROC, int32_t(MakeProcInstance(reinterpret_cast<void (*)(void)>(firstSubclass), 0))));
        // Must follow the first SetWindowLong: the value returned here is the instance of
        // firstSubclass, which links the chain.
        secondPrevious = FARPROC(SetWindowLong(
            made, GWL_WNDPROC, int32_t(MakeProcInstance(reinterpret_cast<void (*)(void)>(secondSubclass), 0))));
        return made;
    }();
    return hwnd;
}

void subclassChain(benchmark::State& state) {
    HWND hwnd = chainWindow();
    WPARAM w = 0;
    // The changing wParam gives each call a new result, and DoNotOptimize keeps the compiler from
    // dropping it.
    for (auto _ : state) benchmark::DoNotOptimize(SendMessage(hwnd, WM_USER + 7, ++w, 1));
}

void virtualCall(benchmark::State& state) {
    std::unique_ptr<bench::MessageHandler> handler = bench::makeMessageHandler();
    WPARAM w = 0;
    // The window handle 1 names no window; the handler ignores it and adds wParam and lParam just
    // as classProc does.
    for (auto _ : state) benchmark::DoNotOptimize(handler->handle(1, WM_USER + 7, ++w, 1));
}

// ---- painting --------------------------------------------------------------------------

int16_t largeDialogProc(HWND dialog, uint16_t message, WPARAM, LPARAM lParam) {
    static const char* const kItems[] = {"Quantity", "Price", "Discount", "Customer", "OrderDate", "Region",
                                         "Product", "Category", "Supplier", "Tax", "Freight", "Country"};
    static const char* const kFunctions[] = {"StrLeft", "StrRight", "StrMid", "StrLength", "NumRound", "NumAbs",
                                             "DateYear", "DateMonth", "DateDay", "DateAddDay", "Sum", "Count"};
    static const char* const kFormulas[] = {"[ New Formula ]", "Formula1", "Margin", "Net", "Total"};
    switch (message) {
    case WM_INITDIALOG:
        for (const char* text : kItems) SendDlgItemMessage(dialog, 106, LB_ADDSTRING, 0, LPARAM(text));
        for (const char* text : kFunctions) SendDlgItemMessage(dialog, 107, LB_ADDSTRING, 0, LPARAM(text));
        // Index -1 appends, and LB_INSERTSTRING does not sort, so "[ New Formula ]" stays at 0 and
        // the selection set next falls on "Formula1".
        for (const char* text : kFormulas) SendDlgItemMessage(dialog, 114, LB_INSERTSTRING, WPARAM(-1), LPARAM(text));
        SendDlgItemMessage(dialog, 114, LB_SETCURSEL, 1, 0);
        // Both ends travel in lParam, start 0 in the low word and end 8 in the high word.
        SendDlgItemMessage(dialog, 100, EM_SETSEL, 0, MAKELPARAM(0, 8));
        CheckDlgButton(dialog, 134, 1);
        return TRUE;
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 14;
        return TRUE;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // Only requests to draw a whole entry are served. An empty list reports item -1, which is
        // negative once read as int16_t and has no text to fetch.
        if (!(item.itemAction & ODA_DRAWENTIRE) || int16_t(item.itemID) < 0) return TRUE;
        // LB_GETTEXT is not told the buffer's size, so every entry added above must stay below 64
        // characters; the longest now has 15.
        char text[64] = {};
        SendMessage(item.hwndItem, LB_GETTEXT, item.itemID, LPARAM(text));
        RECT rect = item.rcItem;
        DrawText(item.hDC, text, -1, &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        // Inverting comes after the text, so that letters and background swap together.
        if (item.itemState & ODS_SELECTED) InvertRect(item.hDC, &rect);
        return TRUE;
    }
    default: return FALSE;
    }
}

int16_t benchIdle(void*, int32_t) { return 1; }

struct LargeDialog {
    HWND dialog = 0;
    std::vector<HWND> windows;   // the dialog and its controls
    std::vector<std::vector<w16::DrawOp>> clientLists;  // what their paints recorded

    LargeDialog() {
        static const W16DISPLAY display{nullptr, 1024, 768, benchIdle, nullptr};
        W16SETDISPLAY(&display);
        HINSTANCE module = w16::RegisterModule("BENCH.EXE", {}, {});
        // The template "LARGE" has to be in the module before CreateDialogParam looks it up.
        w16::AddNamedResources(module, largeDialogResources());
        dialog = CreateDialogParam(module, "LARGE", 0, largeDialogProc, 0);
        ShowWindow(dialog, SW_SHOW);
        windows.push_back(dialog);
        for (HWND c = GetWindow(dialog, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) windows.push_back(c);
        // The snapshot reads what paints have recorded, so a paint must come first.
        paintAll();
        recordClientLists();
    }

    void paintAll() const {
        // UpdateWindow paints only a window with an invalid area; without this loop, later rounds
        // would measure nothing.
        for (HWND hwnd : windows) InvalidateRect(hwnd, nullptr, TRUE);
        for (HWND hwnd : windows) UpdateWindow(hwnd);
    }

    // The operations of each window's client area (those clipped to it; the frame's are
    // drawn once by the layer, not by a paint).
    void recordClientLists() {
        w16::Screen screen;
        w16::TakeSnapshot(screen);
        for (const w16::WindowView& view : screen.windows) {
            // The snapshot covers the whole screen, so windows such as the dispatch benchmark's
            // are passed over.
            if (view.hwnd != dialog && GetParent(view.hwnd) != dialog) continue;
            RECT client = view.client;
            // Moves the client area from screen to window coordinates, in which the clips are
            // compared: a window at 100,50 with its client area at 103,70 gives 3,20.
            OffsetRect(&client, int16_t(-view.rect.left), int16_t(-view.rect.top));
            std::vector<w16::DrawOp>& list = clientLists.emplace_back();
            for (const w16::DrawOp& op : view.displayList) {
                RECT inside;
                // The intersection equals the clip only if the clip lies wholly inside. With a
                // client area from 3 to 97, a clip from 0 to 97 shrinks and is left out; an empty
                // clip is left out too.
                if (IntersectRect(&inside, &op.clip, &client) && std::memcmp(&inside, &op.clip, sizeof inside) == 0) {
                    list.push_back(op);
                }
            }
        }
    }
};

LargeDialog& largeDialog() {
    static LargeDialog d;
    return d;
}

void paintDialog(benchmark::State& state) {
    LargeDialog& d = largeDialog();
    for (auto _ : state) d.paintAll();
    size_t ops = 0;
    // Counted from the recorded lists, outside the timed loop, not from the paints just timed.
    for (const auto& list : d.clientLists) ops += list.size();
    state.counters["operations"] = double(ops);
}

void handWrittenLists(benchmark::State& state) {
    LargeDialog& d = largeDialog();
    std::vector<std::vector<w16::DrawOp>> written(d.clientLists.size());
    for (auto _ : state) {
        for (size_t i = 0; i < d.clientLists.size(); ++i) {
            std::vector<w16::DrawOp>& out = written[i];
            // Clearing keeps the capacity, so after the first round the copy runs without growing
            // the vectors.
            out.clear();
            for (const w16::DrawOp& op : d.clientLists[i]) out.push_back(op);
        }
        benchmark::DoNotOptimize(written.data());
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The two names of a pair differ only in the prefixes passed to printRatios below; keep the
    // rest identical.
    benchmark::RegisterBenchmark("layer/dispatch", subclassChain);
    benchmark::RegisterBenchmark("plain/dispatch", virtualCall);
    benchmark::RegisterBenchmark("layer/paint", paintDialog);
    benchmark::RegisterBenchmark("plain/paint", handWrittenLists);
    bench::RatioReporter reporter([](const bench::Figures& times, std::ostream& out) {
        bench::printRatios(times, out,
                           "window layer / plain C++ (goals: dispatch through two subclasses <= 20, "
                           "paint of the largest dialog <= 2)",
                           "layer/", "plain/");
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
