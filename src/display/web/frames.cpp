// frames.cpp - windows encoded for the page, and frames as differences.
#include "display/web/frames.h"

#include <nlohmann/json.hpp>

#include "display/web/text_coding.h"

namespace w16web {

namespace {

using nlohmann::json;

// Caches each visible window, font and bitmap as finished JSON text and assembles from these texts
// what a given page lacks. update takes a snapshot and encodes a window again only where its
// serial differs, collecting the fonts and bitmaps that its drawing operations name; frameFor
// compares the cached serials with those in the PageView. Nothing here locks, so calls that change
// a Frames must not overlap with frameFor.
json rectJson(const RECT& r) { return json::array({r.left, r.top, r.right, r.bottom}); }

// A drawing operation as a short array; the first element is its kind (page/draw.js).
json opJson(const w16::DrawOp& op) {
    switch (op.kind) {
        case w16::DrawKind::Fill:
        case w16::DrawKind::Frame:
            return json::array({static_cast<int>(op.kind), rectJson(op.rect), rectJson(op.clip), op.colour});
        case w16::DrawKind::Text:
            // dump throws on a string that is not UTF-8, so the code page 1252 text is converted
            // first. A null background stands for text that is not opaque.
            return json::array({static_cast<int>(op.kind), rectJson(op.clip), op.x, op.y, op.font, op.colour,
                                op.opaque ? json(op.background) : json(nullptr), Utf8FromCp1252(op.text),
                                op.offsets});
        case w16::DrawKind::Bitmap:
            return json::array({static_cast<int>(op.kind), rectJson(op.rect), rectJson(op.clip), op.bitmap,
                                op.sourceX, op.sourceY});
        case w16::DrawKind::Invert:
        case w16::DrawKind::FocusRect:
            return json::array({static_cast<int>(op.kind), rectJson(op.rect), rectJson(op.clip)});
    }
    return json::array();
}

std::string base64(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes make one 24-bit number, cut into four 6-bit digits; absent bytes count as
        // zero and their digits become '='. The single byte 0xFF gives n = 0xFF0000, digits 63 and
        // 48, and so "/w==".
        const uint32_t n = (uint32_t{bytes[i]} << 16) | (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

std::string encodeBitmap(uint16_t id, const w16::BitmapPixels& pixels) {
    std::vector<uint8_t> rgba;
    rgba.reserve(pixels.pixels.size() * 4);
    for (const COLORREF colour : pixels.pixels) {
        // A COLORREF holds red in its low byte, then green and blue: 0x00FF8000 becomes 0, 128,
        // 255. Alpha is fixed at 255, so each pixel is opaque.
        rgba.push_back(static_cast<uint8_t>(colour));
        rgba.push_back(static_cast<uint8_t>(colour >> 8));
        rgba.push_back(static_cast<uint8_t>(colour >> 16));
        rgba.push_back(255);
    }
    return json({{"id", id}, {"width", pixels.width}, {"height", pixels.height}, {"rgba", base64(rgba)}}).dump();
}

std::string encodeFont(const w16::FontFace& face) {
    return json({{"size", face.pixelSize}, {"bold", face.bold}, {"italic", face.italic}, {"underline", face.underline},
                 {"ascent", face.ascent}, {"descent", face.descent}})
        .dump();
}

}  // namespace

std::string EncodeWindow(const w16::WindowView& view) {
    json window = {{"h", view.hwnd},       {"p", view.parent},         {"o", view.owner},
                   {"id", view.id},        {"cls", view.className},    {"base", view.baseClass},
                   {"text", Utf8FromCp1252(view.text)}, {"style", view.style}, {"r", rectJson(view.rect)},
                   {"c", rectJson(view.client)}, {"en", view.enabled}, {"reach", view.reachable},
                   {"focus", view.focus},  {"active", view.active},    {"modal", view.modal}};
    // A negative selectionStart, check or entryCount means that the window has no such state, and
    // the member is left out. Zero is a real value: an empty list is still sent, with count 0.
    if (view.selectionStart >= 0) window["sel"] = json::array({view.selectionStart, view.selectionEnd});
    if (view.check >= 0) window["check"] = view.check;
    if (view.entryCount >= 0) {
        json entries = json::array();
        for (const w16::ListEntryView& entry : view.entries)
            entries.push_back(json::array({entry.index, Utf8FromCp1252(entry.text), entry.selected, rectJson(entry.rect)}));
        window["list"] = {{"count", view.entryCount}, {"top", view.topIndex}, {"current", view.currentIndex},
                          {"entries", std::move(entries)}};
    }
    if (view.caretShown) window["caret"] = rectJson(view.caret);
    if (view.style & WS_VSCROLL) window["scroll"] = json::array({view.scrollMin, view.scrollMax, view.scrollPos});
    json ops = json::array();
    for (const w16::DrawOp& op : view.displayList) ops.push_back(opJson(op));
    window["ops"] = std::move(ops);
    return window.dump();
}

void Frames::noteResources(const w16::WindowView& view, LayerLink& layer) {
    for (const w16::DrawOp& op : view.displayList) {
        if (op.kind == w16::DrawKind::Text && !fonts_.count(op.font)) fonts_[op.font] = encodeFont(layer.fontFace(op.font));
        if (op.kind != w16::DrawKind::Bitmap) continue;
        w16::BitmapPixels pixels;
        // A bitmap whose pixels cannot be had is passed over; it is tried again when a window that
        // draws it is next encoded.
        if (!layer.bitmapPixels(op.bitmap, pixels)) continue;
        EncodedBitmap& known = bitmaps_[op.bitmap];
        // The lookup above makes a blank entry with serial 0 for a new id. The empty text marks it
        // as new, so a bitmap whose own serial is 0 is still encoded.
        if (known.json.empty() || known.serial != pixels.serial) known = {pixels.serial, encodeBitmap(op.bitmap, pixels)};
    }
}

void Frames::update(const w16::Screen& screen, LayerLink& layer) {
    width_ = screen.width;
    height_ = screen.height;
    std::map<HWND, Encoded> windows;
    order_.clear();
    for (const w16::WindowView& view : screen.windows) {
        // A hidden window enters neither the map nor the order, so frameFor reports it gone and
        // forgets its serial. Shown again, it is then sent in full even if its serial did not
        // move.
        if (!view.visible) continue;
        order_.push_back(view.hwnd);
        auto known = windows_.find(view.hwnd);
        if (known != windows_.end() && known->second.serial == view.paintSerial) {
            // Moving the text empties the old entry, which nothing reads again because windows_ is
            // replaced as a whole after the loop. Windows missing from the snapshot drop out with
            // the old map.
            windows[view.hwnd] = std::move(known->second);
            continue;
        }
        noteResources(view, layer);
        windows[view.hwnd] = {view.paintSerial, EncodeWindow(view)};
    }
    windows_ = std::move(windows);
}

void Frames::setHelp(std::string topicJson) {
    help_ = std::move(topicJson);
    ++helpVersion_;
}

// Each part is recorded in page as it is added, before anything is delivered. The returned text
// must therefore reach that page; if it is lost, only a fresh PageView brings those parts again.
std::string Frames::frameFor(PageView& page) const {
    std::string frame = "{";
    auto member = [&frame](const char* name, const std::string& value) {
        if (frame.size() > 1) frame += ',';
        frame += '"';
        frame += name;
        frame += "\":";
        frame += value;
    };
    if (!page.screenSent) {
        member("screen", "[" + std::to_string(width_) + "," + std::to_string(height_) + "]");
        page.screenSent = true;
    }
    std::string windows, gone;
    for (const HWND hwnd : order_) {
        const Encoded& encoded = windows_.at(hwnd);
        auto sent = page.windows.find(hwnd);
        if (sent != page.windows.end() && sent->second == encoded.serial) continue;
        windows += (windows.empty() ? "" : ",") + encoded.json;
        page.windows[hwnd] = encoded.serial;
    }
    // Only handles that the page was sent are walked, so a window that opened and closed between
    // two of its frames is not mentioned.
    for (auto sent = page.windows.begin(); sent != page.windows.end();) {
        if (windows_.count(sent->first)) {
            ++sent;
            continue;
        }
        gone += (gone.empty() ? "" : ",") + std::to_string(sent->first);
        sent = page.windows.erase(sent);
    }
    if (page.order != order_) {
        std::string order;
        for (const HWND hwnd : order_) order += (order.empty() ? "" : ",") + std::to_string(hwnd);
        member("order", "[" + order + "]");
        page.order = order_;
    }
    std::string fonts;
    for (const auto& [index, encoded] : fonts_) {
        if (!page.fonts.insert(index).second) continue;
        fonts += (fonts.empty() ? "\"" : ",\"") + std::to_string(index) + "\":" + encoded;
    }
    if (!fonts.empty()) member("fonts", "{" + fonts + "}");
    std::string bitmaps;
    for (const auto& [id, encoded] : bitmaps_) {
        auto sent = page.bitmaps.find(id);
        if (sent != page.bitmaps.end() && sent->second == encoded.serial) continue;
        bitmaps += (bitmaps.empty() ? "" : ",") + encoded.json;
        page.bitmaps[id] = encoded.serial;
    }
    if (!bitmaps.empty()) member("bitmaps", "[" + bitmaps + "]");
    if (!windows.empty()) member("windows", "[" + windows + "]");
    if (!gone.empty()) member("gone", "[" + gone + "]");
    // Both versions start at 0, so a page gets no help member until setHelp has run once.
    if (page.helpVersion != helpVersion_) {
        member("help", help_);
        page.helpVersion = helpVersion_;
    }
    // A lone opening brace means that no member was added, and the caller gets an empty string
    // instead of "{}".
    return frame.size() > 1 ? frame + "}" : std::string();
}

}  // namespace w16web
