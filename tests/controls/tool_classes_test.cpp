// The tools library's classes: superclasses of the standard controls, the option button's
// "caption|bitmap|colour" text and its pictures by state, and the dialog class's help key.
#include <cstring>

#include "gallery_fixture.h"

namespace controls_test {
namespace {

using gallery::kSpan;
using gallery::kSums;

// A plain TEST without the gallery: the classes have to be registered without a dialog being
// opened here, and are looked up with no module given.
TEST(ToolClasses, AreGlobalSuperclassesOfTheStandardControls) {
    const char* const names[] = {"KXEdit21",   "KXListBox21",  "KXCommandButton21", "KXOptionButton21",
                                 "KXStatic21", "KXGroupBox21", "BorDlgKXDialog21"};
    for (const char* name : names) {
        WNDCLASS wc{};
        ASSERT_NE(GetClassInfo(0, name, &wc), 0) << name;
        EXPECT_NE(wc.style & CS_GLOBALCLASS, 0) << name;
        EXPECT_NE(wc.lpfnWndProc, nullptr) << name;
    }
    WNDCLASS dialog{};
    GetClassInfo(0, "BorDlgKXDialog21", &dialog);
    // The dialog manager keeps its own data in these extra bytes, so a class used for dialogs has
    // to reserve them.
    EXPECT_EQ(dialog.cbWndExtra, DLGWINDOWEXTRA);
}

using ToolControls = Gallery;

TEST_F(ToolControls, BehaveAsTheirBaseClasses) {
    display.check([] {
        struct Case {
            int16_t id;
            const char* base;
        };
        const Case cases[] = {{gallery::kToolEdit, "EDIT"}, {gallery::kToolList, "LISTBOX"},
                              {gallery::kApply, "BUTTON"},  {kSums, "BUTTON"}};
        for (const Case& c : cases) EXPECT_EQ(viewOf(c.id).baseClass, c.base) << c.id;
        EXPECT_EQ(send(gallery::kToolList, LB_GETCOUNT), 4);
        EXPECT_EQ(entryOf(gallery::kToolList, 1), "count");
        EXPECT_EQ(textOf(gallery::kToolEdit), "KXEdit21");
        // the template gives the option buttons no kind and the group box none: they are made
        // a radio button and a group box
        EXPECT_EQ(GetWindowLong(item(kSums), GWL_STYLE) & 0x0F, BS_RADIOBUTTON);
        for (const w16::WindowView& view : test_support::Snapshot().windows) {
            if (view.className == "KXGroupBox21") {
                // The low four bits of a button's style hold its kind.
                EXPECT_EQ(view.style & 0x0F, uint32_t(BS_GROUPBOX));
                EXPECT_EQ(SendMessage(view.hwnd, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
            }
        }
    });
    run();
}

// The picture of an option button's display list (its source row in the bitmap), -1 for none.
int pictureRowOf(int16_t id) {
    // The first bitmap operation decides. The pictures lie one below the other, 11 rows each, so
    // numbers 0 to 3 start at rows 0, 11, 22 and 33.
    for (const w16::DrawOp& op : drawingOf(id)) {
        if (op.kind == w16::DrawKind::Bitmap) return op.sourceY;
    }
    return -1;
}
bool filledWith(int16_t id, COLORREF colour) {
    for (const w16::DrawOp& op : drawingOf(id)) {
        // Fills of 20 pixels or less are passed over, so a narrow edge in the same colour does not
        // count as the ground.
        if (op.kind == w16::DrawKind::Fill && op.colour == colour && op.rect.right - op.rect.left > 20) return true;
    }
    return false;
}

using OptionButtons = Gallery;

TEST_F(OptionButtons, ShowThePictureOfTheirStateOnTheirGround) {
    display
        .check([] {
            EXPECT_EQ(pictureRowOf(kSums), 11) << "checked: the second picture";
            EXPECT_EQ(pictureRowOf(kSpan), 0) << "not checked: the first";
            EXPECT_TRUE(filledWith(kSums, RGB(192, 192, 192)));
            // the caption under the picture
            w16::WindowView view = viewOf(kSums);
            int pictureBottom = -1, captionTop = -1;
            for (const w16::DrawOp& op : view.displayList) {
                if (op.kind == w16::DrawKind::Bitmap) pictureBottom = op.rect.bottom;
                if (op.kind == w16::DrawKind::Text && op.text == "Sums") captionTop = op.y;
            }
            EXPECT_GE(captionTop, pictureBottom);
            // Both positions start at -1, which would satisfy the check above; a picture bottom
            // above 0 makes both the picture and the caption necessary.
            EXPECT_GT(pictureBottom, 0);
            EXPECT_EQ(view.check, 1);

            // An UpdateWindow has to follow the change of state, since the check reads what was
            // last painted.
            send(kSpan, BM_SETSTATE, 1);
            UpdateWindow(item(kSpan));
            EXPECT_EQ(pictureRowOf(kSpan), 22) << "pressed: the third";
            // The pressed state is taken back before disabling, so that row 33 comes from the
            // disabled state alone.
            send(kSpan, BM_SETSTATE, 0);
            EnableWindow(item(kSpan), FALSE);
            UpdateWindow(item(kSpan));
            EXPECT_EQ(pictureRowOf(kSpan), 33) << "disabled: the fourth";
            // The cases below expect row 0, and the later click needs a button that takes input.
            EnableWindow(item(kSpan), TRUE);

            struct Case {
                const char* text;
                int row;
                COLORREF ground;
            };
            // The number is a COLORREF with red in its lowest byte, so 0x000000ff gives RGB(255,
            // 0, 0). Without a colour, or with one that is not a number, the ground is RGB(192,
            // 192, 192); an unknown bitmap drops the picture and keeps the colour.
            const Case cases[] = {
                {"Red|span|0x000000ff", 0, RGB(255, 0, 0)},
                {"Bare", -1, RGB(192, 192, 192)},
                {"Missing|nosuchbitmap|0x00ffffff", -1, RGB(255, 255, 255)},
                {"Bad colour|span|grey", 0, RGB(192, 192, 192)},
            };
            // Each text replaces all three parts: "Bare" follows the red case and must keep
            // neither its picture nor its ground.
            for (const Case& c : cases) {
                SetWindowText(item(kSpan), c.text);
                UpdateWindow(item(kSpan));
                EXPECT_EQ(pictureRowOf(kSpan), c.row) << c.text;
                EXPECT_TRUE(filledWith(kSpan, c.ground)) << c.text;
            }
            forgetNotifications();
        })
        .click(Control(kSpan))
        .check([] {
            EXPECT_EQ(notificationsOf(kSpan), (std::vector<uint16_t>{BN_CLICKED}));
            EXPECT_EQ(send(kSpan, BM_GETCHECK), 0) << "the dialog sets the check";
            EXPECT_EQ(GetFocus(), item(kSpan));
        });
    run();
}

using HelpKey = Gallery;

TEST_F(HelpKey, F1AnywhereAsksTheDialogWithTheFocusWindowAndAHelpRoutine) {
    const int16_t focused[] = {gallery::kName, gallery::kItems, gallery::kApply};
    for (int16_t id : focused) {
        // The click moves the focus to the control before the key arrives. `id` is copied, since
        // the step runs after the loop has ended.
        display.click(Control(id)).press(VK_F1).check([id] {
            ASSERT_FALSE(gallery::Seen().helps.empty());
            EXPECT_EQ(gallery::Seen().helps.back().focus, item(id));
            EXPECT_NE(gallery::Seen().helps.back().routine, nullptr);
        });
    }
    display.check([] {
        EXPECT_EQ(gallery::Seen().helps.size(), 3u);
        W16HELPROC routine = gallery::Seen().helps.back().routine;
        // The second argument depends on the command: a pointer to the keyword for HELP_KEY, a
        // plain number for HELP_CONTEXT.
        routine(HELP_KEY, reinterpret_cast<uintptr_t>("Error messages"));
        routine(HELP_CONTEXT, 401);
    });
    run();
    // `display` belongs to the fixture, so its record of the requests outlives the dialog.
    const auto& requests = display.helpRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].file, "");
    EXPECT_EQ(requests[0].command, HELP_KEY);
    EXPECT_EQ(requests[0].keyword, "Error messages");
    EXPECT_EQ(requests[1].command, HELP_CONTEXT);
    EXPECT_EQ(requests[1].data, 401u);
    EXPECT_NE(requests[0].hwnd, 0);
}

}  // namespace
}  // namespace controls_test
