// A press is judged against the frame that was on the screen when it went
// down: the frame presented last before the press's time, not the one the
// next update draws; one older than the frames kept, by the oldest kept, and
// one stamped while the frame on the screen did not show the control acts on
// nothing. A press acts only released on the control without having left it
// since the pointer was on it. A panel slides in from the left at the shipped speed,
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
#include <vector>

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

    // The panel comes in from `from` (none: it shows at rest at once).
    void NewPanel(const CVector2& from = CVector2(1, 0)) {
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
        // In from the left by default: the right edges lead.
        manager.SetPanelDirections(dialog.get(), from, CVector2(0, 0) - from);
        drawn_.clear();
        presented_.clear();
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
        presented_[frame_] = PresentTick();
    }
    // Frames up to `last`, paced from two before it.
    void FramesTo(int last) {
        while (frame_ < last) PanelFrame(frame_ + 2 >= last);
    }
    void UntilSettledAndUpdated() {
        while (!manager.IsReady(dialog.get())) PanelFrame(true);
        PanelFrame(true);
    }
    CBaseControl& Pressable(Target t) const {
        return *dialog->FindControl(t == Target::kButton ? "B" : t == Target::kArrow ? "TB" : "PC");
    }
    // The input goes down at tick `tick`, the pointer where it is.
    void PressAt(bool enter, uint32_t tick) {
        if (enter) {
            window()->InjectKeyAt(plat::VK_RETURN, true, tick);
            Drain();
        } else {
            window()->InjectMouseButton(0, true, tick);
        }
    }
    static void Release(bool enter) {
        if (enter)
            Key(plat::VK_RETURN, false);
        else
            Button(false);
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
    std::map<int, uint32_t> presented_;  // frame -> the tick it went to the screen at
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

// Where a press begins, and on which input: on the settled button, or on the
// button as drawn in the slide, which then settles away from the pointer.
struct PressStart {
    const char* name;
    bool enter;  // Enter with the pointer there, else the left button
    bool in_slide;
};

TEST_F(PressOnScreenTest, APressActsOnlyReleasedOnTheButtonWithoutHavingLeftIt) {
    const PressStart starts[] = {
        {"mouse on the settled button", false, false},
        {"Enter on the settled button", true, false},
        {"mouse on the button as drawn in the slide", false, true},
        {"Enter on the button as drawn in the slide", true, true},
    };
    // Where the pointer goes, a frame at each point, once the panel settled.
    enum Point { kOn, kOff };
    struct Path {
        const char* name;
        std::vector<Point> points;
        bool acts;
    };
    const Path paths[] = {
        {"released on it", {kOn}, true},
        {"released off it", {kOff}, false},
        {"onto it, off it, released off it", {kOn, kOff}, false},
        {"onto it, off it, back onto it, released on it", {kOn, kOff, kOn}, false},
    };
    const Rect r = Settled(Target::kButton);
    const int on_x = (r.left + r.right) / 2;
    const int off_y = r.bottom + 30;  // bare screen below the button
    const int kSlideFrame = 30;
    for (const PressStart& start : starts) {
        for (const Path& path : paths) {
            SCOPED_TRACE(std::string(start.name) + ", " + path.name);
            NewPanel();
            if (start.in_slide) {
                FramesTo(kSlideFrame);
                const int x = on_x + drawn_.at(kSlideFrame);
                ASSERT_LT(x, r.left) << "the pointer is off the button once it settles";
                MoveTo(x, r.MidY());
                PressAt(start.enter, PresentTick() + 1);
                PanelFrame(true);
                UntilSettledAndUpdated();
            } else {
                UntilSettledAndUpdated();
                MoveTo(on_x, r.MidY());
                PanelFrame(true);
                PressAt(start.enter, PresentTick() + 1);
                PanelFrame(true);
            }
            ASSERT_EQ(values.Count("down B"), 1);
            bool left_it = false, was_on = !start.in_slide;
            for (const Point p : path.points) {
                left_it = left_it || (was_on && p == kOff);
                was_on = p == kOn;
                MoveTo(on_x, p == kOn ? r.MidY() : off_y);
                PanelFrame(true);
            }
            // The press ends as the pointer leaves the button; one that slid
            // from under the pointer holds until the pointer has been on it.
            EXPECT_EQ(Pressable(Target::kButton).IsPressed(), !left_it);
            Release(start.enter);
            PanelFrame(true);
            PanelFrame(true);
            EXPECT_EQ(values.Count("up B"), path.acts ? 1 : 0);
            EXPECT_EQ(values.Count("click B"), path.acts ? 1 : 0);
            ReleaseAll();
        }
    }
}

TEST_F(PressOnScreenTest, APressStampedWhileTheFrameOnScreenDidNotShowTheControlActsOnNothing) {
    struct Case {
        const char* name;
        bool enter;
        bool slides;   // the panel slides in from the left, else it shows at rest at once
        bool after;    // stamped just after the present of the panel's first frame, else just before
        bool acts;
    };
    // The pointer rests on the settled button: the panel's first frame draws
    // the sliding panel far off it, the one at rest on it.
    const Case cases[] = {
        {"mouse, just before the sliding panel's first frame", false, true, false, false},
        {"mouse, just before the first frame of the panel at rest", false, false, false, false},
        {"mouse, just after the first frame of the panel at rest", false, false, true, true},
        {"Enter, just before the first frame of the panel at rest", true, false, false, false},
        {"Enter, just after the first frame of the panel at rest", true, false, true, true},
    };
    const Rect r = Settled(Target::kButton);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewPanel(c.slides ? CVector2(1, 0) : CVector2(0, 0));
        MoveTo((r.left + r.right) / 2, r.MidY());
        PanelFrame(true);
        ASSERT_TRUE(manager.GetSlide(dialog.get())->IsMoving() || !c.slides);
        // Read at the next frame's poll, as after a long frame.
        PressAt(c.enter, c.after ? PresentTick() + 1 : PresentTick() - 1);
        PanelFrame(true);
        UntilSettledAndUpdated();
        Release(c.enter);
        PanelFrame(true);
        PanelFrame(true);
        EXPECT_EQ(values.Count("down B"), c.acts ? 1 : 0);
        EXPECT_EQ(values.Count("click B"), c.acts ? 1 : 0);
        ReleaseAll();
    }
}

