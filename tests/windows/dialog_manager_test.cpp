// The dialog manager: creation from templates, modal loops (nested, the owner disabled,
// the display going away), the keyboard interface, default-button tracking, modeless
// dialogs inside a modal loop, the message-filter hooks.
#include "dialog_fixture.h"

namespace {

using namespace layer_test;
using test_support::Control;
using test_support::ScriptedDisplay;

// A case queues steps on a ScriptedDisplay and then blocks in run(). The steps are taken from
// inside the modal loop, so a lambda queued here sees the live dialog, while checks after run()
// see what it left behind. A script that runs out takes the display away, which sends Cancel; that
// is why cases without a closing click still return.
class Dialogs : public DialogTest {};

TEST_F(Dialogs, NothingIsCreatedWithoutADisplayATemplateOrAClass) {
    EXPECT_EQ(run(), -1) << "no display";
    EXPECT_EQ(CreateDialogParam(testModule(), "SMALL", 0, testDialogProc, 0), 0);
    EXPECT_TRUE(dialogSeen().empty());
    // From here on a display exists, so the failures below come from the names and the module
    // passed, not from the missing display.
    ScriptedDisplay display;
    for (const char* name : {"NOSUCH", "NOCLASS", "SMALLCLASS", "BADCONTROL"}) EXPECT_EQ(run(name), -1) << name;
    EXPECT_EQ(DialogBoxParam(0, "TESTDLG", 0, testDialogProc, 0), -1) << "the template is the module's";
}

TEST_F(Dialogs, CreationOrderFontsMeasureItemThenInitDialog) {
    ScriptedDisplay display;
    // Starts at a nonzero value, so the 0 expected at the end also proves that the WM_SETFONT
    // branch ran.
    HWND childAtSetFont = 1;
    int16_t measured = 0;
    dialogReaction() = [&](HWND h, uint16_t m, WPARAM w, LPARAM l) -> std::optional<int16_t> {
        if (m == WM_SETFONT) childAtSetFont = GetWindow(h, GW_CHILD);
        // The answer is written through the pointer in lParam. Control 106 keeps it in its window
        // word 0, where the WM_INITDIALOG branch reads the 17 back.
        if (m == WM_MEASUREITEM) reinterpret_cast<MEASUREITEMSTRUCT*>(l)->itemHeight = 17;
        if (m == WM_INITDIALOG) {
            measured = int16_t(GetWindowWord(GetDlgItem(h, 106), 0));
            EXPECT_EQ(l, 0x1234);
            EXPECT_EQ(GetDlgCtrlID(HWND(w)), 100) << "wParam: the first tab stop";
        }
        // No value means not handled: testDialogProc goes on to its own TRUE for WM_INITDIALOG, on
        // which the focus check in the script depends.
        return std::nullopt;
    };
    display.check([] {
        HWND d = GetActiveWindow();
        EXPECT_EQ(GetFocus(), GetDlgItem(d, 100)) << "TRUE from WM_INITDIALOG: the first tab stop";
        HFONT font = HFONT(SendMessage(d, WM_GETFONT, 0, 0));
        EXPECT_NE(font, 0);
        for (HWND c = GetWindow(d, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
            bool gotFont = false;
            for (const Seen& s : seen()) gotFont |= s.hwnd == c && s.message == WM_SETFONT && s.wParam == font;
            EXPECT_TRUE(gotFont) << GetDlgCtrlID(c);
        }
        // 8-point "MS Sans Serif": base units 6 x 13.
        RECT r{0, 0, 4, 8};
        // Dialog units scale by base/4 across and base/8 down, so a 4 x 8 rectangle gives the base
        // units themselves: 4 * 6 / 4 = 6 and 8 * 13 / 8 = 13. By the same rule the edit's 150
        // pixels are 100 units.
        MapDialogRect(d, &r);
        EXPECT_EQ(r.right, 6);
        EXPECT_EQ(r.bottom, 13);
        RECT edit;
        GetWindowRect(GetDlgItem(d, 100), &edit);
        EXPECT_EQ(edit.right - edit.left, 150);
    });
    EXPECT_EQ(run("TESTDLG", 0, 0x1234), IDCANCEL) << "the script ends: Cancel";
    EXPECT_EQ(childAtSetFont, 0) << "WM_SETFONT reaches the dialog before its controls exist";
    EXPECT_EQ(measured, 17) << "WM_MEASUREITEM reached the dialog while the control was created";
    std::vector<uint16_t> order = dialogMessages({WM_SETFONT, WM_MEASUREITEM, WM_INITDIALOG});
    // Comparing the whole filtered list checks the count as well as the order: a second WM_SETFONT
    // or WM_MEASUREITEM would fail here.
    EXPECT_EQ(order, (std::vector<uint16_t>{WM_SETFONT, WM_MEASUREITEM, WM_INITDIALOG}));
}

TEST_F(Dialogs, ATemplateClassBuiltOnTheDialogClassRunsTheDialog) {
    ScriptedDisplay display;
    display.click(Control(12));
    // Id 12 is neither OK nor Cancel, so the default procedure would leave the dialog open; the
    // reaction has to end it itself.
    dialogReaction() = [](HWND h, uint16_t m, WPARAM w, LPARAM) -> std::optional<int16_t> {
        if (m == WM_COMMAND && w == 12) {
            EndDialog(h, 12);
            return TRUE;
        }
        // An optional holding FALSE still counts as handled, so FALSE is what the dialog gets
        // here, unlike the nullopt below, which would turn into TRUE.
        if (m == WM_INITDIALOG) return FALSE;
        return std::nullopt;
    };
    EXPECT_EQ(run("SMALL"), 12);
    bool classSawInit = false;
    // The high bit sets this entry apart: WM_INITDIALOG is 0x0110 and the entry looked for is
    // 0x8110, so a plain WM_INITDIALOG in the list does not satisfy the check.
    for (const Seen& s : seen()) classSawInit |= s.message == (WM_INITDIALOG | 0x8000);
    EXPECT_TRUE(classSawInit);
}

TEST_F(Dialogs, TheOwnerIsDisabledWhileTheDialogRunsAndActiveAfter) {
    ScriptedDisplay display;
    HWND owner = popup("Owner");
    HWND ownerChild = child(owner, 5, RECT{10, 10, 50, 30}, WS_CHILD | WS_VISIBLE, "TestButton");
    SetFocus(ownerChild);
    // The flags make the call ignore the two zero sizes and the insert-after window, so the dialog
    // is moved and nothing else about it changes.
    display.then([] { SetWindowPos(GetActiveWindow(), 0, 400, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER); })
        .check([&] {
               EXPECT_FALSE(IsWindowEnabled(owner));
               // run() is given the child button, yet the dialog belongs to the top-level window
               // around it, and that window is the one disabled.
               EXPECT_EQ(GetParent(GetActiveWindow()), owner);
               auto view = test_support::ViewOf(owner);
               EXPECT_FALSE(view->reachable);
           })
        .click(ownerChild)
        .click(Control(IDOK));
    // The list of beeps keeps growing over time, so the count is taken before the dialog and just
    // the difference is checked.
    size_t beeps = w16::BeepsSoFar().size();
    EXPECT_EQ(run("TESTDLG", ownerChild), IDOK);
    EXPECT_EQ(w16::BeepsSoFar().size(), beeps + 1) << "the click on the disabled owner beeped";
    for (const Seen& s : seen()) EXPECT_FALSE(s.hwnd == ownerChild && s.message == WM_LBUTTONDOWN);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner) << "a plain window takes the focus itself when it is activated";
    DestroyWindow(owner);
}

TEST_F(Dialogs, AMessageBoxInsideADialogNestsAndTheDialogGoesOn) {
    ScriptedDisplay display;
    int16_t answer = 0;
    dialogReaction() = [&](HWND h, uint16_t m, WPARAM w, LPARAM) -> std::optional<int16_t> {
        if (m == WM_COMMAND && w == 105) {
            // MessageBox does not return until it is answered. The steps after the click on 105
            // therefore run in the box's own loop, while the dialog is still inside this
            // WM_COMMAND.
            answer = MessageBox(h, "Save the changes?", "Test", MB_YESNO | MB_ICONQUESTION);
            return TRUE;
        }
        return std::nullopt;
    };
    // The handle does not exist before run(), so the first step fills it in. The later lambdas
    // hold it by reference and read it when their step comes up.
    HWND dialog = 0;
    display.then([&] { dialog = GetActiveWindow(); })
        .click(Control(105))
        .check([&] {
            EXPECT_FALSE(IsWindowEnabled(dialog)) << "the box's owner is disabled";
            EXPECT_NE(GetActiveWindow(), dialog);
        })
        .click(test_support::Target([&] { return GetDlgItem(dialog, IDOK); }, "OK behind the box"))  // refused
        .answer(IDNO)
        .check([&] {
            EXPECT_TRUE(IsWindowEnabled(dialog));
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 105)) << "the dialog's focus comes back";
        })
        .click(Control(IDOK));
    EXPECT_EQ(run(), IDOK);
    EXPECT_EQ(answer, IDNO);
    // The click on OK behind the box must leave no trace: had it got through, the list would hold
    // a further IDOK.
    EXPECT_EQ(commands(), (std::vector<int>{105, IDOK}));
}

