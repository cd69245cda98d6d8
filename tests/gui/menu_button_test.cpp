// Buttons driven frame by frame through the engine core's input: the order of
// their events, what ends a press, their sounds, caption and glyph fades and
// the state sprites of code-made buttons.
#include <gtest/gtest.h>

#include "graphics/textured_rects_list.h"
#include "gui/control_factory.h"
#include "gui/menu_button.h"
#include "gui_test_support.h"

using namespace gui_test;

namespace {

using Events = std::vector<std::string>;

// Markup for a normal, a hover and a pressed glyph, with no disabled one. The normal glyph's dis_x
// and dis_y of 4 and 2 put it at (104, 102) on a button at (100, 100). Its colour is the first
// entry of the glyph fade table checked below.
constexpr const char* kGlyphs =
    "<Glyph dis_x='4' dis_y='2'><graphics texture='Textures\\GUI\\button.png' tex_rect='0 64 128 104'"
    " width='112' height='36' color='FFC0C0C0'/></Glyph>"
    "<GlyphHover><graphics texture='Textures\\GUI\\button.png' tex_rect='0 104 128 144' width='112' height='36'/>"
    "</GlyphHover>"
    "<GlyphPressed><graphics texture='Textures\\GUI\\button.png' tex_rect='0 144 128 184' width='112' height='36'/>"
    "</GlyphPressed>";

// The fixture builds buttons from control markup through the factory. `events` records each event
// a button raises as a verb and the control id, such as "click B".
class ButtonTest : public GuiTest {
protected:
    // A button at (100, 100), 120x40.
    std::unique_ptr<CMenuButton> MakeButton(const std::string& children = "<Caption label='Btn_Ok'/>",
                                            const std::string& extra = "") {
        // extra goes into the opening tag as raw attribute text, so callers pass whole attributes
        // such as "enabled='0'".
        auto control = CreateControl(&events, Node("<Control type='BUTTON' id='B' left='100' top='100' width='120'"
                                                   " height='40' " + extra + ">" + children + "</Control>",
                                                   "/Control"));
        // The factory returns a base-control pointer. The cast checks that a BUTTON type produced
        // a CMenuButton.
        auto* button = dynamic_cast<CMenuButton*>(control.get());
        EXPECT_NE(button, nullptr);
        // Ownership moves without deleting the object: the base-typed pointer lets go, and the
        // same object is wrapped again under its derived type.
        control.release();
        return std::unique_ptr<CMenuButton>(button);
    }
    // Each frame draws with skip_update false, so the button reads that frame's input. A press and
    // its release are seen only when they fall in separate Run calls.
    void Run(CBaseControl& c, int frames = 1) {
        for (int i = 0; i < frames; ++i) Frame([&] { c.Draw(false); });
    }
    // Sets only the joystick's first button. 0x80 in its byte reads as held and zero as released.
    static void Joystick(bool down) {
        plat::JoystickState st;
        st.buttons[0] = down ? 0x80 : 0;
        core().GetInputManager()->ApplyJoystickState(st);
    }
    // Releases the joystick before the base teardown, so a test that ends with it held leaves no
    // pressed state behind.
    void TearDown() override {
        Joystick(false);
        GuiTest::TearDown();
    }
};

TEST_F(ButtonTest, ClickEventsInOrderAndLeavingCancels) {
    auto b = MakeButton();
    MoveTo(150, 120);
    // The first frame only notices the pointer over the button. The press comes a frame later, so
    // "enter" comes before "down".
    Run(*b);
    Button(true);
    Run(*b);
    EXPECT_TRUE(b->IsPressed());
    Button(false);
    // A release over the button gives "up" and then "click", in that order.
    Run(*b);
    EXPECT_EQ(events.events, (Events {"enter B", "down B", "up B", "click B"}));

    // Pressed, then the pointer leaves before the release: no up, no click.
    events.Clear();
    Button(true);
    Run(*b);
    MoveTo(10, 10);
    Run(*b);
    EXPECT_FALSE(b->IsPressed());
    Button(false);
    // Neither of the two frames after the release brings "up" or "click", because the press ended
    // when the pointer left.
    Run(*b, 2);
    EXPECT_EQ(events.events, (Events {"down B", "leave B"}));

    // Pressing outside and sliding in with the button held is no press: a
    // press starts on the button.
    events.Clear();
    Button(true);
    Run(*b);
    MoveTo(150, 120);
    Run(*b);
    Button(false);
    Run(*b);
    // Only the entry is reported. The release over the button clicks nothing.
    EXPECT_EQ(events.events, (Events {"enter B"}));
}

TEST_F(ButtonTest, EdgesAreOutside) {
    auto b = MakeButton();
    struct Case {
        int x, y;
        bool over;
    };
    // The button spans x 100..220 and y 100..140. A point on any edge is outside, so only the two
    // points one pixel inside report over.
    for (const Case& c : {Case {100, 120, false}, Case {220, 120, false}, Case {150, 100, false},
                          Case {150, 140, false}, Case {101, 101, true}, Case {219, 139, true}}) {
        MoveTo(c.x, c.y);
        Run(*b);
        EXPECT_EQ(b->IsOver(), c.over) << c.x << "," << c.y;
    }
}

TEST_F(ButtonTest, PressSources) {
    auto b = MakeButton();
    MoveTo(150, 120);
    Run(*b);
    events.Clear();

    // Enter with the mouse button also held: the key is the source, its release clicks.
    Button(true);
    Key(plat::VK_RETURN, true);
    Run(*b);
    // Enter and the mouse button went down in the same frame, and the press is credited to the
    // Enter key.
    EXPECT_EQ(b->GetPressSource(), CBaseMenuButton::psEnterKey);
    // Three more frames with both held raise no second "down".
    Run(*b, 3);
    Key(plat::VK_RETURN, false);
    Run(*b);
    EXPECT_EQ(events.events, (Events {"down B", "up B", "click B"}));
    // The mouse button still held went down for Enter's press: it starts
    // nothing more, and its release clicks nothing.
    Run(*b);
    EXPECT_FALSE(b->IsPressed());
    Button(false);
    Run(*b);
    // Still three events: the mouse release added none.
    EXPECT_EQ(events.events.size(), 3u);

    // The joystick's first button.
    events.Clear();
    Joystick(true);
    Run(*b);
    EXPECT_EQ(b->GetPressSource(), CBaseMenuButton::psJoystick);
    Joystick(false);
    Run(*b);
    EXPECT_EQ(events.events, (Events {"down B", "up B", "click B"}));
}

TEST_F(ButtonTest, DisabledOrHiddenButtonsKeepStill) {
    // The extra attribute creates the button disabled.
    auto b = MakeButton("<Caption label='Btn_Ok'/>", "enabled='0'");
    MoveTo(150, 120);
    Button(true);
    Run(*b, 2);
    EXPECT_TRUE(events.events.empty());
    // The shown state is disabled even with the pointer over the button and the mouse button held.
    EXPECT_EQ(b->GetShownState(), CBaseMenuButton::bsDisabled);
    // A disabled caption is grey, whatever the fade.
    EXPECT_EQ(b->GetCaptionText().GetTextStyle().color & 0xFFFFFF, 0x808080u);
    Button(false);
    Run(*b);

    b->SetEnabled(true);
    b->SetVisible(false);
    // Hidden but enabled, the button stays silent for two frames with the pointer over it.
    Run(*b, 2);
    EXPECT_TRUE(events.events.empty());
    b->SetVisible(true);
    Run(*b);
    // Shown again with the pointer already over it, the button reports the entry in its first
    // frame.
    EXPECT_EQ(events.events, (Events {"enter B"}));
    // Enabled again, the caption leaves its grey at once (one fade step in).
    EXPECT_EQ(b->GetCaptionText().GetTextStyle().color, b->GetCaptionFadeTable()[1]);
}

TEST_F(ButtonTest, SoundsOfPointerOverAndPress) {
    auto plain = MakeButton();
    // Creating a plain button loads the default mouse-over sample "btn_enter" exactly once.
    EXPECT_EQ(std::count(sounds->loaded.begin(), sounds->loaded.end(), "btn_enter"), 1);
    MoveTo(150, 120);
    Run(*plain);
    Button(true);
    Run(*plain);
    Button(false);
    Run(*plain);
    // Only the mouse-over sound plays: the plain button's press makes no sound.
    EXPECT_EQ(sounds->played, (Events {"btn_enter"}));

    sounds->played.clear();
    sounds->loaded.clear();
    // The pointer is moved away first, so the new button's first frame under it counts as an
    // entry.
    MoveTo(0, 0);
    // mouse_over is given empty while button_down names a sample.
    auto quiet = MakeButton("<Sound mouse_over='' button_down='btn_down'/>");
    EXPECT_EQ(quiet->GetMouseOverSample(), "");
    // The loaded list still holds "btn_enter" ahead of "btn_down".
    EXPECT_EQ(sounds->loaded, (Events {"btn_enter", "btn_down"}));
    MoveTo(150, 120);
    Run(*quiet);
    Button(true);
    Run(*quiet);
    // Entry and press play only the press sample.
    EXPECT_EQ(sounds->played, (Events {"btn_down"}));
}

TEST_F(ButtonTest, CaptionFadesToTheHoverColourAndBack) {
    auto b = MakeButton();
    const auto& table = b->GetCaptionFadeTable();
    // The table holds both end colours, so 20 steps make 21 entries.
    ASSERT_EQ(table.size(), 21u);  // 20 steps
    EXPECT_EQ(table.front(), 0xFFFFFFFFu);
    EXPECT_EQ(table.back(), 0xFFFFD850u);
    // The caption is centred: the offset is half of 120 and half of 40.
    EXPECT_EQ(b->GetCaptionOffset().x, 60);  // half the width
    EXPECT_EQ(b->GetCaptionOffset().y, 20);

    MoveTo(150, 120);
    // The index rises one step per frame while the pointer is over: 10 frames give index 10.
    Run(*b, 10);
    EXPECT_EQ(b->GetCaptionFadeIndex(), 10u);
    EXPECT_EQ(b->GetCaptionText().GetTextStyle().color, table[10]);
    Run(*b, 10);
    EXPECT_EQ(b->GetCaptionFadeIndex(), 20u);
    Run(*b, 5);
    // Further frames hold at the last index, 20.
    EXPECT_EQ(b->GetCaptionFadeIndex(), 20u);
    EXPECT_EQ(b->GetCaptionText().GetTextStyle().color, 0xFFFFD850u);
    // The caption sits at the button's corner plus the offset: (100 + 60, 100 + 20).
    EXPECT_EQ(b->GetCaptionText().GetPosition(), CVector2(160, 120));

    MoveTo(10, 10);
    // Away from the button the index falls one per frame: 20 - 19 = 1. Three more frames stop at 0
    // rather than going below.
    Run(*b, 19);
    EXPECT_EQ(b->GetCaptionFadeIndex(), 1u);
    Run(*b, 3);
    EXPECT_EQ(b->GetCaptionFadeIndex(), 0u);
    EXPECT_EQ(b->GetCaptionText().GetTextStyle().color, 0xFFFFFFFFu);
}

TEST_F(ButtonTest, FadeTablesHoldStepsPlusOneColours) {
    // Zero steps give a single colour, the start.
    EXPECT_EQ(BuildFadeTable(0xFF000000, 0xFFFFFFFF, 0), (std::vector<uint32_t> {0xFF000000}));
    const auto t = BuildFadeTable(0x00000000, 0xFF3C78F0, 3);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0], 0u);
    EXPECT_EQ(t[3], 0xFF3C78F0u);
    // Alpha climbs from 0x00 to 0xFF in thirds: 255 / 3 = 0x55, then 0xAA.
    EXPECT_EQ((t[1] >> 24) & 0xFF, 0x55u);
    EXPECT_EQ(t[2] >> 24, 0xAAu);
}