// A press read after four frames were presented since it went down is older
// than the frames kept: it is judged by the oldest one kept, the nearest to
// its time that is known, as a press in that frame would be.
TEST_F(PressOnScreenTest, APressOlderThanTheFramesKeptIsJudgedByTheOldestKept) {
    struct Case {
        const char* name;
        bool enter;
        bool slides;  // read during the slide, else on the settled panel
        int ago;      // stamped this long before the present of the oldest frame kept (0: just after it)
        int dx;       // from the settled button's middle, else from an edge as drawn in the oldest frame kept
        bool acts;
    };
    constexpr int kInsideTrailing = -1000, kOutsideLeading = 1000;
    const Case cases[] = {
        {"mouse, in the oldest frame kept", false, false, 0, 0, true},
        {"mouse, just before it", false, false, 1, 0, true},
        {"mouse, a second before it", false, false, 1000, 0, true},
        {"Enter, in the oldest frame kept", true, false, 0, 0, true},
        {"Enter, a second before it", true, false, 1000, 0, true},
        {"mouse in the slide, 2 px inside the trailing edge as the oldest frame kept drew it", false, true, 1,
         kInsideTrailing, true},
        {"mouse in the slide, 2 px outside the leading edge as the oldest frame kept drew it", false, true, 1,
         kOutsideLeading, false},
        {"Enter in the slide, 2 px inside the trailing edge as the oldest frame kept drew it", true, true, 1,
         kInsideTrailing, true},
        {"Enter in the slide, 2 px outside the leading edge as the oldest frame kept drew it", true, true, 1,
         kOutsideLeading, false},
    };
    const Rect r = Settled(Target::kButton);
    const int kSlideFrame = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewPanel();
        if (c.slides) {
            FramesTo(kSlideFrame);
        } else {
            UntilSettledAndUpdated();
            for (int i = 0; i < 6; ++i) PanelFrame(true);
        }
        // Read at the next poll: the frames kept are this one and the three before.
        const int oldest = frame_ - 3;
        const int drawn_at = c.slides ? drawn_.at(oldest) : 0;
        const int x = c.dx == kInsideTrailing ? r.left + drawn_at + 2
                      : c.dx == kOutsideLeading ? r.right + drawn_at + 2
                                                : (r.left + r.right) / 2 + c.dx;
        if (c.slides) {
            ASSERT_GT(r.right + drawn_.at(frame_), x) << "on the button as the newest frame drew it";
        }
        MoveTo(x, r.MidY());
        PressAt(c.enter, presented_.at(oldest) + (c.ago ? -c.ago : 1));
        PanelFrame(true);
        UntilSettledAndUpdated();
        MoveTo((r.left + r.right) / 2, r.MidY());
        PanelFrame(true);
        Release(c.enter);
        PanelFrame(true);
        PanelFrame(true);
        EXPECT_EQ(values.Count("down B"), c.acts ? 1 : 0);
        EXPECT_EQ(values.Count("click B"), c.acts ? 1 : 0);
        ReleaseAll();
    }
}

}  // namespace
