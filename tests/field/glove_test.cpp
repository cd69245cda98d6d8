// The artefacts of the glove on the shipped Artefact.xml: the fragment's
// flight path, landing in the next cell, completion with its colouring and
// trophy, the saved artefact with its checks, and the trophy room.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/xml_file.h"
#include "field/flying_fragment.h"
#include "field/game_cfg.h"
#include "glove_test_support.h"
#include "graphics/object_2d.h"

namespace {

using field_test::GloveTest;
using field_test::XmlNode;

// Restore(id, kCells - 1) leaves exactly one open cell, so a single fragment completes the
// artefact, and Restore(id, kCells) restores it already complete.
constexpr int kCells = 10;       // every shipped artefact has ten cells
// Artefact n's fragment kind is kFragmentKind + n, so artefact 1 expects 22 once it is active.
constexpr int kFragmentKind = 21;  // the first artefact's fragment ball

// The valid ids run from 0 to GetBaseCount() - 1, and each one is checked against the balls'
// descriptions, because its fragment must be a ball kind the field knows.
TEST_F(GloveTest, ShippedArtefactsAreOnePerEpisodeWithFullDescriptions) {
    ASSERT_GE(glove_->GetBaseCount(), 4);
    for (int id = 0; id < glove_->GetBaseCount(); ++id) {
        const ArtefactDesc& desc = glove_->GetDesc(id);
        EXPECT_EQ(static_cast<int>(desc.cells.size()), kCells) << id;
        EXPECT_EQ(desc.fragment_graph_type, kFragmentKind + id) << id;
        // The fragment ball is a kind of the balls field with life -1.
        const BallDesc* ball = balls_->FindDesc(desc.fragment_graph_type);
        ASSERT_NE(ball, nullptr) << id;
        EXPECT_EQ(ball->life, -1) << id;
        EXPECT_FALSE(desc.base_color.graphics.texture.empty());
        // Pages count from 1, so artefact 0 is on page 1.
        EXPECT_EQ(desc.page, id + 1);
    }
    EXPECT_FALSE(glove_->IsValidBase(-1));
    EXPECT_FALSE(glove_->IsValidBase(glove_->GetBaseCount()));
}

// A far target gives four points: the start, one cell down and to the left, the start of the row
// under (one cell left of the field's edge), then the target.
TEST_F(GloveTest, FlightPathDropsRunsAlongTheRowThenTurnsOrGoesStraightWhenNear) {
    const float cw = g_GameCFG->GetCellWidth(), ch = g_GameCFG->GetCellHeight();
    // A ball in row 2 of the field at (100, 100): its row under starts at y = 100 + 3 cells.
    const CVector2 from(208, 172), to(676, 428);
    const std::vector<CVector2> far = CFlyingFragment::FlightPoints(from, to, false);
    ASSERT_EQ(far.size(), 4u);
    EXPECT_EQ(far[0], from);
    EXPECT_EQ(far[1], CVector2(from.x - cw, from.y + ch));
    EXPECT_EQ(far[2], CVector2(100 - cw, 100 + 3 * ch));
    EXPECT_EQ(far[3], to);

    struct Case {
        CVector2 to;
        bool straight;
    };
    // The first two targets lie about 3.61 px and 3.96 px from the start, and both go straight in
    // two points. The third lies exactly 4 px away and takes the full four-point path.
    for (const Case& c : {Case {CVector2(211, 174), true}, Case {CVector2(210.8f, 174.8f), true},
                          Case {CVector2(212, 172), false}}) {
        EXPECT_EQ(CFlyingFragment::FlightPoints(from, c.to, false).size(), c.straight ? 2u : 4u) << c.to.x;
    }

    // About one path point per 5 pixels of the straight distance in each span.
    CCurve path;
    ASSERT_TRUE(CFlyingFragment::BuildFlightPath(path, from, to, false));
    const float distance = std::hypot(to.x - from.x, to.y - from.y);
    // The straight distance is hypot(468, 256), about 533.4, so roughly 3 × 533.4 / 5, about 320
    // points, is expected, within 4.
    EXPECT_NEAR(path.GetPathPointCount(), 3 * distance / 5, 4);
    EXPECT_EQ(path.GetPathPoints().back(), to);
    CCurve near;
    // Even the straight two-point path starts and ends exactly on its endpoints.
    ASSERT_TRUE(CFlyingFragment::BuildFlightPath(near, from, CVector2(210, 173), false));
    EXPECT_EQ(near.GetPathPoints().front(), from);
    EXPECT_EQ(near.GetPathPoints().back(), CVector2(210, 173));
}

// Three cells are restored, so the flying fragment is bound for cell index 3 and the placed count
// becomes 4. While it flies, the glove is not idle and has started one trail emitter.
TEST_F(GloveTest, FragmentFliesFromTheFieldAndLandsInTheNextCell) {
    glove_->SetActiveArtefact(0);
    glove_->SetArtefactShown(true);
    Restore(0, 3);
    EXPECT_EQ(glove_->NextFragmentGraphType(), kFragmentKind);
    std::shared_ptr<CBall> ball = TakeFragment();
    const CVector2 start(ball->GetGraphObj()->GetLeft(), ball->GetGraphObj()->GetTop());
    glove_->FlyFragmentToArtefact(ball);
    ball.reset();
    EXPECT_TRUE(Queued("arte_fly"));
    EXPECT_EQ(glove_->GetFlyingCount(0), 1);
    EXPECT_FALSE(glove_->IsIdle());
    ASSERT_EQ(Recorder().emitters.size(), 1u);
    EXPECT_EQ(Recorder().emitters[0].name, "fragment_trail");

    // It first moves down and to the left, away from the artefact.
    Frame();
    // The first step goes away from the artefact, which lies right and below, because the path
    // opens with the down-left point.
    const CVector2 first = glove_->GetFlyingFragments().front()->GetPosition();
    EXPECT_LT(first.x, start.x);
    EXPECT_GT(first.y, start.y);

    ASSERT_TRUE(RunUntil([&] { return glove_->GetFlyingFragments().empty(); }));
    // Four cells are placed: the three restored and the landed one. The landed cell sits at the
    // description's position plus that cell's offset.
    EXPECT_EQ(glove_->GetPlacedCount(0), 4);
    const ArtefactDesc& desc = glove_->GetDesc(0);
    const C2DObject& landed = *glove_->GetRecord(0)->cells[3];
    EXPECT_EQ(landed.GetLeft(), desc.pos.x + desc.cells[3].offset.x);
    EXPECT_EQ(landed.GetTop(), desc.pos.y + desc.cells[3].offset.y);
    EXPECT_TRUE(Queued("arte_cell"));
    // The landing burst is the effect named by the target cell's own explosion entry.
    const auto& burst = Recorder().emitters.back();
    EXPECT_EQ(burst.name, desc.cells[3].explosion);
    // With 4 of 10 cells placed, the artefact is not coloured yet.
    EXPECT_FALSE(glove_->IsColored(0));
    ASSERT_TRUE(RunUntil([&] { return glove_->IsIdle(); }));
}

// Only the active artefact can take a fragment. Its next kind becomes -1 as soon as the last open
// cell is claimed by a fragment in flight, not only once it lands.
TEST_F(GloveTest, NextFragmentKindIsMinusOneOnceEveryCellIsTakenOrWithoutArtefact) {
    EXPECT_EQ(glove_->NextFragmentGraphType(), -1);  // no active artefact
    glove_->SetActiveArtefact(1);
    Restore(1, kCells - 1);
    EXPECT_EQ(glove_->NextFragmentGraphType(), kFragmentKind + 1);
    glove_->FlyFragmentToArtefact(TakeFragment());
    // The last cell is taken by the fragment in flight.
    EXPECT_EQ(glove_->NextFragmentGraphType(), -1);
    // A further fragment has no cell left and throws, just as selecting the id one past the last
    // base does.
    EXPECT_THROW(glove_->FlyFragmentToArtefact(TakeFragment(0)), std::exception);
    EXPECT_THROW(glove_->SetActiveArtefact(glove_->GetBaseCount()), std::exception);
}

TEST_F(GloveTest, LandingTheLastCellColoursTheArtefactAndCollectsItsTrophy) {
    // The trophy must exist before completion so that completing can mark it collected.
    glove_->AddTrophy(0);
    glove_->SetActiveArtefact(0);
    Restore(0, kCells - 1);
    glove_->FlyFragmentToArtefact(TakeFragment());
    ASSERT_TRUE(RunUntil([&] { return glove_->GetFlyingFragments().empty(); }));
    EXPECT_EQ(glove_->GetPlacedCount(0), kCells);
    // Coloured in the next update, with its effects and completion burst.
    EXPECT_FALSE(glove_->IsEffectsDone());
    // Colouring waits for the glove's next Update after the landing, not the landing frame itself.
    glove_->Update();
    ASSERT_TRUE(glove_->IsColored(0));
    const ArtefactDesc& desc = glove_->GetDesc(0);
    EXPECT_EQ(glove_->GetRecord(0)->color->GetLeft(), desc.pos.x + desc.base_color.offset.x);
    EXPECT_EQ(Recorder().emitters.back().name, desc.color_explosion);
    EXPECT_EQ(Recorder().emitters.back().x, desc.pos.x + desc.expl_offset.x);
    EXPECT_GE(sounds_->CountPlayed(desc.color_sound), 1);
    const Trophy& trophy = glove_->GetTrophies()[0];
    EXPECT_TRUE(trophy.collected);
    EXPECT_FALSE(trophy.visible);  // until the trophy room's arrival
    // The blink and the glow run, then everything settles.
    glove_->Update();
    EXPECT_FALSE(glove_->GetRecord(0)->effects.empty());
    ASSERT_TRUE(RunUntil([&] { return glove_->IsIdle(); }));
    // Once everything settles, the colour layer is fully opaque.
    EXPECT_EQ(glove_->GetRecord(0)->color->GetAlpha(0), 255);
}

// The save is taken while the tenth fragment still flies. It already writes kCells placed, because
// the fragment in flight has claimed its cell.
TEST_F(GloveTest, SaveDuringAFlightRestoresTheFragmentAsPlacedAndTheFlightDoesNotLandAgain) {
    glove_->SetActiveArtefact(0);
    glove_->SetArtefactShown(true);
    Restore(0, kCells - 1);
    glove_->FlyFragmentToArtefact(TakeFragment());
    Frame();

    CXMLFile saved;
    ASSERT_TRUE(saved.CreateRoot("Suspended"));
    CXMLNode root = saved.SelectSingleNode("/Suspended");
    ASSERT_TRUE(glove_->Serialize(saved, root));
    const CXMLNode artefact = root.SelectSingleNode("Artefact");
    EXPECT_EQ(artefact.GetAttributeInt("active_artefact", -1), 0);
    EXPECT_EQ(artefact.GetAttributeInt("fragment", -1), kCells);
    EXPECT_TRUE(artefact.GetAttributeBool("show", false));

    // Restored while the fragment still flies: the artefact is complete at
    // once, and the fragment arriving afterwards does not land.
    ASSERT_TRUE(glove_->Deserialize(root));
    EXPECT_EQ(glove_->GetPlacedCount(0), kCells);
    EXPECT_TRUE(glove_->IsColored(0));
    ASSERT_TRUE(RunUntil([&] { return glove_->GetFlyingFragments().empty(); }));
    EXPECT_EQ(glove_->GetPlacedCount(0), kCells);
    EXPECT_TRUE(glove_->IsArtefactShown());
}

// The cases run in order on one glove. When a case's id is refused, the expected active id is the
// one left by the case before. Refused ids still apply the fragment count to the kept artefact.
// Counts outside 0..kCells are clamped and still succeed.
TEST_F(GloveTest, DamagedSavedArtefactIsCheckedLoggedAndNeverThrows) {
    glove_->SetActiveArtefact(2);
    struct Case {
        const char* xml;
        int active;
        int placed;
        bool ok;
    };
    const Case cases[] = {
        {R"(<S><Artefact active_artefact="99" fragment="2" show="1"/></S>)", 2, 2, false},  // unknown id: kept
        {R"(<S><Artefact active_artefact="-5" fragment="1"/></S>)", 2, 1, false},
        {R"(<S><Artefact active_artefact="1" fragment="99"/></S>)", 1, kCells, true},  // a count is held
        {R"(<S><Artefact active_artefact="0" fragment="-3"/></S>)", 0, 0, true},
        {R"(<S><Artefact active_artefact="1" fragment="2"/></S>)", 1, 2, true},
        {R"(<S><Artefact active_artefact="x" fragment="y"/></S>)", 1, 0, false},  // text is no artefact 0
        {R"(<S><Other/></S>)", 1, 0, false},                                     // no node
    };
    for (const Case& c : cases) {
        // Starting from the opposite of the expected result makes a throw that skips the
        // assignment fail the equality check as well.
        bool ok = !c.ok;
        EXPECT_NO_THROW(ok = glove_->Deserialize(XmlNode(c.xml))) << c.xml;
        EXPECT_EQ(ok, c.ok) << c.xml;
        EXPECT_EQ(glove_->GetActiveArtefact(), c.active) << c.xml;
        EXPECT_EQ(glove_->GetPlacedCount(c.active), c.placed) << c.xml;
    }
}

// The panel starts hidden at slide_end. Showing slides it to slide_begin with one show sound,
// hiding brings it back with one hide sound, and a repeated show starts no move and no sound.
TEST_F(GloveTest, PanelSlidesBetweenItsPositionsWithItsSounds) {
    glove_->SetActiveArtefact(0);
    const ArtefactDesc& desc = glove_->GetDesc(0);
    EXPECT_EQ(glove_->GetSlider().GetCurrent(), desc.slide_end);
    glove_->ShowArtefact(true);
    EXPECT_TRUE(glove_->IsPanelMoving());
    EXPECT_FALSE(glove_->IsPanelIdle());
    ASSERT_TRUE(RunUntil([&] { return !glove_->IsPanelMoving(); }));
    EXPECT_EQ(glove_->GetSlider().GetCurrent(), desc.slide_begin);
    EXPECT_EQ(sounds_->CountPlayed(desc.sound_show), 1);
    glove_->ShowArtefact(true);  // already shown: nothing
    EXPECT_FALSE(glove_->IsPanelMoving());
    glove_->ShowArtefact(false);
    ASSERT_TRUE(RunUntil([&] { return glove_->IsPanelIdle(); }));
    EXPECT_EQ(glove_->GetSlider().GetCurrent(), desc.slide_end);
    EXPECT_EQ(sounds_->CountPlayed(desc.sound_hide), 1);
}

// Two artefacts are filled, one of them completed, and a flight is started so that the reset must
// clear placed cells, colouring and flights. Only Clear drops the active artefact back to -1.
TEST_F(GloveTest, ResetArtefactsEmptiesEveryArtefactAndFlight) {
    glove_->SetActiveArtefact(0);
    Restore(0, kCells);
    glove_->SetActiveArtefact(1);
    Restore(1, 4);
    glove_->FlyFragmentToArtefact(TakeFragment());
    glove_->ResetArtefacts();
    for (int id : {0, 1}) {
        EXPECT_EQ(glove_->GetPlacedCount(id), 0);
        EXPECT_FALSE(glove_->IsColored(id));
    }
    EXPECT_TRUE(glove_->GetFlyingFragments().empty());
    EXPECT_TRUE(glove_->IsIdle());
    glove_->Clear();
    EXPECT_EQ(glove_->GetActiveArtefact(), -1);
}

// ---------------------------------------------------------------- trophy room

class TrophyRoomTest : public GloveTest {
protected:
    // Every base gets a trophy up front, so each test starts with a full room of collected
    // trophies.
    void SetUp() override {
        GloveTest::SetUp();
        for (int id = 0; id < glove_->GetBaseCount(); ++id) glove_->AddTrophy(id);
    }
    // This lists only trophies that are both collected and visible, in the room's order.
    std::vector<int> Shown() const {
        std::vector<int> ids;
        for (const Trophy& trophy : glove_->GetTrophies())
            if (trophy.collected && trophy.visible) ids.push_back(trophy.id);
        return ids;
    }
};

TEST_F(TrophyRoomTest, ShowTrophiesShowsTheFirstNAndHidesTheRest) {
    struct Case {
        int n;
        std::vector<int> shown;
    };
    // Five bases make n = 99 show all five, ids 0 to 4. A negative n shows none, like zero.
    for (const Case& c : {Case {2, {0, 1}}, Case {0, {}}, Case {99, {0, 1, 2, 3, 4}}, Case {-1, {}}}) {
        glove_->ShowTrophies(c.n);
        EXPECT_EQ(Shown(), c.shown) << c.n;
    }
    // A trophy already in the room cannot be added twice, and a negative id is refused.
    EXPECT_THROW(glove_->AddTrophy(3), std::exception);
    EXPECT_THROW(glove_->AddTrophy(-1), std::exception);
}

TEST_F(TrophyRoomTest, TrophiesRoundTripThroughTheSavedGame) {
    glove_->ShowTrophies(3);
    CXMLFile saved;
    ASSERT_TRUE(saved.CreateRoot("Suspended"));
    CXMLNode root = saved.SelectSingleNode("/Suspended");
    ASSERT_TRUE(glove_->Serialize(saved, root));
    const CXMLNodeList written = root.SelectNodes("TrophyRoom/Trophy");
    // Only the three shown trophies are written, so the third node carries id 2.
    ASSERT_EQ(written.GetLength(), 3);
    EXPECT_EQ(written.GetItem(2).GetAttributeInt("id", -1), 2);

    glove_->ResetTrophyRoom();
    EXPECT_TRUE(Shown().empty());
    glove_->DeserializeTrophyRoom(root);
    EXPECT_EQ(Shown(), (std::vector<int> {0, 1, 2}));

    // Unknown ids are ignored, and so is text that is no id (never trophy 0);
    // player data without the node gives an empty room.
    glove_->DeserializeTrophyRoom(XmlNode(
        R"(<S><TrophyRoom><Trophy id="4"/><Trophy id="77"/><Trophy id="abc"/><Trophy/></TrophyRoom></S>)"));
    EXPECT_EQ(Shown(), (std::vector<int> {4}));
    const std::string log = NewLog();
    EXPECT_NE(log.find("the saved trophy 2's id \"abc\" is not a number; it is ignored."), std::string::npos) << log;
    EXPECT_NE(log.find("the saved trophy 3 has no id; it is ignored."), std::string::npos) << log;
    EXPECT_NO_THROW(glove_->DeserializeTrophyRoom(CXMLNode()));
    EXPECT_TRUE(Shown().empty());
}

// A damaged save with thousands of unknown trophies does not flood the log.
TEST_F(TrophyRoomTest, ManyUnknownTrophiesLeaveAFewLogLines) {
    std::string room = "<S><TrophyRoom>";
    // This builds 2000 unknown ids interleaved with 2000 repeats of trophy 1. The repeats still
    // leave trophy 1 listed once.
    for (int i = 0; i < 2000; ++i) room += "<Trophy id=\"77\"/><Trophy id=\"1\"/>";
    glove_->DeserializeTrophyRoom(XmlNode(room + "</TrophyRoom></S>"));
    EXPECT_EQ(Shown(), (std::vector<int> {1}));
    const std::string log = NewLog();
    // Only a few of the unknown-id lines are written out in full; the rest are folded into one
    // count.
    EXPECT_EQ(data_test::CountOf(log, "saved trophy id 77 is not in the trophy room"), 4) << log;
    EXPECT_NE(log.find("ignored. (and 1997 more like it"), std::string::npos) << log;
}

TEST_F(TrophyRoomTest, CompletedArtefactFliesIntoTheRoomAndBecomesAVisibleTrophy) {
    glove_->SetActiveArtefact(1);
    // Restoring a full count colours artefact 1 at once, so the room has a completed artefact to
    // collect.
    Restore(1, kCells);
    ASSERT_TRUE(glove_->IsColored(1));
    EXPECT_FALSE(glove_->IsTrophyRoomIdle());
    // The room's first update starts the treasure flight and its fly-out sound.
    glove_->UpdateTrophyRoom();
    ASSERT_EQ(glove_->GetFlyingFragments().size(), 1u);
    EXPECT_TRUE(glove_->GetFlyingFragments().front()->IsTreasure());
    EXPECT_EQ(sounds_->CountPlayed("treasure_fly_out"), 1);
    int frames = 0;
    // One frame counter caps both loops: at most 1000 frames for the flight, then up to 2000 in
    // total for the trophy's effect.
    while (!glove_->GetFlyingFragments().empty() && frames++ < 1000) {
        glove_->RenderTrophyRoom();
        glove_->UpdateTrophyRoom();
    }
    const Trophy& trophy = glove_->GetTrophies()[1];
    EXPECT_TRUE(trophy.collected);
    EXPECT_TRUE(trophy.visible);
    // Landing in the room shows the trophy, starts its effect and takes the colour off the
    // artefact.
    EXPECT_FALSE(glove_->IsColored(1));
    ASSERT_NE(trophy.effect, nullptr);
    EXPECT_FALSE(glove_->IsTrophyRoomIdle());
    while (!glove_->IsTrophyRoomIdle() && frames++ < 2000) {
        glove_->RenderTrophyRoom();
        glove_->UpdateTrophyRoom();
    }
    EXPECT_TRUE(glove_->IsTrophyRoomIdle());
    // No second flight starts once the picture has gone.
    EXPECT_TRUE(glove_->GetFlyingFragments().empty());
}

}  // namespace
