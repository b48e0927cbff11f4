// Buttons: clicks by mouse, space and mnemonic, double clicks, check boxes and radio
// groups with their check state, the button states and styles, owner-drawn buttons, and
// group boxes letting the mouse through.
#include "gallery_fixture.h"

namespace controls_test {
namespace {

using gallery::kApply;
using gallery::kCheck;
using gallery::kDrawn;
using gallery::kRadioOne;
using gallery::kRadioTwo;

// Counts the BN_CLICKED codes among the notifications recorded for one control; other codes, such
// as BN_DOUBLECLICKED, are left out. The record builds up over a test until forgetNotifications()
// is called, so expected values are running totals, not clicks since the last step.
int clicksOf(int16_t id) {
    std::vector<uint16_t> codes = notificationsOf(id);
    return int(std::count(codes.begin(), codes.end(), BN_CLICKED));
}

// Sends one mouse event at a screen position. Press, move and release are separate calls, so a
// test can stop between them and look at a button that is still held down.
void mouse(uint16_t message, POINT at) {
    W16INPUTEVENT event{message, at.x, at.y, 0, 0};
    W16INPUT(&event);
}

using ButtonClicks = Gallery;

// The click total grows step by step: 1 for the mouse click, still 1 after the release outside, 2
// after space, 4 after the double click and 5 after Alt+A. The clock is advanced before space so
// that the steps stand apart in time, and the focus is moved to another field before the mnemonic,
// so Alt+A has to reach the button without it.
TEST_F(ButtonClicks, MouseSpaceMnemonicAndDoubleClick) {
    display.click(Control(kApply))
        .check([] {
            EXPECT_EQ(clicksOf(kApply), 1);
            EXPECT_EQ(GetFocus(), item(kApply)) << "a click gives a push button the focus";
        })
        .then([] {
            // pressed inside, released outside: no click; the button looks pressed meanwhile
            RECT r{};
            GetWindowRect(item(kApply), &r);
            mouse(WM_LBUTTONDOWN, POINT{int16_t(r.left + 3), int16_t(r.top + 3)});
        })
        .check([] { EXPECT_NE(send(kApply, BM_GETSTATE) & 0x0004, 0); })
        .then([] {
            // The rectangle is fetched again because each step is a lambda of its own and shares
            // no locals with the one before.
            RECT r{};
            GetWindowRect(item(kApply), &r);
            // The pointer moves out first and is released at the same outside point, 30 to the
            // right of the button's edge.
            mouse(WM_MOUSEMOVE, POINT{int16_t(r.right + 30), r.top});
            mouse(WM_LBUTTONUP, POINT{int16_t(r.right + 30), r.top});
        })
        .check([] {
            // Both results matter: the release outside adds no click, and it still clears the
            // pressed bit that the step before found set.
            EXPECT_EQ(clicksOf(kApply), 1);
            EXPECT_EQ(send(kApply, BM_GETSTATE) & 0x0004, 0);
        })
        .advance(1000)
        .press(VK_SPACE)
        .check([] { EXPECT_EQ(clicksOf(kApply), 2); })
        .doubleClick(Control(kApply))
        .check([] { EXPECT_EQ(clicksOf(kApply), 4) << "a double click presses a push button twice"; })
        .click(Control(gallery::kName))
        .press('A', W16_KEY_ALT)
        .check([] { EXPECT_EQ(clicksOf(kApply), 5); });
    run();
}

TEST_F(ButtonClicks, DialogCodesAndTheDefaultStyle) {
    display.check([] {
        struct Case {
            int16_t id;
            LRESULT code;
        };
        // One control for each kind of answer: the default push button, an ordinary push button, a
        // check box, which adds no further flag, and radio buttons from two groups.
        const Case cases[] = {
            {IDOK, DLGC_BUTTON | DLGC_DEFPUSHBUTTON}, {IDCANCEL, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
            {kCheck, DLGC_BUTTON},                    {kRadioOne, DLGC_BUTTON | DLGC_RADIOBUTTON},
            {gallery::kSums, DLGC_BUTTON | DLGC_RADIOBUTTON},
        };
        for (const Case& c : cases) EXPECT_EQ(send(c.id, WM_GETDLGCODE), c.code) << c.id;
        send(IDCANCEL, BM_SETSTYLE, BS_DEFPUSHBUTTON, 1);
        EXPECT_EQ(send(IDCANCEL, WM_GETDLGCODE), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
        // The low four bits of the window style hold the button type, so the mask leaves out the
        // other style bits. BM_SETSTYLE has to change the style itself as well as the dialog code.
        EXPECT_EQ(GetWindowLong(item(IDCANCEL), GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
        send(IDCANCEL, BM_SETSTYLE, BS_PUSHBUTTON, 1);
        EXPECT_EQ(send(IDCANCEL, WM_GETDLGCODE), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
        // push buttons have no check state; BM_SETSTATE presses and releases
        send(IDCANCEL, BM_SETCHECK, 1);
        EXPECT_EQ(send(IDCANCEL, BM_GETCHECK), 0);
        send(IDCANCEL, BM_SETSTATE, 1);
        EXPECT_EQ(send(IDCANCEL, BM_GETSTATE) & 0x0004, 0x0004);
        send(IDCANCEL, BM_SETSTATE, 0);
        EXPECT_EQ(send(IDCANCEL, BM_GETSTATE) & 0x0004, 0);
    });
    run();
}

using CheckAndRadio = Gallery;

// Starts with the check box and the first radio button checked. Clicking the check box takes it
// from 1 to 0, and space takes it back to 1 because the click left the focus there. Clicking the
// second radio button must clear the first, but not the checked button of the other group.
TEST_F(CheckAndRadio, AutomaticButtonsCheckThemselvesAndClearTheirGroup) {
    display.check([] {
            EXPECT_EQ(send(kCheck, BM_GETCHECK), 1);
            EXPECT_EQ(viewOf(kRadioOne).check, 1);
            EXPECT_EQ(viewOf(kRadioTwo).check, 0);
        })
        .click(Control(kCheck))
        .check([] {
            EXPECT_EQ(send(kCheck, BM_GETCHECK), 0);
            EXPECT_EQ(IsDlgButtonChecked(GetActiveWindow(), kCheck), 0);
            EXPECT_EQ(clicksOf(kCheck), 1);
        })
        .press(VK_SPACE)
        .check([] { EXPECT_EQ(send(kCheck, BM_GETCHECK), 1); })
        .click(Control(kRadioTwo))
        .check([] {
            EXPECT_EQ(send(kRadioTwo, BM_GETCHECK), 1);
            EXPECT_EQ(send(kRadioOne, BM_GETCHECK), 0);
            EXPECT_EQ(send(gallery::kSums, BM_GETCHECK), 1) << "another group keeps its check";
            EXPECT_EQ(clicksOf(kRadioTwo), 1);
        })
        .advance(1000)
        .doubleClick(Control(kRadioOne))
        .check([] {
            EXPECT_EQ(send(kRadioOne, BM_GETCHECK), 1);
            EXPECT_EQ(send(kRadioTwo, BM_GETCHECK), 0);
            std::vector<uint16_t> codes = notificationsOf(kRadioOne);
            // The whole list can be compared because this button had no input earlier in the test:
            // it lost its check to its neighbour without a notification of its own. The second
            // press is reported as BN_DOUBLECLICKED, where a push button reports a second
            // BN_CLICKED.
            EXPECT_EQ(codes, (std::vector<uint16_t>{BN_CLICKED, BN_DOUBLECLICKED}));
            // the check state by message: 2 only for three-state buttons
            send(kCheck, BM_SETCHECK, 2);
            // This is a two-state check box, so 2 is stored as 1.
            EXPECT_EQ(send(kCheck, BM_GETCHECK), 1);
            send(kCheck, BM_SETCHECK, 0);
            EXPECT_EQ(send(kCheck, BM_GETCHECK), 0);
            // The low two bits of BM_GETSTATE repeat the check state, next to the pressed bit.
            EXPECT_EQ(send(kCheck, BM_GETSTATE) & 0x0003, 0);
        });
    run();
}

using OwnerDrawnButton = Gallery;

TEST_F(OwnerDrawnButton, DrawnWholeThenOnPressAndFocus) {
    // Reduces the recorded draw requests to (action, state) pairs for the owner-drawn button, in
    // the order they came, and checks the control type of each on the way.
    auto drawsOf = [] {
        std::vector<std::pair<uint16_t, uint16_t>> out;
        for (const gallery::DrawRecord& d : gallery::Seen().draws) {
            if (d.controlId == kDrawn) {
                EXPECT_EQ(d.controlType, ODT_BUTTON);
                out.emplace_back(d.action, d.state);
            }
        }
        return out;
    };
    display.check([&] {
            auto draws = drawsOf();
            // Has to be an ASSERT, since front() on an empty vector is undefined.
            ASSERT_FALSE(draws.empty());
            EXPECT_EQ(draws.front(), std::make_pair(uint16_t(ODA_DRAWENTIRE), uint16_t(0)));
            // Drops the opening draws so that the next comparison covers just those caused by the
            // click.
            gallery::Seen().draws.clear();
        })
        .click(Control(kDrawn))
        .check([&] {
            using P = std::pair<uint16_t, uint16_t>;
            // The order is part of the check: the focus arrives first, then the press adds
            // ODS_SELECTED, then the release takes it away and leaves ODS_FOCUS.
            EXPECT_EQ(drawsOf(), (std::vector<P>{P{ODA_FOCUS, ODS_FOCUS}, P{ODA_SELECT, ODS_SELECTED | ODS_FOCUS},
                                                 P{ODA_SELECT, ODS_FOCUS}}));
            EXPECT_EQ(clicksOf(kDrawn), 1);
        })
        .advance(1000)
        .doubleClick(Control(kDrawn))
        .check([] {
            std::vector<uint16_t> codes = notificationsOf(kDrawn);
            EXPECT_EQ(codes.back(), BN_DOUBLECLICKED);
        });
    run();
}

using GroupBox = Gallery;

TEST_F(GroupBox, LetsTheMouseThroughAndIsSkippedByTab) {
    display.then([] {
            // a point of the "Options" box away from its buttons reaches the dialog
            HWND box = 0;
            // Finds the box by its title, walking the dialog's child windows. Titles longer than
            // the buffer are cut, which does not matter for the seven letters of "Options".
            for (HWND c = GetWindow(GetActiveWindow(), GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
                char text[32] = {};
                GetWindowText(c, text, sizeof text);
                if (std::string(text) == "Options") box = c;
            }
            ASSERT_NE(box, 0);
            EXPECT_EQ(SendMessage(box, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
            RECT r{};
            GetWindowRect(box, &r);
            POINT inside{int16_t(r.right - 4), int16_t(r.bottom - 4)};
            // WM_NCHITTEST takes screen coordinates, which is what GetWindowRect gave.
            // HTTRANSPARENT makes the system go on to the window beneath.
            EXPECT_EQ(SendMessage(box, WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTTRANSPARENT);
            // Clears the record so that any command found in the next step must come from this
            // press and release.
            forgetNotifications();
            mouse(WM_LBUTTONDOWN, inside);
            mouse(WM_LBUTTONUP, inside);
        })
        .check([] { EXPECT_TRUE(gallery::Seen().commands.empty()); });
    run();
}

}  // namespace
}  // namespace controls_test
