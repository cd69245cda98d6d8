// A press counts for a control only when it starts while the control is on
// the screen: every control that takes presses, met by a mouse button, Enter
// or the joystick's button that went down before it appeared (the press that
// closed the screen before), does nothing when that input is released over
// it, and takes a fresh press at once; a press begun on a control as the
// frame on the screen drew it while its panel slides in is its press once it
// settles (a click begun and ended there is its click), and one begun on
// bare screen acts on nothing, whatever slides under it; a panel drawn behind
// the active one takes no press. The parts a control holds (a track bar's
// arrows, a list's scroll bar, a page control's tabs) keep the same rules.
// The rules that keep one press from acting twice: a press released while
// its button was hidden, a double click whose first press missed the list's
// rows, the pointer over a list after a click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_clock.h"
#include "engine/variables.h"
#include "gui/base_dialog.h"
#include "gui/menu_edit.h"
#include "gui/menu_list_box.h"
#include "gui/menu_page_control.h"
#include "gui/panel_manager.h"
#include "gui2_test_support.h"

using namespace gui_test;

namespace {

enum class Input { kMouse, kQuickClick, kEnter, kJoystick };
// How the control comes to be updated with the input already down.
enum class Appear {
    kFirstTime,    // its first update is in the poll the input went down
    kDrawnOnly,    // drawn without updates (under another dialog) when it went down
    kShownAgain,   // updated before, then not drawn for a while, as a panel hidden and shown
};

struct Case {
    const char* name;
    const char* xml;
    int x, y;       // a point over the part that takes the press
    Input input;
    bool updates_when_drawn_only;  // has parts that take input while only drawn
    const char* acted;             // the event that says the press acted
    bool acts_once = true;         // one press raises that event once
};

// Page buttons of 140x40 from (100, 50); the second one switches the page.
const char* kPages = R"(<Control type="PAGECONTROL" id="PC" left="100" top="50" width="600" height="400">
  <Page caption="Page_Rules"/><Page caption="Page_Bonuses"/></Control>)";
const char* kButton = "<Control type='BUTTON' id='B' left='100' top='100' width='120' height='40'/>";
const char* kCheckBox =
    "<Control type='CHECK_BOX' id='C' left='100' top='300' width='200' height='40' caption='Opt_Fullscreen'/>";
const char* kImage = "<Control type='IMAGE' id='I' left='200' top='200' width='64' height='32'><graphics"
                     " texture='Textures\\GUI\\button.png' tex_rect='0 64 128 104' width='5' height='5'/></Control>";
// Shipped kind 0: arrows 24 wide, a strip of 200 between them.
const char* kTrackBar = R"(<Control type="TRACKBAR" id="TB" kind="0" left="100" top="100" width="264" height="24"/>)";
const char* kList =
    R"(<Control type="LISTBOX" id="LB" left="100" top="100" width="300" height="100" item_height="30"/>)";
// Two rows for three items: the shipped kind's scroll bar (24x240 at the
// box's top-left corner) scrolls, its lower arrow from (100, 316).
const char* kScrollingList =
    R"(<Control type="LISTBOX" id="SL" left="100" top="100" width="300" height="60" item_height="30"/>)";
const char* kEdit = "<Control type='EDIT' id='E' left='100' top='100' width='200' height='30' text='Edit_UserName'/>";

const Case kButtonCase = {"button, mouse", kButton, 150, 120, Input::kMouse, false, "click B"};
// Rows 30 high from (124, 100): the second at y 145.
const Case kListCase = {"list box, mouse", kList, 200, 145, Input::kMouse, false, "sel 1 LB", false};

const Case kCases[] = {
    kButtonCase,
    {"button, click", kButton, 150, 120, Input::kQuickClick, false, "click B"},
    {"button, Enter", kButton, 150, 120, Input::kEnter, false, "down B"},
    {"button, joystick", kButton, 150, 120, Input::kJoystick, false, "down B"},
    {"check box, mouse", kCheckBox, 150, 320, Input::kMouse, false, "click C"},
    {"check box, click", kCheckBox, 150, 320, Input::kQuickClick, false, "click C"},
    {"check box, Enter", kCheckBox, 150, 320, Input::kEnter, false, "down C"},
    {"image, mouse", kImage, 220, 210, Input::kMouse, false, "click I"},
    {"image, click", kImage, 220, 210, Input::kQuickClick, false, "click I"},
    {"track bar's strip, mouse", kTrackBar, 300, 112, Input::kMouse, false, "value TB"},
    {"track bar's strip, joystick", kTrackBar, 300, 112, Input::kJoystick, false, "value TB"},
    {"track bar's arrow, mouse", kTrackBar, 352, 112, Input::kMouse, false, "value TB"},
    {"track bar's arrow, Enter", kTrackBar, 352, 112, Input::kEnter, false, "value TB"},
    kListCase,
    {"list's scroll bar arrow, mouse", kScrollingList, 112, 328, Input::kMouse, false, "sel 1 SL"},
    {"page tab, mouse", kPages, 330, 70, Input::kMouse, false, "sel 1 PC"},
    {"page tab, click", kPages, 330, 70, Input::kQuickClick, false, "sel 1 PC"},
    {"page tab, Enter", kPages, 330, 70, Input::kEnter, false, "sel 1 PC"},
    {"edit box, Enter", kEdit, 0, 0, Input::kEnter, true, "key 13 E"},
};

