// layer_link.h - what the web display takes from the window layer and gives to it.
//
// The display reads the screen (a snapshot of every window, the font faces, bitmap pixels),
// posts the pages' input and puts the browser's clipboard on the layer's, all on the
// layer's thread inside its idle callback. The display runs over the real layer
// (LayerLink::real()); its tests give it a layer of their own.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/windows/screen.h"

namespace w16web {

class LayerLink {
public:
    virtual ~LayerLink() = default;
    virtual void snapshot(w16::Screen& out) = 0;
    virtual w16::FontFace fontFace(uint16_t fontIndex) = 0;
    virtual std::span<const uint8_t> fontFile(bool bold) = 0;
    virtual bool bitmapPixels(uint16_t bitmap, w16::BitmapPixels& out) = 0;
    virtual void input(const W16INPUTEVENT& event) = 0;
    // Puts text (code page 1252) on the layer's clipboard.
    virtual void setClipboardText(const std::string& text) = 0;

    // The window layer itself.
    static LayerLink& real();
};

}  // namespace w16web
