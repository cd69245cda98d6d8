// A press is judged against the frame that was on the screen when it went
// down: the frame presented last before the press's time, not the one the
// next update draws. A panel slides in from the left at the shipped speed,
// its frames presented on the real clock; presses stamped just before and
// just after a present land 2 pixels inside or outside the leading and
// trailing edges of a button, a track bar's arrow and a page tab as drawn in
// that frame, in the slide and at the first update after it. Each is the
// control's press exactly where that frame showed the control, and is then
// released on the settled control. A click wholly inside the slide, on the
// button as drawn at its press and at its release, acts once.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/base_app.h"
#include "engine/variables.h"
#include "engine/xml_file.h"
#include "gui/base_dialog.h"
#include "gui/menu_page_control.h"
#include "gui/panel_manager.h"
#include "gui2_test_support.h"
#include "platform/render_device.h"
#include "platform/system.h"

using namespace gui_test;

namespace {

// The button, the track bar (shipped kind 0: its right arrow from 540 to 564)
// and the page control (tabs 140 wide from 100, the second from 260 to 400).
const char* kPanel = R"(<Dialog>
  <Control type="BUTTON" id="B" left="300" top="100" width="120" height="40"/>
  <Control type="TRACKBAR" id="TB" kind="0" left="300" top="200" width="264" height="24"/>
  <Control type="PAGECONTROL" id="PC" left="100" top="300" width="600" height="250">
    <Page caption="Page_Rules"/><Page caption="Page_Bonuses"/></Control>
</Dialog>)";

enum class Target { kButton, kArrow, kTab };
enum class Edge { kLeading, kTrailing };

struct Rect {
    int left, top, right, bottom;
    int MidY() const { return (top + bottom) / 2; }
};

class PressOnScreenTest : public Gui2Test {
protected:
    void SetUp() override {
        Gui2Test::SetUp();
        const CXMLFile cfg("Settings\\GameCFG.xml");
        vars.Register("m_panel_speed", cfg.SelectSingleNode("//GameCFG").GetAttributeFloat("m_panel_speed", 0));
        CPanelSlide::SetGameVariables(&vars);
    }
    void TearDown() override {
        manager.Reset();
        CPanelSlide::SetGameVariables(nullptr);
        Key(plat::VK_RETURN, false);
        Gui2Test::TearDown();
    }

    void NewPanel() {
        if (dialog) {
            manager.Reset();
            manager.RemovePanel(dialog.get());
        }
        dialog = std::make_unique<CBaseDialog>();
        dialog->LoadWithHandler(Node(kPanel, "//Dialog"), &values);
        bar = dynamic_cast<CMenuTrackBar*>(dialog->FindControl("TB"));
        ASSERT_NE(bar, nullptr);
        bar->SetMax(10);
        bar->SetPosition(0);
        values.Clear();
        manager.AddPanel(dialog.get(), 0);
        // In from the left: the right edges lead.
        manager.SetPanelDirections(dialog.get(), CVector2(1, 0), CVector2(-1, 0));
        drawn_.clear();
        frame_ = 0;
        manager.ShowPanel(dialog.get(), true);
    }
    // The control's settled rectangle.
    Rect Settled(Target t) const {
        switch (t) {
            case Target::kButton: return {300, 100, 420, 140};
            case Target::kArrow: return {540, 200, 564, 224};
            case Target::kTab: return {260, 300, 400, 340};
        }
        return {};
    }
    // Where the frame after this one draws the panel (its x offset).
    int NextOffset() const {
        const CPanelSlide* slide = manager.GetSlide(dialog.get());
        return slide->IsMoving() ? static_cast<int>(slide->GetSliderIn().GetCurrent().x) : 0;
    }
    // One frame of the panel; paced, it starts one frame period after the
    // last present, as the main loop starts its frames.
    void PanelFrame(bool paced) {
        if (paced) plat::SleepUntil(PresentTick() + g_FramePeriod);
        drawn_[++frame_] = NextOffset();
        Frame([&] { manager.Render(); });
    }
    // Frames up to `last`, paced from two before it.
    void FramesTo(int last) {
        while (frame_ < last) PanelFrame(frame_ + 2 >= last);
    }
    void UntilSettledAndUpdated() {
        while (!manager.IsReady(dialog.get())) PanelFrame(true);
        PanelFrame(true);
    }
    static uint32_t PresentTick() { return core().GetGraphicsDevice()->GetDevice()->GetPresentTick(); }

    bool Acted(Target t) const {
        switch (t) {
            case Target::kButton: return values.Count("click B") == 1;
            case Target::kArrow: return bar->GetPosition() == 1;
            case Target::kTab: return values.Count("sel 1 PC") == 1;
        }
        return false;
    }