class HeldPressTest : public Gui2Test {
protected:
    void TearDown() override {
        Joystick(false);
        Gui2Test::TearDown();
    }
    static void Joystick(bool down) {
        plat::JoystickState st;
        st.buttons[0] = down ? 0x80 : 0;
        core().GetInputManager()->ApplyJoystickState(st);
    }
    static void Set(Input input, bool down) {
        switch (input) {
            case Input::kMouse: Button(down); break;
            case Input::kQuickClick:
                if (down) {
                    Button(true);
                    Button(false);
                }
                break;
            case Input::kEnter: Key(plat::VK_RETURN, down); break;
            case Input::kJoystick: Joystick(down); break;
        }
    }
    std::unique_ptr<CBaseControl> MakeControl(const Case& c) {
        std::unique_ptr<CBaseControl> control = CreateControl(&values, Node(c.xml, "//Control"));
        Prepare(control.get());
        return control;
    }
    // A dialog of the case's control alone, its events told to `values`.
    std::unique_ptr<CBaseDialog> MakeDialog(const Case& c) {
        auto dialog = std::make_unique<CBaseDialog>();
        dialog->LoadWithHandler(Node(std::string("<Dialog>") + c.xml + "</Dialog>", "//Dialog"), &values);
        EXPECT_EQ(dialog->GetControlCount(), 1u);
        if (dialog->GetControlCount() == 1) Prepare(dialog->GetControl(0));
        return dialog;
    }
    // Items for a list, a range for a track bar, an edit box taking keys.
    void Prepare(CBaseControl* control) {
        if (auto* list = dynamic_cast<CMenuListBox*>(control))
            for (int i = 0; i < 3; ++i) list->AddItem("mission_" + std::to_string(i));
        if (auto* bar = dynamic_cast<CMenuTrackBar*>(control)) {
            bar->SetMax(10);
            bar->SetPosition(0);
        }
        if (auto* edit = dynamic_cast<CMenuEdit*>(control)) edit->SetActive(true);
        values.Clear();
    }
    // Whether the case's press acted, and the log cleared.
    bool Acted(const Case& c) {
        const bool acted = std::find(values.events.begin(), values.events.end(), c.acted) != values.events.end();
        values.Clear();
        return acted;
    }
    // A frame in which the control is drawn and updated, or one without it.
    static void ControlFrame(CBaseControl& control, bool drawn = true) {
        Frame([&] {
            if (drawn) control.Draw(false);
        });
    }
    // The input goes down before one such frame and comes up before the next.
    static void Press(Input input, CBaseControl& control, bool drawn = true) {
        Set(input, true);
        ControlFrame(control, drawn);
        Set(input, false);
        ControlFrame(control, drawn);
    }
};

TEST_F(HeldPressTest, AnInputDownBeforeAControlAppearsIsTakenByNothingUntilReleased) {
    for (const Appear appear : {Appear::kFirstTime, Appear::kDrawnOnly, Appear::kShownAgain}) {
        for (const Case& c : kCases) {
            if (appear == Appear::kDrawnOnly && c.updates_when_drawn_only) continue;
            SCOPED_TRACE(std::string(c.name) + ", appearing " +
                         (appear == Appear::kFirstTime ? "for the first time"
                                                       : appear == Appear::kDrawnOnly ? "after being drawn only"
                                                                                      : "again"));
            auto control = MakeControl(c);
            ASSERT_NE(control, nullptr);
            MoveTo(c.x, c.y);
            if (appear == Appear::kDrawnOnly) Frame([&] { control->Draw(true); });
            if (appear == Appear::kShownAgain) {
                Frame([&] { control->Draw(false); });
                Frame();  // not drawn
            }
            values.Clear();
            // The input goes down in the poll before the control's update,
            // stays down for a while and is released over the control.
            Set(c.input, true);
            if (appear == Appear::kDrawnOnly) Frame([&] { control->Draw(true); });
            for (int i = 0; i < 3; ++i) Frame([&] { control->Draw(false); });
            Set(c.input, false);
            for (int i = 0; i < 2; ++i) Frame([&] { control->Draw(false); });
            EXPECT_FALSE(Acted(c));
            // A fresh press acts at once.
            Press(c.input == Input::kQuickClick ? Input::kMouse : c.input, *control);
            EXPECT_TRUE(Acted(c));
            ReleaseAll();
        }
    }
}

