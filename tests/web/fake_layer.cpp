// fake_layer.cpp - the tests' window layer.
#include "fake_layer.h"

// Stands in for the window layer with a screen that tests edit directly, fixed font and bitmap
// data, and a log of the input and clipboard text it receives. snapshot() copies the screen out,
// while the log is kept behind a mutex so that one thread can read it as another writes.
FakeLayer::FakeLayer() : font_{'f', 'o', 'n', 't'} {
    screen.width = 800;
    screen.height = 600;
}

void FakeLayer::snapshot(w16::Screen& out) { out = screen; }

w16::FontFace FakeLayer::fontFace(uint16_t fontIndex) {
    w16::FontFace face;
    face.pixelSize = static_cast<uint8_t>(fontIndex == 1 ? 13 : 11);
    face.bold = fontIndex == 1;
    face.ascent = 10;
    face.descent = 3;
    return face;
}

std::span<const uint8_t> FakeLayer::fontFile(bool) { return font_; }

bool FakeLayer::bitmapPixels(uint16_t bitmap, w16::BitmapPixels& out) {
    // 7 is the one bitmap that exists: a red pixel and a blue one, which the frames test expects
    // in encoded form.
    if (bitmap != 7) return false;
    out.width = 2;
    out.height = 1;
    out.serial = 1;
    out.pixels = {RGB(255, 0, 0), RGB(0, 0, 255)};
    return true;
}

void FakeLayer::input(const W16INPUTEVENT& e) {
    std::lock_guard lock(mutex_);
    actions_.push_back("input " + std::to_string(e.message) + " " + std::to_string(e.x) + " " + std::to_string(e.y) +
                       " " + std::to_string(e.key) + " " + std::to_string(e.keyState));
}

void FakeLayer::setClipboardText(const std::string& text) {
    std::lock_guard lock(mutex_);
    actions_.push_back("clipboard " + text);
}

std::vector<std::string> FakeLayer::actions() const {
    std::lock_guard lock(mutex_);
    return actions_;
}

w16::WindowView& FakeLayer::add(HWND hwnd, HWND parent, uint16_t id, const std::string& className, RECT rect) {
    w16::WindowView view;
    view.hwnd = hwnd;
    view.parent = parent;
    view.id = id;
    view.className = className;
    view.rect = rect;
    view.client = rect;
    view.visible = view.enabled = view.reachable = true;
    view.paintSerial = 1;
    screen.windows.push_back(view);
    // The reference holds until the next add(), which may move the vector's elements.
    return screen.windows.back();
}
