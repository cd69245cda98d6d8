// The menu scene on the shipped data, run as the main loop runs it (update,
// then a frame that polls the input and draws): a press that skipped the
// splashes, that closed the game before the menu came back, or Enter that
// confirmed the first player's name, is not taken by the main panel's button
// that comes under the pointer; a fresh press on that button works at once.
// A press begun on the options' button where the frame on the screen shows
// it as they slide in is its click once they settle (a click begun and ended
// there too); one begun on bare screen where a button will settle, or held as
// the main panel slides back under it, acts on nothing.
#include <gtest/gtest.h>

#include <string>

#include "field/game_cfg.h"
#include "frontend/game_menu.h"
#include "gui/panel_slide.h"
#include "scene_test_support.h"

using namespace scene_test;
using State = CGameMenu::MenuState;
using Result = CGameMenu::MenuResult;

namespace {

class HeldPressMenuTest : public SceneTest {
protected:
    // One pass of the main loop.
    void Loop(CGameMenu& menu, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            menu.Update();
            Frame([&] { menu.Render(); });
        }
    }
    // Options or Players opened, the selector asked for, or the game ended
    // (which the log says, the menu asking the window to close at once).
    bool Acted(const CGameMenu& menu) const {
        return menu.GetState() != State::Main || menu.GetMenuResult() != Result::None ||
               menu.GetRequest() == AScene::kRequestSwitch || Exits() > exits_;
    }
    size_t Exits() const {
        const std::string log = NewLog();
        size_t n = 0;
        for (size_t at = log.find(kExitLine); at != std::string::npos; at = log.find(kExitLine, at + 1)) ++n;
        return n;
    }
    static constexpr const char* kExitLine = "User pressed exit button...";
    size_t exits_ = 0;  // before the case
    // The centre of a button of the main panel.
    static void PointAt(CGameMenu& menu, const char* id) {
        const CBaseControl* c = menu.GetMainPanel().FindControl(id);
        MoveTo(static_cast<int>(c->GetX() + c->GetWidth() / 2), static_cast<int>(c->GetY() + c->GetHeight() / 2));
    }
    // The main panel up and taking input, with the pointer on the button and
    // the press already down: its release does nothing, a fresh click acts.
    void ExpectOnlyAFreshClickActs(CGameMenu& menu, const char* id) {
        EXPECT_FALSE(menu.IsSplashShowing());
        EXPECT_EQ(menu.GetState(), State::Main);
        EXPECT_TRUE(menu.GetPanelManager().IsReady(&menu.GetMainPanel()));
        EXPECT_TRUE(menu.GetMainPanel().FindControl(id)->IsOver());
        Button(false);
        Loop(menu, 3);
        EXPECT_FALSE(Acted(menu));
        Button(true);
        Loop(menu);
        Button(false);
        Loop(menu, 2);
        EXPECT_TRUE(Acted(menu));
        ReleaseInput();
    }
};

const char* const kMainButtons[] = {"ID_ARCADE", "ID_OPTIONS", "ID_EXIT", "ID_SELECT_PROFILE"};

TEST_F(HeldPressMenuTest, APressThatSkipsTheSplashesOpensNothingOnRelease) {
    AddPlayer("ANN");
    for (const char* id : kMainButtons) {
        SCOPED_TRACE(id);
        exits_ = Exits();
        CGameMenu menu(room, &store);
        menu.Init();
        menu.Reset();
        ASSERT_TRUE(menu.IsSplashShowing());
        PointAt(menu, id);
        // Held for a second and a half over where the button comes.
        Button(true);
        Loop(menu, 90);
        ExpectOnlyAFreshClickActs(menu, id);
    }
}

TEST_F(HeldPressMenuTest, TheClickThatEndedTheGameOpensNothingInTheMenuThatFollows) {
    AddPlayer("ANN");
    for (const char* id : kMainButtons) {
        SCOPED_TRACE(id);
        exits_ = Exits();
        CGameMenu menu(room, &store);
        menu.Init();
        while (menu.IsSplashShowing()) menu.OnKeyDown(plat::VK_ESCAPE);
        // The game ran meanwhile; the menu comes back as the scene switch
        // brings it, with the press that closed the game over still down.
        Button(true);
        menu.Reset();
        PointAt(menu, id);
        Loop(menu, 30);
        ExpectOnlyAFreshClickActs(menu, id);
    }
}