TEST_F(HeldPressTest, APressFromOutsideDoesNotPressAControlThePointerMovesOnto) {
    for (const Case& c : kCases) {
        if (c.input != Input::kMouse) continue;
        SCOPED_TRACE(c.name);
        auto control = MakeControl(c);
        MoveTo(2, 2);
        Frame([&] { control->Draw(false); });
        Button(true);
        Frame([&] { control->Draw(false); });
        MoveTo(c.x, c.y);
        for (int i = 0; i < 2; ++i) Frame([&] { control->Draw(false); });
        Button(false);
        Frame([&] { control->Draw(false); });
        EXPECT_FALSE(Acted(c));
        ReleaseAll();
    }
}

// A panel that slides down onto the screen, 100 pixels a frame: asked for
// before frame 1, it is drawn only in frames 1 to 6 (at 600, 500, ... and
// 100 pixels above its place) and updates, settled, from frame 7. An input
// set before a frame's poll goes down while the frame before is on the screen.
class SlidingPanelPressTest : public HeldPressTest {
protected:
    void SetUp() override {
        HeldPressTest::SetUp();
        vars.Register("m_panel_speed", 100.0f);
        CPanelSlide::SetGameVariables(&vars);
    }
    void TearDown() override {
        CPanelSlide::SetGameVariables(nullptr);
        HeldPressTest::TearDown();
    }
    static constexpr int kSlideFrames = 6;
    // How far above its place the panel is drawn in a frame of the slide.
    static int DrawnAbove(int frame) { return 100 * (kSlideFrames + 1 - frame); }
    // How far above its place the panel shows while an input goes down
    // before the poll of `frame`: as the frame before drew it.
    static int ShownAbove(int frame) { return DrawnAbove(frame - 1); }
    // Frames 0 to `last` of a panel asked for before frame 1; `before` runs
    // ahead of each frame's input poll.
    void Slide(CBaseDialog& dialog, int last, const std::function<void(int frame)>& before) {
        CPanelManager& pm = manager;
        if (!pm.IsShown(&dialog)) {
            pm.AddPanel(&dialog, 0);
            pm.SetPanelDirections(&dialog, CVector2(0, 1), CVector2(0, -1));
        }
        for (int frame = 0; frame <= last; ++frame) {
            before(frame);
            if (frame == 1) pm.ShowPanel(&dialog, true);
            Frame([&] { pm.Render(); });
            if (frame >= 1 && frame <= kSlideFrames) {
                EXPECT_EQ(pm.IsReady(&dialog), frame == kSlideFrames);
            }
        }
    }
    CVariables vars;
    CPanelManager manager;
};

// Where an input goes down (and whether it is at the frame's point or at
// the control's settled place) and comes up; the pointer rests on the
// control's settled place from frame 7.
struct SlideTiming {
    const char* name;
    int down, up;
    bool on_drawn;  // goes down at the point over the control as the frame on the screen drew it
    bool acts;      // a click within one frame on the control as drawn acts too
};
const SlideTiming kSlideTimings[] = {
    {"on the control as shown before the slide's last frame, released over it settled", 6, 9, true, true},
    {"on bare screen where the control settles, the control drawn a step away", 6, 9, false, false},
    {"on bare screen where the control settles, the control far away", 3, 9, false, false},
    {"with the first frame of the slide", 1, 9, false, false},
    {"held from before the panel was asked for", 0, 9, false, false},
};