TEST_F(Dialogs, TabAndArrowsMoveTheFocusOverTabStopsAndInsideGroups) {
    ScriptedDisplay display;
    std::vector<int> focusPath;
    auto note = [&] { focusPath.push_back(GetDlgCtrlID(GetFocus())); };
    display.then(note);
    // Six Tabs make one full round, 101, 105, 106, 1, 2 and back to 100; Shift+Tab then steps
    // backwards from 100 to 2.
    for (int i = 0; i < 6; ++i) display.press(VK_TAB).then(note);
    display.press(VK_TAB, MK_SHIFT).then(note);
    // The focus set here is not noted, so the arrows add three entries: Down from 101 to 102, Down
    // past the hidden 103 round to 101, and Up the other way round to 102.
    display.then([] { SetFocus(GetDlgItem(GetActiveWindow(), 101)); })
        .press(VK_DOWN)
        .then(note)
        .check([] { EXPECT_EQ(IsDlgButtonChecked(GetActiveWindow(), 102), 1) << "the arrow clicked the radio button"; })
        .press(VK_DOWN)
        .then(note)
        .press(VK_UP)
        .then(note);
    run();
    // 100 edit, 101 first radio (the only tab stop of its group), 104 disabled, 105,
    // 106, OK, Cancel; the hidden 103 is skipped by the arrows.
    EXPECT_EQ(focusPath, (std::vector<int>{100, 101, 105, 106, 1, 2, 100, 2, 102, 101, 102}));
}

