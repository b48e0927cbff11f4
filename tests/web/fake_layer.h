// fake_layer.h - a window layer for the web display's tests: a screen the test sets, and a
// record of everything the display did to it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "display/web/layer_link.h"

class FakeLayer : public w16web::LayerLink {
public:
    FakeLayer();

    void snapshot(w16::Screen& out) override;
    w16::FontFace fontFace(uint16_t fontIndex) override;
    std::span<const uint8_t> fontFile(bool bold) override;
    bool bitmapPixels(uint16_t bitmap, w16::BitmapPixels& out) override;
    void input(const W16INPUTEVENT& event) override;
    void setClipboardText(const std::string& text) override;

    // What the display did, in order: "input 258 0 0 65 0", "clipboard text", ...
    std::vector<std::string> actions() const;

    w16::Screen screen;  // set by the test before the display's idle
    w16::WindowView& add(HWND hwnd, HWND parent, uint16_t id, const std::string& className, RECT rect);

private:
    mutable std::mutex mutex_;
    std::vector<std::string> actions_;
    std::vector<uint8_t> font_;
};