TEST_F(ButtonTest, GlyphsFollowHoverPressAndFade) {
    auto b = MakeButton(kGlyphs);
    // With only glyph children the button has a glyph and no caption.
    ASSERT_TRUE(b->HasGlyph());
    EXPECT_FALSE(b->HasCaption());
    EXPECT_EQ(b->GetCurrentGlyph(), b->GetNormalGlyph());
    EXPECT_EQ(b->GetNormalGlyph()->GetLeft(), 104);
    EXPECT_EQ(b->GetNormalGlyph()->GetTop(), 102);
    EXPECT_EQ(b->GetGlyphFadeTable().front(), 0xFFC0C0C0u);
    EXPECT_EQ(b->GetGlyphFadeTable().back(), 0xFFFFFFFFu);
    // Without "GlyphDisabled" the disabled glyph is a grey copy on a texture of its own.
    ASSERT_NE(b->GetDisabledGlyph(), nullptr);
    EXPECT_NE(b->GetDisabledGlyph()->GetRenderer()->GetTexture(), b->GetNormalGlyph()->GetRenderer()->GetTexture());

    MoveTo(150, 120);
    // After five frames over the button the hover glyph shows, carrying fade entry 5.
    Run(*b, 5);
    EXPECT_EQ(b->GetCurrentGlyph(), b->GetHoverGlyph());
    EXPECT_EQ(b->GetCurrentGlyph()->GetColor(0), b->GetGlyphFadeTable()[5]);
    Button(true);
    Run(*b);
    // The press in the sixth frame switches to the pressed glyph.
    EXPECT_EQ(b->GetCurrentGlyph(), b->GetPressedGlyph());
    // The new glyph took the colour of the one before it.
    EXPECT_EQ(b->GetPressedGlyph()->GetColor(0), b->GetGlyphFadeTable()[6]);
    Button(false);
    Run(*b);
    EXPECT_EQ(b->GetCurrentGlyph(), b->GetHoverGlyph());
    MoveTo(10, 10);
    Run(*b);
    // One frame after the pointer leaves, the normal glyph is back.
    EXPECT_EQ(b->GetCurrentGlyph(), b->GetNormalGlyph());

    // Moving the button moves its glyphs and frame.
    const float frame_left = b->GetFrameRenderer()->GetRect(0)->GetLeft();
    // A move from (100, 100) to (200, 300) shifts every glyph and frame quad by (100, 200). The
    // glyphs keep their (4, 2) offset, giving 204 and 302.
    b->SetPosition(200, 300);
    EXPECT_EQ(b->GetNormalGlyph()->GetLeft(), 204);
    EXPECT_EQ(b->GetDisabledGlyph()->GetTop(), 302);
    EXPECT_EQ(b->GetFrameRenderer()->GetRect(0)->GetLeft(), frame_left + 100);
}