TEST_F(Dialogs, EnterEscapeAndTheDefaultButtonThatFollowsTheFocus) {
    ScriptedDisplay display;
    // The low four bits of a button's style are its type, so the mask drops WS_VISIBLE and the
    // like. The lambda asks for the active window and thus works only while the dialog is up.
    auto defaultStyle = [](int id) { return (GetWindowLong(GetDlgItem(GetActiveWindow(), int16_t(id)), GWL_STYLE) & 0xF); };
    // Without this the first Enter would end the dialog through OK and the remaining steps would
    // never meet it.
    dialogReaction() = [](HWND, uint16_t m, WPARAM w, LPARAM) -> std::optional<int16_t> {
        if (m == WM_COMMAND && (w == IDOK || w == IDCANCEL)) return TRUE;  // stays open
        return std::nullopt;
    };
    display.press(VK_RETURN)
        .press(VK_ESCAPE)
        .click(Control(105))
        .check([&] {
            EXPECT_EQ(defaultStyle(105), uint32_t(BS_DEFPUSHBUTTON));
            EXPECT_EQ(defaultStyle(IDOK), uint32_t(BS_PUSHBUTTON));
        })
        .press(VK_RETURN)
        .then([] { SetFocus(GetDlgItem(GetActiveWindow(), 100)); })
        .check([&] {
            EXPECT_EQ(defaultStyle(105), uint32_t(BS_PUSHBUTTON));
            EXPECT_EQ(defaultStyle(IDOK), uint32_t(BS_DEFPUSHBUTTON)) << "back to the DM_GETDEFID button";
        });
    // The reaction swallows this last Cancel too, so the result comes from the layer ending the
    // dialog and not from an EndDialog in the procedure.
    EXPECT_EQ(run(), IDCANCEL);
    // Enter, Escape, the click on 105, Enter on 105, and the Cancel of the display going.
    EXPECT_EQ(commands(), (std::vector<int>{IDOK, IDCANCEL, 105, 105, IDCANCEL}));
    // The default moves with the focus by button styles alone. The stored id stays OK, which is
    // how the dialog finds its way back when the focus goes to the edit.
    bool managerSentSetDefId = false;
    for (const Seen& s : dialogSeen()) managerSentSetDefId |= s.message == DM_SETDEFID;
    EXPECT_FALSE(managerSentSetDefId);
}