TEST_F(HeldPressMenuTest, EnterThatConfirmsTheFirstNamePressesNothingOnTheMainPanel) {
    ASSERT_EQ(store.GetPlayerCount(), 0u);
    CGameMenu menu(room, &store);
    menu.Init();
    menu.Reset();
    while (menu.IsSplashShowing()) menu.OnKeyDown(plat::VK_ESCAPE);
    ASSERT_EQ(menu.GetState(), State::Profiles);
    Loop(menu, 2);
    for (int vk : {int('A'), int('N'), int('N')}) {
        Key(vk, true);
        Loop(menu);
        Key(vk, false);
        Loop(menu);
    }
    // Enter held until the main panel is up with the pointer on its play button.
    Key(plat::VK_RETURN, true);
    Loop(menu, 60);
    ASSERT_EQ(store.GetPlayerCount(), 1u);
    EXPECT_EQ(menu.GetState(), State::Main);
    EXPECT_TRUE(menu.GetPanelManager().IsReady(&menu.GetMainPanel()));
    EXPECT_TRUE(menu.GetMainPanel().FindControl("ID_ARCADE")->IsOver());
    Key(plat::VK_RETURN, false);
    Loop(menu, 3);
    EXPECT_FALSE(Acted(menu));
    // A fresh Enter presses the button under the pointer.
    Key(plat::VK_RETURN, true);
    Loop(menu);
    Key(plat::VK_RETURN, false);
    Loop(menu, 2);
    EXPECT_TRUE(Acted(menu));
}

// The panels slide at the shipped configuration's speed while it lives.
struct ShippedPanelSpeed {
    ShippedPanelSpeed() {
        cfg.LoadGameConfig();
        CPanelSlide::SetGameVariables(&cfg);
    }
    ~ShippedPanelSpeed() { CPanelSlide::SetGameVariables(nullptr); }
    CGameCfg cfg;
};

TEST_F(HeldPressMenuTest, APressOnTheOptionsOkAsDrawnInTheSlideIsItsClickOnceTheySettle) {
    const ShippedPanelSpeed speed;
    // Frames counted from the one whose click on Options is heard; the options
    // slide in from the side, 24 pixels a frame, drawn only in frames 1 to 34
    // (800 - 24 x (frame - 1) pixels from their place) and settled from 35.
    // Their OK, 200 pixels wide, is drawn under the pointer on its settled
    // centre from frame 31, so a press set before the poll of frame 32 goes
    // down on it as shown.
    struct Timing {
        const char* name;
        int down, up;
        bool closes;
    };
    const Timing timings[] = {
        {"pressed 0.53 s after the click with OK shown under the pointer, released once settled", 32, 40, true},
        {"pressed 0.38 s after the click where OK settles, OK shown far away", 23, 40, false},
        {"pressed where OK settles while the frame before it is drawn there shows", 31, 40, false},
        {"pressed and released within the slide on OK as shown", 32, 34, true},
    };
    AddPlayer("ANN");
    for (const Timing& t : timings) {
        SCOPED_TRACE(t.name);
        CGameMenu menu(room, &store);
        menu.Init();
        menu.Reset();
        while (menu.IsSplashShowing()) menu.OnKeyDown(plat::VK_ESCAPE);
        Loop(menu, 60);
        ASSERT_TRUE(menu.GetPanelManager().IsReady(&menu.GetMainPanel()));
        PointAt(menu, "ID_OPTIONS");
        Loop(menu);
        Button(true);
        Loop(menu);
        Button(false);
        Loop(menu);
        // Where their OK comes to rest.
        const CBaseControl* ok = menu.GetOptionsPanel().FindControl("ID_BACK");
        ASSERT_NE(ok, nullptr);
        MoveTo(static_cast<int>(ok->GetX() + ok->GetWidth() / 2), static_cast<int>(ok->GetY() + ok->GetHeight() / 2));
        for (int frame = 1; frame <= 45; ++frame) {
            if (frame == t.down) {
                EXPECT_EQ(menu.GetState(), State::Options);
                EXPECT_FALSE(menu.GetPanelManager().IsReady(&menu.GetOptionsPanel())) << "still sliding";
                Button(true);
            }
            if (frame == t.up) Button(false);
            Loop(menu);
        }
        EXPECT_EQ(menu.GetState(), t.closes ? State::Main : State::Options);
        ReleaseInput();
    }
}

TEST_F(HeldPressMenuTest, APressHeldAsTheMainPanelSlidesBackUnderThePointerStartsNothing) {
    const ShippedPanelSpeed speed;
    AddPlayer("ANN");
    CGameMenu menu(room, &store);
    menu.Init();
    menu.Reset();
    while (menu.IsSplashShowing()) menu.OnKeyDown(plat::VK_ESCAPE);
    Loop(menu, 60);
    PointAt(menu, "ID_OPTIONS");
    Loop(menu);
    Button(true);
    Loop(menu);
    Button(false);
    Loop(menu, 60);
    ASSERT_TRUE(menu.GetPanelManager().IsReady(&menu.GetOptionsPanel()));
    exits_ = Exits();
    // Escape closes the options and puts the pointer where Play comes back;
    // a press 0.15 s later, on bare screen, is held for 0.9 s.
    menu.OnKeyDown(plat::VK_ESCAPE);
    Loop(menu, 9);
    ASSERT_FALSE(menu.GetPanelManager().IsReady(&menu.GetMainPanel()));
    Button(true);
    Loop(menu, 54);
    ExpectOnlyAFreshClickActs(menu, "ID_ARCADE");
}

}  // namespace