TEST_F(ButtonTest, CodeMadeButtonsUseTheFirstKind) {
    // A button made in code instead of from markup.
    CMenuButton b(&events);
    // Setup takes everything from the first kind: a caption at offset (0, 0), a fade table of that
    // kind's hover_steps + 1 colours, a frame, and the "btn_enter" sample.
    b.SetupCodeButton(10, 20, 120, 36, "Btn_Back");
    EXPECT_TRUE(b.HasCaption());
    EXPECT_EQ(b.GetCaptionOffset(), CVector2(0, 0));
    EXPECT_EQ(b.GetCaptionFadeTable().size(), static_cast<size_t>(CMenuButton::GetKinds()[0].hover_steps + 1));
    EXPECT_GT(b.GetFrameRenderer()->GetCount(), 0);
    EXPECT_EQ(b.GetMouseOverSample(), "btn_enter");
    EXPECT_TRUE(b.IsEnabled());

    CMenuButton bare(&events);
    // An empty caption text leaves no caption and an empty fade table.
    bare.SetupCodeButton(10, 20, 120, 36, "");
    EXPECT_FALSE(bare.HasCaption());
    EXPECT_TRUE(bare.GetCaptionFadeTable().empty());
}

TEST_F(ButtonTest, StateSpritesOfABaseButton) {
    // A base button with no id, so each recorded event is its verb followed by a space.
    CBaseMenuButton b(&events);
    b.Setup(CFloatRect(300, 300, 324, 324), "Textures\\GUI\\trackbar.png", CFloatRect(0, 0, 24, 24),
            CFloatRect(24, 0, 48, 24), CFloatRect(0, 0, 24, 24), CFloatRect(0, 0, 24, 24));
    // Before any frame the shown state is normal.
    EXPECT_EQ(b.GetShownState(), CBaseMenuButton::bsNormal);
    MoveTo(310, 310);
    Run(b);
    EXPECT_EQ(b.GetShownState(), CBaseMenuButton::bsHover);
    Button(true);
    Run(b);
    EXPECT_EQ(b.GetShownState(), CBaseMenuButton::bsPressed);
    Button(false);
    Run(b);
    // Disabled after the release, the button shows the disabled state in the next frame.
    b.SetEnabled(false);
    Run(b);
    EXPECT_EQ(b.GetShownState(), CBaseMenuButton::bsDisabled);
    EXPECT_EQ(events.events, (Events {"enter ", "down ", "up ", "click "}));

    // Focus puts the pointer on the centre.
    b.SetFocus();
    // The centre of (300, 300)–(324, 324) is (312, 312).
    EXPECT_EQ(core().GetMouse()->GetX(), 312);
    EXPECT_EQ(core().GetMouse()->GetY(), 312);
}

}  // namespace

namespace {

TEST_F(ButtonTest, GlyphPolygonNarrowsTheHotArea) {
    // A glyph whose animation frame carries a triangle over the button's left part.
    UseScratch();
    data_test::WriteBytes("Textures/tri.xml",
                          "<Animation speed='3'><Frame tex_rect='0 0 128 40' poly='3 0 0 64 0 0 40'/></Animation>");
    WriteWhitePng("Textures/tri.png", 128, 40);
    auto b = MakeButton("<Glyph><graphics texture='Textures\\tri.png' width='120' height='40'>"
                        "<animation file='Textures\\tri.xml'/></graphics></Glyph>");
    ASSERT_TRUE(b->GetCurrentGlyph()->GetAnimation()->HasPolygons());
    struct Case {
        int x, y;
        bool over;
    };
    // All four points lie inside the 120x40 button rectangle, so only the glyph's polygon decides
    // whether each one is over.
    for (const Case& c : {Case {110, 105, true}, Case {150, 102, true}, Case {200, 130, false}, Case {160, 135, false}}) {
        MoveTo(c.x, c.y);
        Run(*b, 2);
        EXPECT_EQ(b->IsOver(), c.over) << c.x << "," << c.y;
    }
}

}  // namespace