    CVariables vars;
    CPanelManager manager;
    std::unique_ptr<CBaseDialog> dialog;
    CMenuTrackBar* bar = nullptr;
    std::map<int, int> drawn_;  // frame -> the panel's x offset in it
    int frame_ = 0;
};

TEST_F(PressOnScreenTest, APressCountsOnTheControlAsTheFrameOnScreenHeldIt) {
    struct Input {
        const char* name;
        Target target;
        bool enter;  // Enter with the pointer there, else the left button
    };
    const Input inputs[] = {
        {"button, mouse", Target::kButton, false},
        {"button, Enter", Target::kButton, true},
        {"track bar's right arrow, mouse", Target::kArrow, false},
        {"second page tab, mouse", Target::kTab, false},
    };
    // The frame after whose present the press is stamped: one in the slide,
    // the slide's last (the press read at the first update).
    const int kSlideFrame = 30;
    int last_slide_frame = 0;
    for (const Input& in : inputs) {
        for (const int k : {kSlideFrame, 0}) {
            for (const bool after : {false, true}) {
                for (const Edge edge : {Edge::kLeading, Edge::kTrailing}) {
                    for (const bool inside : {true, false}) {
                        NewPanel();
                        if (last_slide_frame == 0) {
                            // The frame count of a slide, once.
                            while (manager.GetSlide(dialog.get())->IsMoving()) PanelFrame(false);
                            last_slide_frame = frame_;
                            NewPanel();
                        }
                        const int press_frame = k ? k : last_slide_frame;
                        FramesTo(press_frame);
                        // Just before its present the frame before showed; just after, this one.
                        const int shown = after ? press_frame : press_frame - 1;
                        const uint32_t tick = after ? PresentTick() + 1 : PresentTick() - 1;
                        const Rect r = Settled(in.target);
                        const int edge_x = (edge == Edge::kLeading ? r.right : r.left) + drawn_.at(shown);
                        const int into = edge == Edge::kLeading ? -1 : 1;
                        const int x = edge_x + (inside ? 2 : -2) * into;
                        SCOPED_TRACE(std::string(in.name) + (k ? ", in the slide" : ", read at the first update") +
                                     (after ? ", just after" : ", just before") + " the present of frame " +
                                     std::to_string(press_frame) + ", 2 px " + (inside ? "inside" : "outside") +
                                     (edge == Edge::kLeading ? " the leading" : " the trailing") +
                                     " edge as drawn in frame " + std::to_string(shown) + " (x " +
                                     std::to_string(x) + ")");
                        ASSERT_GT(drawn_.at(shown), -800);
                        MoveTo(x, r.MidY());
                        if (in.enter) {
                            window()->InjectKeyAt(plat::VK_RETURN, true, tick);
                            Drain();
                        } else {
                            window()->InjectMouseButton(0, true, tick);
                        }
                        PanelFrame(true);
                        UntilSettledAndUpdated();
                        // Released on the settled control.
                        MoveTo((r.left + r.right) / 2, r.MidY());
                        PanelFrame(true);
                        if (in.enter)
                            Key(plat::VK_RETURN, false);
                        else
                            Button(false);
                        PanelFrame(true);
                        PanelFrame(true);
                        EXPECT_EQ(Acted(in.target), inside);
                        EXPECT_LE(values.Count("click"), inside ? 1 : 0);
                        ReleaseAll();
                    }
                }
            }
        }
    }
}

TEST_F(PressOnScreenTest, AClickWhollyInsideTheSlideOnTheButtonAsDrawnActsOnceOnItsRelease) {
    struct Click {
        const char* name;
        int release_dx;  // from the button's middle as drawn at the release
        bool acts;
    };
    const Click clicks[] = {
        {"released on the button as drawn", 0, true},
        {"released 2 px behind its trailing edge as drawn", -62, false},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.name);
        NewPanel();
        const Rect r = Settled(Target::kButton);
        FramesTo(20);
        MoveTo((r.left + r.right) / 2 + drawn_.at(20), r.MidY());
        window()->InjectMouseButton(0, true, PresentTick() + 1);
        FramesTo(22);
        MoveTo((r.left + r.right) / 2 + drawn_.at(22) + c.release_dx, r.MidY());
        window()->InjectMouseButton(0, false, PresentTick() + 1);
        UntilSettledAndUpdated();
        for (int i = 0; i < 3; ++i) PanelFrame(false);
        EXPECT_EQ(values.Count("down B"), c.acts ? 1 : 0);
        EXPECT_EQ(values.Count("click B"), c.acts ? 1 : 0);
        ReleaseAll();
    }
}

}  // namespace
