// A press counts for a control only when it starts while the control is shown
// and updating: every control that takes presses, met by a mouse button, Enter
// or the joystick's button that went down before it appeared (the press that
// closed the screen before), does nothing when that input is released over
// it, and takes a fresh press at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/menu_edit.h"
#include "gui/menu_list_box.h"
#include "gui/menu_page_control.h"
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
const char* kEdit = "<Control type='EDIT' id='E' left='100' top='100' width='200' height='30' text='Edit_UserName'/>";

const Case kCases[] = {
    {"button, mouse", kButton, 150, 120, Input::kMouse, false, "click B"},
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
    {"track bar's arrow, mouse", kTrackBar, 352, 112, Input::kMouse, true, "value TB"},
    {"track bar's arrow, Enter", kTrackBar, 352, 112, Input::kEnter, true, "value TB"},
    {"list box, mouse", kList, 200, 145, Input::kMouse, false, "sel 1 LB"},
    {"page tab, mouse", kPages, 330, 70, Input::kMouse, true, "sel 1 PC"},
    {"page tab, click", kPages, 330, 70, Input::kQuickClick, true, "sel 1 PC"},
    {"page tab, Enter", kPages, 330, 70, Input::kEnter, true, "sel 1 PC"},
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
        if (auto* list = dynamic_cast<CMenuListBox*>(control.get()))
            for (int i = 0; i < 3; ++i) list->AddItem("mission_" + std::to_string(i));
        if (auto* bar = dynamic_cast<CMenuTrackBar*>(control.get())) {
            bar->SetMax(10);
            bar->SetPosition(0);
        }
        if (auto* edit = dynamic_cast<CMenuEdit*>(control.get())) edit->SetActive(true);
        values.Clear();
        return control;
    }
    // Whether the case's press acted, and the log cleared.
    bool Acted(const Case& c) {
        const bool acted = std::find(values.events.begin(), values.events.end(), c.acted) != values.events.end();
        values.Clear();
        return acted;
    }
    static void Press(Input input, CBaseControl& control) {
        Set(input, true);
        Frame([&] { control.Draw(false); });
        Set(input, false);
        Frame([&] { control.Draw(false); });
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

}  // namespace