TEST_F(Dialogs, MnemonicsWithAltAndAsPlainLettersWhereTheFocusTakesNoCharacters) {
    ScriptedDisplay display;
    std::vector<int> focus;
    auto note = [&] { focus.push_back(GetDlgCtrlID(GetFocus())); };
    display.then([] { SetFocus(GetDlgItem(GetActiveWindow(), 105)); })
        .press('N', W16_KEY_ALT)
        .then(note)  // the static's mnemonic: the control after it
        .type("x")   // the edit wants characters
        .press('B', W16_KEY_ALT)
        .then(note)
        .type("p")   // a plain letter on a button: Apply
        .press('D', W16_KEY_ALT)  // disabled: nothing
        .check([] {
            HWND d = GetActiveWindow();
            EXPECT_EQ(IsDlgButtonChecked(d, 102), 1);
            // A lone "x" shows that the edit got the typed letter, but neither the Alt letters nor
            // the "p" typed later.
            char text[16];
            GetDlgItemText(d, 100, text, sizeof text);
            EXPECT_STREQ(text, "x");
        });
    run();
    EXPECT_EQ(focus, (std::vector<int>{100, 102}));
    std::vector<int> got = commands();
    // The list is searched and not compared as a whole, because the Cancel at the end of the
    // script is in it too.
    EXPECT_NE(std::find(got.begin(), got.end(), 105), got.end());
    EXPECT_EQ(std::find(got.begin(), got.end(), 104), got.end());
}

TEST_F(Dialogs, PrivateMessagesReachTheProcedureFirstAndSetDefIdActsOnlyOnFalse) {
    ScriptedDisplay display;
    bool handlePrivate = true;
    dialogReaction() = [&](HWND, uint16_t m, WPARAM, LPARAM) -> std::optional<int16_t> {
        // WM_USER + 1 is the same number as DM_SETDEFID. While the procedure returns TRUE, the
        // message counts as its own and the default stays OK; once it returns FALSE, the manager
        // acts on it and 105 becomes the default.
        if (m == WM_USER + 1 && handlePrivate) return TRUE;
        return std::nullopt;
    };
    display.check([&] {
        HWND d = GetActiveWindow();
        SendMessage(d, WM_USER + 1, 105, 0);
        EXPECT_EQ(LOWORD(SendMessage(d, DM_GETDEFID, 0, 0)), IDOK);
        handlePrivate = false;
        SendMessage(d, DM_SETDEFID, 105, 0);
        // The whole result is compared here: the id in the low word and the DC_HASDEFID mark in
        // the high word.
        EXPECT_EQ(SendMessage(d, DM_GETDEFID, 0, 0), MAKELPARAM(105, DC_HASDEFID));
    });
    run();
}

TEST_F(Dialogs, TheDisplayGoingEndsEveryLoopAndLaterDialogsCannotBeCreated) {
    ScriptedDisplay display;
    int16_t inner = 0, box = 0;
    bool ignoreCancel = false;
    dialogReaction() = [&](HWND h, uint16_t m, WPARAM w, LPARAM) -> std::optional<int16_t> {
        if (m == WM_COMMAND && w == 105) {
            // Set before the inner dialog runs, so that both dialogs ignore their Cancel. The
            // script is used up by the click on 105, hence the display goes while the inner loop
            // runs.
            ignoreCancel = true;
            inner = run("SMALL", h);
            box = MessageBox(h, "After the display went", "", MB_OK);
            return TRUE;
        }
        if (m == WM_COMMAND && w == IDCANCEL && ignoreCancel) return TRUE;
        return std::nullopt;
    };
    display.click(Control(105));
    EXPECT_EQ(run(), IDCANCEL) << "its procedure ignored Cancel: the layer ended it";
    EXPECT_EQ(inner, IDCANCEL);
    EXPECT_EQ(box, 0) << "the display is gone: no message box";
    EXPECT_EQ(run(), -1);
    int cancels = 0;
    for (int id : commands()) cancels += id == IDCANCEL;
    // Both dialogs share testDialogProc and so one list: one Cancel for the inner, one for the
    // outer. The refused run() above adds none.
    EXPECT_EQ(cancels, 2) << "each dialog was sent Cancel";
}