TEST_F(SlidingPanelPressTest, APressCountsWhereItGoesDownOnTheControlAsDrawn) {
    for (const SlideTiming& t : kSlideTimings) {
        for (const Case& c : kCases) {
            if (c.updates_when_drawn_only) continue;
            SCOPED_TRACE(std::string(c.name) + ", " + t.name);
            auto dialog = MakeDialog(c);
            MoveTo(c.x, c.y);
            Slide(*dialog, 11, [&](int frame) {
                if (frame == t.down) {
                    if (t.on_drawn) MoveTo(c.x, c.y - ShownAbove(frame));
                    Set(c.input, true);
                }
                if (frame == kSlideFrames + 1) MoveTo(c.x, c.y);
                if (frame == t.up) Set(c.input, false);
            });
            ASSERT_TRUE(manager.IsReady(dialog.get()));
            const bool acts = t.acts;
            if (acts && c.acts_once) {
                EXPECT_EQ(values.Count(c.acted), 1);
            }
            EXPECT_EQ(Acted(c), acts);
            if (!acts) {
                // The settled panel takes a fresh press at once.
                const Input fresh = c.input == Input::kQuickClick ? Input::kMouse : c.input;
                Set(fresh, true);
                Frame([&] { manager.Render(); });
                Set(fresh, false);
                Frame([&] { manager.Render(); });
                EXPECT_TRUE(Acted(c));
            }
            manager.Reset();
            manager.RemovePanel(dialog.get());
            ReleaseAll();
        }
    }
}

TEST_F(SlidingPanelPressTest, APanelDrawnBehindTheActiveOneTakesNoPress) {
    for (const Case& c : kCases) {
        if (c.updates_when_drawn_only) continue;
        SCOPED_TRACE(c.name);
        auto dialog = MakeDialog(c);
        Slide(*dialog, kSlideFrames + 1, [](int) {});
        // A panel opened on top that leaves the first one in view.
        CBaseDialog front;
        manager.AddPanel(&front, 0);
        manager.ShowPanel(&front, true);
        for (int i = 0; i <= kSlideFrames; ++i) Frame([&] { manager.Render(); });
        ASSERT_TRUE(manager.IsReady(&front));
        ASSERT_TRUE(manager.IsReady(dialog.get()));
        values.Clear();
        MoveTo(c.x, c.y);
        Set(c.input, true);
        for (int i = 0; i < 2; ++i) Frame([&] { manager.Render(); });
        Set(c.input, false);
        for (int i = 0; i < 2; ++i) Frame([&] { manager.Render(); });
        EXPECT_FALSE(Acted(c));
        manager.Reset();
        manager.RemovePanel(&front);
        manager.RemovePanel(dialog.get());
        ReleaseAll();
    }
}

TEST_F(SlidingPanelPressTest, AKeyHeldFromBeforeTheSlideCountsOncePressedAgain) {
    struct Again {
        const char* name;
        int frame;      // the key goes down again before this frame
        bool on_drawn;  // with the pointer on the button as drawn then
        bool acts;
    };
    const Again cases[] = {
        {"on the button as shown in the slide", 6, true, true},
        {"where the button settles, in the slide", 6, false, false},
        {"where the button settles, shown a step away before the first update", 7, false, false},
        {"after the first update, the button shown settled", 8, false, true},
    };
    for (const Input key : {Input::kEnter, Input::kJoystick}) {
        for (const Again& a : cases) {
            SCOPED_TRACE(std::string(key == Input::kEnter ? "Enter, " : "joystick, ") + a.name);
            auto dialog = MakeDialog(kButtonCase);
            MoveTo(150, 120);
            Slide(*dialog, 10, [&](int frame) {
                if (frame == 0) Set(key, true);
                if (frame == 3) Set(key, false);
                if (frame == a.frame) {
                    if (a.on_drawn) MoveTo(150, 120 - ShownAbove(frame));
                    Set(key, true);
                }
                if (frame == kSlideFrames + 1) MoveTo(150, 120);
                if (frame == 9) Set(key, false);
            });
            EXPECT_EQ(values.Count("down B"), a.acts ? 1 : 0);
            EXPECT_EQ(values.Count("click B"), a.acts ? 1 : 0);
            values.Clear();
            manager.Reset();
            manager.RemovePanel(dialog.get());
            ReleaseAll();
        }
    }
}

TEST_F(SlidingPanelPressTest, AControlHiddenAsItsPanelSlidesInTakesNoPressBegunMeanwhile) {
    auto dialog = MakeDialog(kButtonCase);
    CBaseControl& button = *dialog->GetControl(0);
    button.SetVisible(false);
    Slide(*dialog, 10, [&](int frame) {
        if (frame == kSlideFrames) {
            MoveTo(150, 120 - DrawnAbove(frame));
            Button(true);
        }
        // It shows at its first update, under the pointer.
        if (frame == kSlideFrames + 1) {
            button.SetVisible(true);
            MoveTo(150, 120);
        }
        if (frame == 9) Button(false);
    });
    EXPECT_EQ(values.Count("down B"), 0);
    EXPECT_EQ(values.Count("click B"), 0);
}

