// option_button.cpp - KXOptionButton21, the option buttons of the editor's modes: a
// radio-like button that shows a picture above its caption.
//
// Its text is "caption|bitmap|colour", for instance "Formula|formula|0x00c0c0c0": the
// caption (with its '&' mnemonic), the name of a bitmap resource of the module of the
// button's dialog (GetWindowWord(parent, GWW_HINSTANCE)), and the ground colour as a
// COLORREF in C notation (0x00bbggrr; light grey when it is missing or unreadable). The
// bitmap holds four pictures of equal height stacked from top to bottom; the button shows
//   picture 0 while it is not checked,
//   picture 1 while it is checked,
//   picture 2 while it is pressed (the mouse button or the space key is down on it),
//   picture 3 while it is disabled,
// centred at its top on the ground colour, and its caption centred under the picture.
// The button is raised while not checked and sunken while checked; the focus frame goes
// round the caption. Everything else is the BUTTON class's radio button: the dialog sets
// the check state (BM_SETCHECK), a click sends BN_CLICKED.
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "outside/kitlib/controls/tool_classes.h"
#include "platform/windows/controls/control_support.h"

namespace kit {
namespace {

using namespace w16::controls;

constexpr int16_t kPictureCount = 4;

// The parts of the button's text.
struct OptionText {
    std::string caption;
    std::string bitmap;
    COLORREF ground = kFace;
};

OptionText parseOptionText(std::string_view text) {
    OptionText parts;
    size_t first = text.find('|');
    parts.caption = text.substr(0, first);
    if (first == std::string_view::npos) return parts;
    std::string_view rest = text.substr(first + 1);
    size_t second = rest.find('|');
    parts.bitmap = rest.substr(0, second);
    if (second == std::string_view::npos) return parts;
    std::string colour(rest.substr(second + 1));
    char* end = nullptr;
    unsigned long value = std::strtoul(colour.c_str(), &end, 0);
    if (end != colour.c_str() && *end == 0 && value <= 0xFFFFFF) parts.ground = COLORREF(value);
    return parts;
}

int16_t pictureIndex(HWND hwnd, LRESULT state) {
    if (!IsWindowEnabled(hwnd)) return 3;
    if (state & kButtonPushed) return 2;
    return (state & 0x0003) ? 1 : 0;
}

// The bitmap an option button shows, loaded when it is first painted with that name and
// kept while the button lives: a display list names the bitmap it copies, so the bitmap
// must outlive the paint. A memory context that holds it selected is kept with it, for the
// paints to copy from.
struct LoadedPicture {
    HINSTANCE module = 0;
    std::string name;
    HBITMAP bitmap = 0;
    BITMAP info{};
    HDC memory = 0;
    HGDIOBJ previous = 0;      // what the memory context had selected before the bitmap
};

// What each option button keeps: its text's parts, read again whenever the window text is
// set (at creation and by WM_SETTEXT), and its picture.
struct OptionButton {
    OptionText text;
    LoadedPicture picture;
};
std::map<HWND, OptionButton>& optionButtons() {
    static std::map<HWND, OptionButton> buttons;
    return buttons;
}

void readText(HWND hwnd) { optionButtons()[hwnd].text = parseOptionText(layerWindowText(hwnd)); }

void load(LoadedPicture& loaded, HINSTANCE module, std::string_view name) {
    loaded = LoadedPicture{module, std::string(name)};
    if (name.empty()) return;
    loaded.bitmap = LoadBitmap(module, loaded.name.c_str());
    if (loaded.bitmap == 0) return;
    GetObject(loaded.bitmap, sizeof loaded.info, &loaded.info);
    loaded.memory = CreateCompatibleDC(0);
    loaded.previous = SelectObject(loaded.memory, loaded.bitmap);
}

void unload(LoadedPicture& loaded) {
    if (loaded.memory != 0) {
        SelectObject(loaded.memory, loaded.previous);
        DeleteDC(loaded.memory);
    }
    if (loaded.bitmap != 0) DeleteObject(loaded.bitmap);
}

const LoadedPicture& pictureOf(HWND hwnd, OptionButton& button) {
    HINSTANCE module = HINSTANCE(GetWindowWord(GetParent(hwnd), GWW_HINSTANCE));
    LoadedPicture& loaded = button.picture;
    if (loaded.module != module || loaded.name != button.text.bitmap) {
        unload(loaded);
        load(loaded, module, button.text.bitmap);
    }
    return loaded;
}

void forget(HWND hwnd) {
    auto found = optionButtons().find(hwnd);
    if (found == optionButtons().end()) return;
    unload(found->second.picture);
    optionButtons().erase(found);
}

// Draws one of the bitmap's stacked pictures centred at top; returns the picture's height.
int16_t drawPicture(HDC dc, const LoadedPicture& picture, int16_t index, int16_t top, int16_t width) {
    if (picture.bitmap == 0) return 0;
    int16_t height = int16_t(picture.info.bmHeight / kPictureCount);
    BitBlt(dc, int16_t((width - picture.info.bmWidth) / 2), top, picture.info.bmWidth, height, picture.memory, 0,
           int16_t(index * height), SRCCOPY);
    return height;
}

void paintOption(HWND hwnd) {
    WNDPROC base = baseProcedure(kOptionButtonClass);
    LRESULT state = base(hwnd, BM_GETSTATE, 0, 0);
    HFONT font = HFONT(base(hwnd, WM_GETFONT, 0, 0));
    OptionButton& button = optionButtons()[hwnd];
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    {
        Painter painter(dc, font);
        RECT client = clientRect(hwnd);
        painter.fill(client, button.text.ground);
        bool checked = (state & 0x0003) != 0;
        if (checked) {
            painter.sunkenEdge(client);
        } else {
            painter.raisedEdge(client, false);
        }
        int16_t shift = checked || (state & kButtonPushed) ? 1 : 0;
        int16_t pictureTop = int16_t(2 + shift);
        int16_t height =
            drawPicture(dc, pictureOf(hwnd, button), pictureIndex(hwnd, state), pictureTop, client.right);
        RECT caption{2, int16_t(pictureTop + height), int16_t(client.right - 2), int16_t(client.bottom - 2)};
        caption = w16::layer::Offset(caption, shift, 0);
        constexpr uint16_t format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        const std::string& text = button.text.caption;
        painter.drawText(text, caption, format, IsWindowEnabled(hwnd) ? kBlack : kShadow);
        if (state & kButtonFocused) {
            RECT focus = focusRectAround(painter, text, caption, format);
            DrawFocusRect(dc, &focus);
        }
    }
    EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT optionButtonProc(HWND hwnd, uint16_t message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE || message == WM_CREATE) forceButtonType(hwnd, BS_RADIOBUTTON);
    if (message == WM_PAINT) {
        paintOption(hwnd);
        return 0;
    }
    if (message == WM_NCDESTROY) forget(hwnd);
    LRESULT result = baseProcedure(kOptionButtonClass)(hwnd, message, wParam, lParam);
    if (message == WM_CREATE || message == WM_SETTEXT) readText(hwnd);
    return result;
}

}  // namespace kit