TEST_F(Dialogs, AModelessDialogCreatedInsideAModalLoopRunsInIt) {
    ScriptedDisplay display;
    HWND modeless = 0;
    dialogReaction() = [&](HWND h, uint16_t m, WPARAM w, LPARAM) -> std::optional<int16_t> {
        if (m == WM_COMMAND && w == 105 && modeless == 0) {
            // Creation returns at once and the command ends, so the steps that follow are served
            // by the outer dialog's loop. The check for 0 keeps a further command from 105 from
            // making a second dialog.
            modeless = CreateDialogParam(testModule(), "SMALL", h, testDialogProc, 0);
            return TRUE;
        }
        return std::nullopt;
    };
    display.click(Control(105))
        .check([&] {
            ASSERT_NE(modeless, 0);
            EXPECT_TRUE(IsWindowVisible(modeless)) << "WS_VISIBLE in its template";
            SetFocus(GetDlgItem(modeless, 11));
        })
        .press(VK_TAB)
        .check([&] { EXPECT_EQ(GetFocus(), GetDlgItem(modeless, 12)) << "Tab went through IsDialogMessage"; })
        .click(test_support::Target([&] { return GetDlgItem(modeless, 11); }, "One of the modeless dialog"))
        .check([&] { EXPECT_EQ(GetFocus(), GetDlgItem(modeless, 11)); });
    run();
    EXPECT_FALSE(IsWindow(modeless)) << "destroyed with its owner";
}

// A hook procedure is a plain function and cannot capture, so the handle it passes on and the keys
// it notes live at namespace scope.
HHOOK hook = 0;
std::vector<uint16_t> filtered;
LRESULT swallowF1(int16_t code, WPARAM w, LPARAM l) {
    const MSG* msg = reinterpret_cast<const MSG*>(l);
    EXPECT_EQ(code, MSGF_DIALOGBOX);
    // Noted before the F1 test below, so that the swallowed key appears in the list as well. A
    // nonzero result stops the message; other messages go to the next hook.
    if (msg->message == WM_KEYDOWN) filtered.push_back(msg->wParam);
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1) return 1;
    return CallNextHookEx(hook, code, w, l);
}

TEST_F(Dialogs, ModalLoopsOfferEveryMessageToTheFilterHooks) {
    ScriptedDisplay display;
    hook = SetWindowsHookEx(WH_MSGFILTER, swallowF1, 0, 0);
    filtered.clear();
    display.press(VK_F1).press(VK_TAB);
    run();
    // Removed before the checks: a hook left in place would go on swallowing F1 in the loops of
    // later tests.
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(filtered, (std::vector<uint16_t>{VK_F1, VK_TAB}));
    bool f1Reached = false;
    for (const Seen& s : seen()) f1Reached |= s.message == WM_KEYDOWN && s.wParam == VK_F1;
    EXPECT_FALSE(f1Reached);
}

TEST_F(Dialogs, TheCloseBoxClosesThroughWmCloseAsCancel) {
    ScriptedDisplay display;
    display.then([] {
        HWND d = GetActiveWindow();
        RECT r;
        GetWindowRect(d, &r);
        // The point lies 12 pixels in from the right and top edges of the window, in screen
        // coordinates taken from its current rectangle. Press and release go in within one step.
        W16INPUTEVENT down{WM_LBUTTONDOWN, int16_t(r.right - 12), int16_t(r.top + 12), 0, 0};
        W16INPUTEVENT up{WM_LBUTTONUP, int16_t(r.right - 12), int16_t(r.top + 12), 0, 0};
        W16INPUT(&down);
        W16INPUT(&up);
    });
    display.idle(2).check([] { EXPECT_TRUE(false) << "the dialog should have ended"; });
    EXPECT_EQ(run(), IDCANCEL);
    // Two idles and the failing check make three steps, so three left means that the dialog ended
    // before it took another step.
    EXPECT_EQ(display.stepsLeft(), 3u);
    EXPECT_EQ(commands(), std::vector<int>{IDCANCEL});
}

}  // namespace