TEST_F(SlidingPanelPressTest, AListsDoubleClickAcrossASlideOpensNothingAfterAnEarlierShowingTookAClick) {
    auto dialog = MakeDialog(kListCase);
    MoveTo(200, 145);
    // Shown, and a click on the row once it shows settled; then hidden.
    Slide(*dialog, 9, [&](int frame) {
        if (frame == 8) Button(true);
        if (frame == 9) Button(false);
    });
    ASSERT_EQ(dynamic_cast<CMenuListBox&>(*dialog->GetControl(0)).GetSelected(), 1u);
    manager.ShowPanel(dialog.get(), false);
    for (int i = 0; i < 8; ++i) Frame([&] { manager.Render(); });
    ASSERT_FALSE(manager.IsShown(dialog.get()));
    GameClock().Advance(1000);
    values.Clear();
    // Shown again: the first click of a double click falls within the slide,
    // the second on the row shown settled.
    Slide(*dialog, 10, [&](int frame) {
        if (frame == 5) {
            Button(true);
            Button(false);
        }
        if (frame == 8) Button(true);
        if (frame == 9) Button(false);
    });
    EXPECT_EQ(values.Count("item"), 0);
}

TEST_F(HeldPressTest, AButtonReleasedWhileHiddenDoesNotClickWhenShownAgain) {
    for (const bool by_flag : {true, false}) {
        SCOPED_TRACE(by_flag ? "hidden by its flag, still drawn" : "not drawn");
        auto button = MakeControl(kButtonCase);
        MoveTo(150, 120);
        ControlFrame(*button);
        Button(true);
        ControlFrame(*button);
        ASSERT_TRUE(button->IsPressed());
        if (by_flag) button->SetVisible(false);
        ControlFrame(*button, by_flag);
        Button(false);
        ControlFrame(*button, by_flag);
        ControlFrame(*button, by_flag);
        if (by_flag) button->SetVisible(true);
        for (int i = 0; i < 3; ++i) ControlFrame(*button);
        EXPECT_EQ(values.Count("click"), 0);
        values.Clear();
        Press(Input::kMouse, *button);
        EXPECT_EQ(values.Count("click B"), 1);
        ReleaseAll();
    }
}

TEST_F(HeldPressTest, AListsDoubleClickOpensOnlyWhenTheListTookItsFirstPress) {
    struct FirstPress {
        const char* name;
        int x, y;
        bool drawn;  // the list is drawn and updated while the first click happens
        bool opens;
    };
    const FirstPress cases[] = {
        {"below the list", 200, 250, true, false},
        {"right of the list", 450, 145, true, false},
        {"on the row while the list was not drawn", 200, 145, false, false},
        {"on the row", 200, 145, true, true},
    };
    for (const FirstPress& f : cases) {
        SCOPED_TRACE(f.name);
        auto list = MakeControl(kListCase);
        // A click on the row long before: the list took that one.
        MoveTo(200, 145);
        ControlFrame(*list);
        Press(Input::kMouse, *list);
        GameClock().Advance(1000);
        values.Clear();
        MoveTo(f.x, f.y);
        Press(Input::kMouse, *list, f.drawn);
        // The second press of the double click, on the row, the list updating
        // at the poll before.
        MoveTo(200, 145);
        ControlFrame(*list);
        Press(Input::kMouse, *list);
        EXPECT_EQ(values.Count("item"), f.opens ? 1 : 0);
        ReleaseAll();
    }
}

TEST_F(HeldPressTest, AfterAClickOnARowThePointerOverOtherRowsSelectsNothing) {
    for (const Input click : {Input::kMouse, Input::kQuickClick}) {
        SCOPED_TRACE(click == Input::kQuickClick ? "a click within one frame" : "a click over two frames");
        auto list = MakeControl(kListCase);
        MoveTo(200, 115);
        ControlFrame(*list);
        Press(click, *list);
        ASSERT_EQ(dynamic_cast<CMenuListBox&>(*list).GetSelected(), 0u);
        for (const int y : {145, 175, 115, 175}) {
            MoveTo(200, y);
            ControlFrame(*list);
        }
        EXPECT_EQ(dynamic_cast<CMenuListBox&>(*list).GetSelected(), 0u);
        EXPECT_EQ(values.Count("sel 1"), 0);
        EXPECT_EQ(values.Count("sel 2"), 0);
        ReleaseAll();
    }
}

}  // namespace
