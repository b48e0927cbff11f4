// layer_link.cpp - the web display over the window layer of libw16.
#include "display/web/layer_link.h"

#include <cstring>

namespace w16web {

namespace {

// Forwards the display's requests to the window layer's own functions and keeps no state, so one
// shared object serves every caller. Setting the clipboard is the one request that takes several
// steps, and they must run in order between opening and closing it.
class WindowLayer final : public LayerLink {
public:
    void snapshot(w16::Screen& out) override { w16::TakeSnapshot(out); }
    w16::FontFace fontFace(uint16_t fontIndex) override { return w16::FontFaceOf(fontIndex); }
    std::span<const uint8_t> fontFile(bool bold) override { return w16::FontFile(bold); }
    bool bitmapPixels(uint16_t bitmap, w16::BitmapPixels& out) override { return w16::BitmapPixelsOf(bitmap, out); }
    void input(const W16INPUTEVENT& event) override { W16INPUT(&event); }
    void setClipboardText(const std::string& text) override {
        if (!OpenClipboard(0)) return;
        EmptyClipboard();
        const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<uint32_t>(text.size() + 1));
        if (void* bytes = block ? GlobalLock(block) : nullptr) {
            std::memcpy(bytes, text.c_str(), text.size() + 1);
            GlobalUnlock(block);
            // Once this succeeds the clipboard owns the block, so it is not freed here. Only a
            // block that could not be locked is freed.
            SetClipboardData(CF_TEXT, block);
        } else if (block) {
            GlobalFree(block);
        }
        CloseClipboard();
    }
};

}  // namespace

LayerLink& LayerLink::real() {
    static WindowLayer layer;
    return layer;
}

}  // namespace w16web
