// frames_test.cpp - windows as the page reads them, fonts and bitmaps sent once per page,
// the texts' code page, and which input batches are malformed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "display/web/frames.h"
#include "display/web/input_batch.h"
#include "display/web/text_coding.h"
#include "fake_layer.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Checks the web display's conversions without a server: windows into JSON and frames, text
// between code page 1252 and UTF-8, and posted JSON into input events. The frames test takes its
// screen, font and bitmap from FakeLayer, and the other two call the functions on literal strings.
TEST(Frames, AWindowCarriesItsIdentityStateAndDisplayList) {
    FakeLayer layer;
    w16::WindowView& list = layer.add(4, 1, 106, "KXListBox21", {5, 6, 105, 86});
    list.baseClass = "LISTBOX";
    list.style = WS_VSCROLL;
    list.focus = true;
    list.entryCount = 3;
    list.topIndex = 1;
    list.currentIndex = 2;
    list.entries = {{1, "Price", false, {6, 7, 90, 20}}, {2, "Caf\xe9", true, {6, 20, 90, 33}}};
    list.scrollMax = 2;
    list.scrollPos = 1;
    w16::DrawOp text;
    text.kind = w16::DrawKind::Text;
    text.clip = {0, 0, 100, 80};
    text.x = 2;
    text.y = 3;
    text.font = 1;
    // Two bytes in the layer's code page become four in UTF-8, as the euro sign takes three; the
    // expected offsets still come through unchanged.
    text.text = "\x80x";
    text.offsets = {0, 8, 14};
    w16::DrawOp bitmap;
    bitmap.kind = w16::DrawKind::Bitmap;
    bitmap.rect = {1, 2, 3, 3};
    bitmap.bitmap = 7;
    list.displayList = {text, bitmap};

    const std::string json = w16web::EncodeWindow(list);
    for (const char* part : {R"("h":4)", R"("id":106)", R"("cls":"KXListBox21")", R"("base":"LISTBOX")",
                             R"("focus":true)", R"("scroll":[0,2,1])",
                             R"("list":{"count":3,"current":2,"entries":[[1,"Price",false,[6,7,90,20]],[2,"Café",true,[6,20,90,33]]],"top":1})",
                             R"([2,[0,0,100,80],2,3,1,0,null,"€x",[0,8,14]])", R"([3,[1,2,3,3],[0,0,0,0],7,0,0])"})
        EXPECT_THAT(json, HasSubstr(part));
    // A member that does not apply to this window is left out.
    EXPECT_THAT(json, Not(HasSubstr("\"sel\"")));
    EXPECT_THAT(json, Not(HasSubstr("\"caret\"")));

    w16web::Frames frames;
    frames.update(layer.screen, layer);
    // Keeps what one page has been sent, so asking again with the same view gives an empty frame.
    w16web::PageView page;
    const std::string first = frames.frameFor(page);
    EXPECT_THAT(first, HasSubstr(R"("fonts":{"1":{"ascent":10,"bold":true,"descent":3,"italic":false,"size":13,"underline":false}})"));
    // The pixels are the bytes FF 00 00 FF and 00 00 FF FF. In base64, FF 00 00 gives /wAA twice
    // and the last FF FF gives //8=.
    EXPECT_THAT(first, HasSubstr(R"("bitmaps":[{"height":1,"id":7,"rgba":"/wAA/wAA//8=","width":2}])"));
    EXPECT_EQ(frames.frameFor(page), "");  // nothing new
    frames.update(layer.screen, layer);
    EXPECT_EQ(frames.frameFor(page), "");  // the same serials: nothing to send again
}

TEST(TextCoding, TheLayersCodePageAndUtf8) {
    // 0x81 has no character in code page 1252 and comes out as U+0081, so no byte is lost.
    EXPECT_EQ(w16web::Utf8FromCp1252("a\x80\x81\x9f\xa0\xe9\xff"), "a€\xc2\x81Ÿ\xc2\xa0éÿ");
    // The emoji has no byte in code page 1252 and is dropped, while the text around it stays.
    EXPECT_EQ(w16web::Cp1252FromUtf8("a€Ÿé😀ÿ"), "a\x80\x9f\xe9\xff");
    EXPECT_EQ(w16web::Cp1252FromUtf8("\xff\xc3"), "");  // stray bytes are no characters
    EXPECT_EQ(*w16web::Cp1252FromCodePoint(0x20AC), 0x80);
    // U+03B1 is the Greek alpha, which the code page lacks.
    EXPECT_FALSE(w16web::Cp1252FromCodePoint(0x3B1));
}

TEST(InputBatch, OnlyWellFormedInputIsTaken) {
    const auto batch = w16web::ReadInputBatch(
        R"({"page":"k","events":[[522,10,20,-120,8],[258,0,0,65,4]],"clipboard":"x"})");
    ASSERT_TRUE(batch);
    ASSERT_EQ(batch->events.size(), 2u);
    EXPECT_EQ(batch->events[0].message, WM_MOUSEWHEEL);
    // The key is unsigned, so a wheel turn of -120 is held as 65416 and needs the cast to read
    // back as negative.
    EXPECT_EQ(static_cast<int16_t>(batch->events[0].key), -120);
    EXPECT_EQ(*batch->clipboard, "x");

    const std::string tooMany = R"({"page":"k","events":[)" + [] {
        std::string events;
        // The <= makes one event more than the limit, so the count alone is what gets the batch
        // refused.
        for (std::size_t i = 0; i <= w16web::kMaxEventsPerBatch; ++i) events += (i ? "," : "") + std::string("[512,0,0,0,0]");
        return events;
    }() + "]}";
    // The bodies go from no JSON object at all to single slips: four numbers in an event instead
    // of five, a string for a number, 65536 where 65535 is the highest 16-bit value, and message
    // 1, which is not input.
    for (const std::string& body : std::vector<std::string>{
             "", "[]", "{}", R"({"page":1})", R"({"page":"k","events":[[512,0,0,0]]})",
             R"({"page":"k","events":[[512,0,0,0,"1"]]})", R"({"page":"k","events":[[512,0,0,0,65536]]})",
             R"({"page":"k","events":[[1,0,0,0,0]]})", R"({"page":"k","close":1})",
             R"({"page":"k","clipboard":5})", R"({"page":"k","other":1})", tooMany})
        EXPECT_FALSE(w16web::ReadInputBatch(body)) << body;
}

}  // namespace
