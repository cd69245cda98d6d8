// The saved field: the order of its blocks, a whole field written, restored
// into a fresh field and written again to the same text, the save right
// after a lost life, the resumed level end, and damaged saves restored as far
// as they go without an exception.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/data_test_support.h"
#include "engine/game_clock.h"
#include "engine/xml_file.h"
#include "engine/xml_node_list.h"
#include "fake_game_scene_link.h"
#include "field/ball.h"
#include "field/ball_state.h"
#include "field/balls_field.h"
#include "field/birds.h"
#include "field/field_state.h"
#include "field/game_field.h"
#include "field/glove.h"
#include "field/graph_obj.h"
#include "field/reachable_state.h"
#include "field/level_limits.h"
#include "field/res_ferryman.h"
#include "field/tiles_field.h"
#include "glove_test_support.h"
#include "gui/menu_progress_bar.h"

namespace {

using field_test::XmlNode;

constexpr int kLockedCell = 15;    // column 3, row 3: a ball of kind 2 with a lock
constexpr int kFragmentCell = 11;  // column 3, row 2: the fragment ball
constexpr int kBonusKind = 12;
constexpr int kFragmentKind = 21;
constexpr int kHitCell = 13;       // column 1, row 3: a ball of kind 1 on a puzzle tile
constexpr int kLevelPoints = 380;  // what the level has scored before the save
constexpr int kLateLevel = 6;      // the level judged: the artefact's 6 fragments fit it

// `text` with the attribute of the first element that begins with `element`
// ("<Ball cell_index=\"5\"") set to `value`; added where the element has none.
std::string WithAttribute(std::string text, const std::string& element, const std::string& attribute,
                          const std::string& value) {
    const size_t from = text.find(element);
    if (from == std::string::npos) {
        ADD_FAILURE() << "no " << element;
        return text;
    }
    const size_t end = text.find('>', from);
    const std::string key = " " + attribute + "=\"";
    const size_t at = text.find(key, from);
    if (at != std::string::npos && at < end) {
        const size_t begin = at + key.size();
        return text.replace(begin, text.find('"', begin) - begin, value);
    }
    return text.insert(text[end - 1] == '/' ? end - 1 : end, key + value + "\"");
}

// The saved text at `stage`, with what the game has there: past the goal the
// level has run for a time and its fragment has fallen, and from stage 2 on
// it has reached the artefact.
std::string AtStage(std::string text, int stage) {
    text = WithAttribute(text, "<GameField", "stage", std::to_string(stage));
    if (stage == 0) return text;
    if (stage >= 2) text = WithAttribute(text, "<Artefact", "fragment", std::to_string(kLateLevel + 1));
    return WithAttribute(WithAttribute(text, "<GameField", "level_timer", "24000"), "<GameField",
                         "num_fragments_fallen", "1");
}

// The attribute's text in that element; "absent" when it has none.
std::string AttributeOf(const std::string& text, const std::string& element, const std::string& attribute) {
    const size_t from = text.find(element);
    if (from == std::string::npos) return "absent";
    const std::string key = " " + attribute + "=\"";
    const size_t at = text.find(key, from);
    if (at == std::string::npos || at > text.find('>', from)) return "absent";
    const size_t begin = at + key.size();
    return text.substr(begin, text.find('"', begin) - begin);
}

// `text` without the elements that begin with `element` ("<Cell index=\"15\"").
std::string WithoutElements(std::string text, const std::string& element) {
    for (size_t from = text.find(element); from != std::string::npos; from = text.find(element))
        text.erase(from, text.find("/>", from) + 2 - from);
    return text;
}

// The lines of the saved game's reader that name the attribute.
int LinesNaming(const std::string& log, const std::string& attribute) {
    return data_test::CountOf(log, "'s " + attribute + " ") + data_test::CountOf(log, "s' " + attribute + " ") +
           data_test::CountOf(log, " has no " + attribute + ";");
}

class GameFieldIoTest : public field_test::ShippedDataTest {
protected:
    void SetUp() override {
        ShippedDataTest::SetUp();
        CMenuProgressBar::LoadProgressBarKinds();
        scene_ = std::make_unique<field_test::FakeGameSceneLink>();
        explosions_ = std::make_unique<field_test::ScopedExplosionRecorder>();
        CGlove& glove = CGlove::Instance();
        if (glove.GetTrophies().empty())
            for (int id = 0; id < glove.GetBaseCount(); ++id) glove.AddTrophy(id);
        field_ = MakeField();
    }
    void TearDown() override {
        field_.reset();
        CGlove::Instance().Clear();
        CGlove::Instance().ResetTrophyRoom();
        explosions_.reset();
        scene_.reset();
        ShippedDataTest::TearDown();
    }

    // The level (the score level unless given) loaded and built, its goal
    // the level's tile layers.
    static std::unique_ptr<CGameField> MakeField(const std::string& level = field_test::ReadTestLevel("score_level.xml")) {
        auto field = std::make_unique<CGameField>();
        EXPECT_TRUE(field->LoadConfig(XmlNode(level, "/Level")));
        field->GetTilesField()->Build();
        field->GetFieldState().Reset();
        field->GetFieldState().SetTarget(field->GetTilesField()->GetTotalLayers());
        return field;
    }
    // A field in mid-game: a tile layer cleared, a bonus ball, a bird, tool
    // charges, an artefact with fragments and two collected trophies.
    void PlayABit(CGameField& field) {
        field.HitCell(kHitCell, bsDEAD);  // its ball dies, its puzzle layer goes
        field.AddScoreAtPos(100, 100, kLevelPoints, "Score_small", 0);
        field.GetBallsField()->CreateBall(5, kBonusKind);
        field.GetBallsField()->SetBallState(5, bsDEFAULT);
        field.GetBirds().CreateBirds({{3, 13}}, false);
        scene_->progress = {{1, 40}, {2, 0}, {3, 75}};
        CGlove& glove = CGlove::Instance();
        glove.SetActiveArtefact(2);
        glove.ShowTrophies(2);
        ASSERT_TRUE(glove.Deserialize(XmlNode(R"(<S><Artefact active_artefact="2" fragment="6" show="1"/></S>)")));
    }
    // The level's goal reached: its last puzzle layers hit.
    static void ClearTheLayers(CGameField& field) {
        for (const int cell : {kFragmentCell, kHitCell, kLockedCell}) field.HitCell(cell, bsDEAD);
        ASSERT_TRUE(field.GetFieldState().IsComplete());
    }
    // The field's part of a suspended game as text; `ok` gets the result.
    static std::string Save(CGameField& field, bool* ok = nullptr) {
        CXMLFile document;
        EXPECT_TRUE(document.CreateRoot("Suspended"));
        CXMLNode root = document.SelectSingleNode("/Suspended");
        const bool result = field.Serialize(document, root);
        if (ok) *ok = result;
        std::string text;
        EXPECT_TRUE(document.GetXML(text));
        return text;
    }
    // What the menu and the game scene do on resume: the trophy room from the
    // saved root, then the field (frozen, as the resumed scene holds it),
    // read and judged as a state the game can reach, at a late level of its
    // episode (the artefact's fragments fit it).
    static bool Resume(CGameField& field, const std::string& text, int level = kLateLevel) {
        const CXMLNode root = XmlNode(text);
        CGlove::Instance().DeserializeTrophyRoom(root);
        field.SetFrozen(true);
        if (!field.Deserialize(root)) return false;
        ReachableContext context;
        context.level = level;
        context.tool_credits_read = field.GetRestoredToolCredits();
        return KeepReachableState(field, context);
    }

    // A fresh field resumed from `text`; `ok` gets the result, `log` what was logged.
    std::unique_ptr<CGameField> ResumeLogged(const std::string& text, bool& ok, std::string& log,
                                             int level = kLateLevel,
                                             const std::string& level_text = field_test::ReadTestLevel("score_level.xml")) const {
        const size_t before = NewLog().size();
        auto restored = MakeField(level_text);
        EXPECT_NO_THROW(ok = Resume(*restored, text, level));
        log = NewLog().substr(before);
        return restored;
    }

    std::unique_ptr<field_test::FakeGameSceneLink> scene_;
    std::unique_ptr<field_test::ScopedExplosionRecorder> explosions_;
    std::unique_ptr<CGameField> field_;
};

TEST_F(GameFieldIoTest, BlocksAreWrittenInOrderWithTheFieldsElementLast) {
    PlayABit(*field_);
    bool ok = false;
    const std::string text = Save(*field_, &ok);
    EXPECT_TRUE(ok);
    const CXMLNodeList blocks = XmlNode(text).SelectNodes("*");
    std::vector<std::string> names;
    for (int i = 0; i < blocks.GetLength(); ++i) names.push_back(blocks.GetItem(i).GetName());
    EXPECT_EQ(names, (std::vector<std::string> {"VovaroCells", "BallsField", "Birds", "Artefact", "TrophyRoom",
                                                "GameField"}));
    const CXMLNode game_field = XmlNode(text, "/Suspended/GameField");
    for (const char* attribute : {"level_is_starting", "level_timer", "level_score", "num_fragments_at_the_level",
                                  "num_fragments_fallen", "kill_vovaro_cell", "stage", "show_begin_episode"})
        EXPECT_NE(game_field.GetAttribute(attribute, "absent"), "absent") << attribute;
    const CXMLNodeList credits = game_field.SelectNodes("ResCredit");
    ASSERT_EQ(credits.GetLength(), 3);
    EXPECT_EQ(credits.GetItem(2).GetAttributeInt("type", 0), 3);
    EXPECT_EQ(credits.GetItem(2).GetAttributeInt("amount", 0), 75);
}

TEST_F(GameFieldIoTest, WholeFieldRestoresIntoAFreshFieldAndWritesTheSameText) {
    PlayABit(*field_);
    const std::string saved = Save(*field_);

    CGlove::Instance().ResetArtefacts();
    CGlove::Instance().ResetTrophyRoom();
    CGlove::Instance().SetActiveArtefact(0);
    scene_->progress.clear();
    auto restored = MakeField();
    ASSERT_TRUE(Resume(*restored, saved));

    CBallsField& balls = *restored->GetBallsField();
    EXPECT_EQ(balls.GetCellBallState(kHitCell), bsDEAD);
    // The cleared puzzle tile stays cleared, the others keep their layers.
    EXPECT_EQ(XmlNode(saved).SelectNodes("VovaroCells/Cell").GetLength(), 2);
    EXPECT_EQ(restored->GetTilesField()->GetLayerObject(kHitCell), nullptr);
    EXPECT_NE(restored->GetTilesField()->GetLayerObject(kLockedCell), nullptr);
    EXPECT_EQ(balls.GetBonusType(5), field_->GetBallsField()->GetBonusType(5));
    EXPECT_NE(balls.GetBonusType(5), 0);
    EXPECT_TRUE(balls.IsCellLocked(kLockedCell));
    EXPECT_EQ(restored->GetBirds().GetBirds().size(), 1u);
    EXPECT_EQ(restored->GetFieldState().GetValue(), field_->GetFieldState().GetValue());
    EXPECT_EQ(scene_->progress[3], 75);
    EXPECT_EQ(CGlove::Instance().GetActiveArtefact(), 2);
    EXPECT_EQ(CGlove::Instance().GetPlacedCount(2), 6);
    // The level's points go on from what it had made, for its figures at the win.
    EXPECT_EQ(restored->GetLevelStatistics().score, kLevelPoints);
    EXPECT_EQ(Save(*restored), saved);

    // A game stored before the level's points were kept counts them from 0.
    std::string older = saved;
    const std::string kept = " level_score=\"" + std::to_string(kLevelPoints) + "\"";
    ASSERT_NE(older.find(kept), std::string::npos) << older;
    older.erase(older.find(kept), kept.size());
    auto from_older = MakeField();
    ASSERT_TRUE(Resume(*from_older, older));
    EXPECT_EQ(from_older->GetLevelStatistics().score, 0);
}

TEST_F(GameFieldIoTest, SaveAfterALostLifeResumesTheLevelAfreshKeepingItsProgress) {
    PlayABit(*field_);
    scene_->state = gsLifeLost;
    const std::string saved = Save(*field_);
    EXPECT_TRUE(XmlNode(saved, "/Suspended/GameField").GetAttributeBool("level_is_starting", false));
    EXPECT_EQ(XmlNode(saved, "/Suspended/GameField").GetAttributeInt("level_score", -1), 0);

    scene_->state = gsDefault;
    scene_->progress.clear();
    auto restored = MakeField();
    restored->GetBallsField()->CreateBall(12, 3);  // the fresh level's own ball stays
    ASSERT_TRUE(Resume(*restored, saved));
    EXPECT_EQ(restored->GetBallsField()->GetBall(12).graph_type, 3);
    EXPECT_TRUE(restored->GetBallsField()->IsCellEmpty(5));
    EXPECT_EQ(scene_->progress[1], 40);
    EXPECT_EQ(restored->GetRowsCountdown().GetCurrent(), 0u);
    // The level starts again, and so do its points, as after the lost life itself.
    EXPECT_EQ(restored->GetLevelStatistics().score, 0);
}

TEST_F(GameFieldIoTest, ToolCreditsAreWrittenOnlyForToolsWithACharge) {
    struct NoCharge : field_test::FakeGameSceneLink {
        bool GetToolProgress(int tool, int& amount) override {
            return tool == 2 && FakeGameSceneLink::GetToolProgress(tool, amount);
        }
    };
    scene_.reset();
    NoCharge scene;
    scene.progress[2] = 9;
    const CXMLNodeList credits = XmlNode(Save(*field_), "/Suspended/GameField").SelectNodes("ResCredit");
    ASSERT_EQ(credits.GetLength(), 1);
    EXPECT_EQ(credits.GetItem(0).GetAttributeInt("type", 0), 2);
}

// A credit still flying to its bar when the game is saved counts in the
// charge that is written: leaving the level does not lose it.
TEST_F(GameFieldIoTest, ACreditInFlightIsSavedWithItsTool) {
    scene_->progress = {{1, 40}};
    field_->GetResFerryman().Send(1, 5, CVector2(100, 300), CVector2(400, 20));
    ASSERT_FALSE(field_->GetResFerryman().IsIdle());
    const CXMLNode credit = XmlNode(Save(*field_), "/Suspended/GameField/ResCredit[@type='1']");
    EXPECT_EQ(credit.GetAttributeInt("amount", 0), 45);
    EXPECT_TRUE(field_->GetResFerryman().IsIdle());
}

TEST_F(GameFieldIoTest, LevelEndStageResumesWithItsMoodAndTheGoalReached) {
    CGlove::Instance().SetActiveArtefact(0);
    ClearTheLayers(*field_);
    const std::string saved = Save(*field_);
    ASSERT_TRUE(Resume(*field_, AtStage(saved, 2)));
    EXPECT_EQ(field_->GetLevelEndStage(), 2);
    EXPECT_EQ(scene_->mood_switches, 1);
    EXPECT_TRUE(field_->GetFieldState().IsComplete());
    EXPECT_FALSE(field_->GetFieldState().IsBlinking());
}

TEST_F(GameFieldIoTest, DamagedSavesRestoreWhatTheyCanReturnFalseAndNeverThrow) {
    PlayABit(*field_);
    const std::string good = Save(*field_);
    struct Case {
        std::string text;
        int stage;
        const char* said = "Error: ";  // the reader's own line
    };
    auto without = [&good](const std::string& block) {
        std::string text = good;
        const size_t from = text.find("<" + block);
        const size_t close = text.find("</" + block + ">", from);
        const size_t end = close == std::string::npos ? text.find("/>", from) + 2 : close + block.size() + 3;
        return text.erase(from, end - from);
    };
    auto replaced = [&good](const std::string& what, const std::string& with) {
        std::string text = good;
        return text.replace(text.find(what), what.size(), with);
    };
    const Case cases[] = {
        {without("BallsField"), 0},
        {without("VovaroCells"), 0},
        {without("Artefact"), 0, "Error: saved field: the block 'Artefact' is missing; the board is refused."},
        {without("GameField"), 0},
        {replaced("type=\"3\"", "type=\"7\""), 0},
        // A swap under way of two cells that cannot swap (the second is locked).
        {replaced("stage=\"0\"", "stage=\"0\" swap_from=\"14\" swap_to=\"15\""), 0},
        {replaced("<Bird cell_index=\"3\"", "<Bird cell_index=\"2147483647\""), 0},
        // Refused as read: the stage is judged only on a board that is kept
        // (a refused one starts afresh), so it stands as read here.
        {R"(<Other><GameField stage="1"/></Other>)", 1},
        {"<Suspended/>", 0},
    };
    for (const Case& c : cases) {
        auto field = MakeField();
        bool ok = true;
        const size_t log_before = NewLog().size();
        EXPECT_NO_THROW(ok = Resume(*field, c.text)) << c.text;
        EXPECT_FALSE(ok) << c.text;
        // Damaged data is said by its reader, never as a failed check.
        const std::string log = NewLog().substr(log_before);
        EXPECT_NE(log.find(c.said), std::string::npos) << log;
        EXPECT_EQ(log.find(" failed: "), std::string::npos) << log;
        EXPECT_EQ(field->GetLevelEndStage(), c.stage) << c.text;
        // A missing balls block leaves the level's own balls in place.
        EXPECT_FALSE(field->GetBallsField()->IsCellEmpty(kLockedCell)) << c.text;
    }
}

// The level's points are a figure of their own: damaged, they leave one line
// naming them and are held to the game's total (itself far below the integer
// limit), while the board, the level's time and the rest resume.
TEST_F(GameFieldIoTest, ADamagedLevelScoreCostsOnlyThatFigure) {
    PlayABit(*field_);
    std::string saved = Save(*field_);
    saved.replace(saved.find("level_timer=\"0\""), 15, "level_timer=\"24000\"");
    constexpr int kTotal = 50630;  // the game's score, of which the level's points are a part
    struct Case {
        std::string value;
        int level_score;
        bool logged;
    };
    const Case cases[] = {
        {"380", 380, false},
        {"50630", kTotal, false},
        {"50631", kTotal, true},
        {"1000000001", kTotal, true},
        {"2147483647", kTotal, true},
        {"2147483648", kTotal, true},
        {std::string(400, '9'), kTotal, true},
        {"-1", 0, true},
        {"-2147483649", 0, true},
        {"abc", 0, true},
        {"", 0, true},
        {"12abc", 0, true},
        {"0x10", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level_score=\"" + c.value.substr(0, 12) + "\"");
        std::string text = saved;
        const std::string kept = "level_score=\"" + std::to_string(kLevelPoints) + "\"";
        text.replace(text.find(kept), kept.size(), "level_score=\"" + c.value + "\"");
        scene_->score = kTotal;
        const size_t log_before = NewLog().size();
        auto restored = MakeField();
        bool ok = false;
        EXPECT_NO_THROW(ok = Resume(*restored, text));
        EXPECT_TRUE(ok);
        const std::string log = NewLog().substr(log_before);
        EXPECT_EQ(log.find("level_score") != std::string::npos, c.logged) << log;
        EXPECT_EQ(log.find("level_score", log.find("level_score") + 1), std::string::npos) << "one line: " << log;
        EXPECT_EQ(restored->GetLevelStatistics().score, c.level_score);
        // The board and the level's time come back whole.
        EXPECT_EQ(restored->GetBallsField()->GetCellBallState(kHitCell), bsDEAD);
        EXPECT_NE(restored->GetBallsField()->GetBonusType(5), 0);
        EXPECT_EQ(restored->GetBirds().GetBirds().size(), 1u);
        const CXMLNode again = XmlNode(Save(*restored), "/Suspended/GameField");
        EXPECT_EQ(again.GetAttributeInt("level_timer", -1), 24000);
        // The level's next line adds to its points without overflowing them.
        restored->AddScoreAtPos(100, 100, 30, "Score_small", 0);
        EXPECT_EQ(restored->GetLevelStatistics().score, c.level_score + 30);
    }
}

TEST_F(GameFieldIoTest, ADamagedBirdNeverCostsTheLevelsProgress) {
    PlayABit(*field_);
    const int kills = field_->GetFieldState().GetValue();
    ASSERT_GT(kills, 0);
    const std::string text = Save(*field_);
    // Past the goal (stage 2) the board holds no puzzle layer.
    ClearTheLayers(*field_);
    const std::string at_goal = Save(*field_);
    for (const int stage : {0, 2}) {
        for (const char* bird : {R"(<Bird cell_index="3" state="99"/>)", R"(<Bird cell_index="3"/>)"}) {
            SCOPED_TRACE(std::string(bird) + " at stage " + std::to_string(stage));
            std::string damaged = AtStage(stage == 0 ? text : at_goal, stage);
            const size_t from = damaged.find("<Bird cell_index");
            damaged.replace(from, damaged.find("/>", from) + 2 - from, bird);
            scene_->mood_switches = 0;
            auto restored = MakeField();
            bool ok = false;
            EXPECT_NO_THROW(ok = Resume(*restored, damaged));
            EXPECT_TRUE(ok) << "a bird of an unknown state comes back settled";
            ASSERT_EQ(restored->GetBirds().GetBirds().size(), 1u);
            EXPECT_EQ(restored->GetBirds().GetBirds()[0].state, CBirds::kUnsupported);
            // The puzzle tiles, the goal's progress, its mark and the mood all come back.
            EXPECT_EQ(restored->GetTilesField()->GetLayerObject(kHitCell), nullptr);
            EXPECT_EQ(restored->GetTilesField()->GetLayerObject(kLockedCell) != nullptr, stage == 0);
            EXPECT_EQ(restored->GetFieldState().GetValue(),
                      stage == 0 ? kills : restored->GetFieldState().GetTarget());
            EXPECT_EQ(restored->GetFieldState().IsComplete(), stage != 0);
            EXPECT_EQ(restored->GetLevelEndStage(), stage);
            EXPECT_EQ(scene_->mood_switches, stage > 1 ? 1 : 0);
        }
    }
}

// A fragment is never killed: one on the field is the one the level brought
// in at its goal (stage 1); a save at any other stage with one is refused.
TEST_F(GameFieldIoTest, ASavedFragmentComesBackOnlyWhileTheLevelHasOneInTheField) {
    PlayABit(*field_);
    ClearTheLayers(*field_);
    field_->GetBallsField()->CreateBall(kFragmentCell, kFragmentKind);
    field_->GetBallsField()->SetBallState(kFragmentCell, bsDEFAULT);
    const std::string saved = Save(*field_);
    for (const int stage : {0, 1, 2}) {
        SCOPED_TRACE(stage);
        const std::string text = AtStage(saved, stage);
        auto restored = MakeField();
        bool ok = false;
        EXPECT_NO_THROW(ok = Resume(*restored, text));
        const CBallsField& balls = *restored->GetBallsField();
        EXPECT_EQ(ok, stage == 1);
        if (!ok) continue;  // refused whole: the level starts afresh
        EXPECT_TRUE(!balls.IsCellEmpty(kFragmentCell) && balls.IsFragmentBall(kFragmentCell));
        EXPECT_EQ(balls.GetBonusType(5), field_->GetBallsField()->GetBonusType(5));
    }
}

// The goal count is what the board says: the level's layers less those its
// puzzle cells hold, so the goal is reached exactly when the last layer goes;
// a saved count that says otherwise leaves a line. A stage past the goal
// needs the board at the goal (at stage 1 with the fragment in the field),
// or it is held to 0 with a line. Puzzle cells missing from the save, or
// layers the level does not give a cell, refuse the board with a line.
TEST_F(GameFieldIoTest, ASavedGoalCountNeverWinsTheLevelAtOnce) {
    PlayABit(*field_);
    ASSERT_EQ(field_->GetFieldState().GetValue(), 1);
    const std::string saved = Save(*field_);
    ClearTheLayers(*field_);
    const std::string at_goal = Save(*field_);
    const auto with = [](const std::string& text, const char* attribute, const char* value) {
        return WithAttribute(text, "<GameField", attribute, value);
    };
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        int count;         // the goal count, where the board is kept
        int stage;
        const char* named;  // what a line says of the damage; nothing for a sound save
    };
    const Case cases[] = {
        {"as saved", saved, true, 1, 0, nullptr},
        {"huge", with(saved, "kill_vovaro_cell", "2147483647"), true, 1, 0, "'s kill_vovaro_cell "},
        {"at the target", with(saved, "kill_vovaro_cell", "3"), true, 1, 0, "'s kill_vovaro_cell "},
        {"below 0", with(saved, "kill_vovaro_cell", "-1"), true, 1, 0, "'s kill_vovaro_cell "},
        {"text", with(saved, "kill_vovaro_cell", "abc"), true, 1, 0, "'s kill_vovaro_cell "},
        {"afresh", with(with(saved, "kill_vovaro_cell", "2"), "level_is_starting", "1"), true, 0, 0, nullptr},
        {"afresh past the goal", with(with(at_goal, "stage", "1"), "level_is_starting", "1"), true, 0, 0, nullptr},
        {"stage 1 with layers left", with(saved, "stage", "1"), true, 1, 0, "'s stage "},
        {"stage 2 with layers left", with(saved, "stage", "2"), true, 1, 0, "'s stage "},
        {"stage 3 with layers left", with(saved, "stage", "3"), true, 1, 0, "'s stage "},
        // The fragment enters in the frame the last layer goes: a board
        // without plates before it has lost them.
        {"at the goal", at_goal, false, 0, 0, "'s stage "},
        {"past the goal", AtStage(at_goal, 2), true, 3, 2, nullptr},
        {"stage 1 without its fragment", AtStage(at_goal, 1), false, 0, 0, "'s stage "},
        {"a cell missing", WithoutElements(saved, "<Cell index=\"15\""), false, 0, 0, "of the index "},
        {"no cells", WithoutElements(saved, "<Cell index="), false, 0, 0, "of the index "},
        {"past the goal, no cells", WithoutElements(with(saved, "stage", "2"), "<Cell index="), false, 0, 0,
         "of the index "},
        {"a layer more", WithAttribute(saved, "<Cell index=\"15\"", "graph_types", "2, 2"), false, 0, 0,
         "'s graph_types "},
        {"another layer", WithAttribute(saved, "<Cell index=\"15\"", "graph_types", "3"), false, 0, 0,
         "'s graph_types "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = !c.ok;
        std::string log;
        const auto restored = ResumeLogged(c.text, ok, log);
        EXPECT_EQ(ok, c.ok) << log;
        if (c.named)
            EXPECT_NE(log.find(c.named), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("saved"), std::string::npos) << log;
        if (!c.ok) continue;  // the level starts afresh
        const CFieldState& state = restored->GetFieldState();
        EXPECT_EQ(state.GetTarget(), 3);
        EXPECT_EQ(state.GetValue(), c.count);
        EXPECT_EQ(state.IsComplete(), c.count == 3);
        EXPECT_EQ(restored->GetLevelEndStage(), c.stage);
        // Before the goal no fragment has fallen: the level's one is to come.
        if (c.stage == 0) {
            EXPECT_EQ(restored->GetFragmentsFallen(), 0);
        }
    }
}

// A value that only counts (a time, a count, a charge, a flag, a state) costs
// only itself when damaged: it is held to its range or its default, leaves
// one line naming it, and the board, the birds and the rest resume.
TEST_F(GameFieldIoTest, ADamagedCountIsHeldWithALineAndTheBoardStays) {
    PlayABit(*field_);
    const std::string saved = WithAttribute(Save(*field_), "<GameField", "level_timer", "24000");
    const std::string max_time = std::to_string(level_limits::kMaxLevelTime);
    struct Case {
        const char* element;
        const char* attribute;
        std::string value;
        std::string resaved;  // the attribute as the resumed field writes it again
        int lines = 1;        // lines naming it
    };
    const Case cases[] = {
        {"<GameField", "level_is_starting", "-1", "0"},
        {"<GameField", "level_is_starting", "2147483647", "0"},
        {"<GameField", "level_is_starting", "abc", "0"},
        {"<GameField", "level_timer", "2147483647", max_time},
        {"<GameField", "level_timer", "99999999999", max_time},
        {"<GameField", "level_timer", "-1", "0"},
        {"<GameField", "level_timer", "abc", "0"},
        // A level brings the game's own fragment; before its goal none has fallen.
        {"<GameField", "num_fragments_at_the_level", "2147483647", "1"},
        {"<GameField", "num_fragments_at_the_level", "-1", "1"},
        {"<GameField", "num_fragments_at_the_level", "0", "1"},
        {"<GameField", "num_fragments_fallen", "2147483647", "0"},
        {"<GameField", "num_fragments_fallen", "abc", "0"},
        {"<GameField", "num_fragments_fallen", "1", "0"},
        // The goal count is the board's.
        {"<GameField", "kill_vovaro_cell", "2147483647", "1"},
        {"<GameField", "kill_vovaro_cell", "-1", "1"},
        {"<GameField", "kill_vovaro_cell", "abc", "1"},
        {"<GameField", "stage", "9", "0"},
        {"<GameField", "stage", "abc", "0"},
        {"<GameField", "show_begin_episode", "3", "0"},
        {"<GameField", "show_begin_episode", "", "0"},
        {"<ResCredit type=\"3\"", "amount", "2147483647", "100"},
        {"<ResCredit type=\"3\"", "amount", "-1", "0"},
        {"<ResCredit type=\"3\"", "amount", "abc", "0"},
        {"<Ball cell_index=\"5\"", "state", "99", "0"},
        {"<Ball cell_index=\"5\"", "state", "abc", "0"},
        {"<Ball cell_index=\"5\"", "existence_time", "abc", "0"},
        {"<Bird cell_index=\"3\"", "state", "abc", "13"},
        // Read as none, then held up to the fragments of the levels before.
        {"<Artefact", "fragment", "-1", "6", 2},
        {"<Artefact", "fragment", "abc", "6", 2},
        {"<Artefact", "show", "2", "0"},
        {"<Artefact", "show", "abc", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.attribute + "=\"" + c.value + "\"");
        const std::string text = WithAttribute(saved, c.element, c.attribute, c.value);
        scene_->score = 50000;
        bool ok = false;
        std::string log;
        const auto restored = ResumeLogged(text, ok, log);
        EXPECT_TRUE(ok);
        EXPECT_EQ(LinesNaming(log, c.attribute), c.lines) << log;
        EXPECT_EQ(log.find("saved field: "), std::string::npos) << log;
        // The board comes back whole.
        EXPECT_EQ(restored->GetBallsField()->GetCellBallState(kHitCell), bsDEAD);
        EXPECT_NE(restored->GetBallsField()->GetBonusType(5), 0);
        EXPECT_TRUE(restored->GetBallsField()->IsCellLocked(kLockedCell));
        EXPECT_EQ(restored->GetBirds().GetBirds().size(), 1u);
        EXPECT_EQ(restored->GetLevelStatistics().score, kLevelPoints);
        EXPECT_EQ(AttributeOf(Save(*restored), c.element, c.attribute), c.resaved);
    }
}

// A value that places things (a cell, a ball's kind, a lock, a puzzle cell,
// a bird, the active artefact, a tool, a swap) is refused when damaged, with
// a line naming it: never read as 0, which places it elsewhere.
TEST_F(GameFieldIoTest, ADamagedPlacingValueIsRefusedWithALineNamingIt) {
    PlayABit(*field_);
    field_->GetBallsField()->CreateBall(6, 3);
    field_->GetBallsField()->SetBallState(6, bsDEFAULT);
    const std::string saved = Save(*field_);
    struct Case {
        const char* element;
        const char* attribute;
        const char* value;
        // What reading the value as 0 would have done.
        bool (*at_zero)(CGameField& field);
    };
    const auto ball_at_0 = [](CGameField& field) { return !field.GetBallsField()->IsCellEmpty(0); };
    const auto lock_gone = [](CGameField& field) {
        return !field.GetBallsField()->IsCellEmpty(kLockedCell) && !field.GetBallsField()->IsCellLocked(kLockedCell);
    };
    const auto tile_at_0 = [](CGameField& field) { return field.GetTilesField()->GetLayerObject(0) != nullptr; };
    const auto bird_at_0 = [](CGameField& field) {
        return !field.GetBirds().GetBirds().empty() && field.GetBirds().GetBirds()[0].cell == 0;
    };
    const auto artefact_0 = [](CGameField&) { return CGlove::Instance().GetActiveArtefact() == 0; };
    const auto nothing = [](CGameField&) { return false; };
    const Case cases[] = {
        {"<Ball cell_index=\"5\"", "cell_index", "abc", ball_at_0},
        {"<Ball cell_index=\"5\"", "cell_index", "", ball_at_0},
        {"<Ball cell_index=\"5\"", "cell_index", "2147483648", ball_at_0},
        {"<Ball cell_index=\"5\"", "graph_type", "abc", nothing},
        {"<Ball cell_index=\"5\"", "graph_type", "77", nothing},
        {"<Ball cell_index=\"5\"", "prev_graph_type", "abc", nothing},
        {"<Ball cell_index=\"15\"", "lock_solidity", "abc", lock_gone},
        {"<Ball cell_index=\"15\"", "lock_solidity", "-1", lock_gone},
        {"<Cell index=\"15\"", "index", "abc", tile_at_0},
        {"<Cell index=\"15\"", "index", "0", tile_at_0},
        {"<Cell index=\"15\"", "graph_types", "2, x", nothing},
        {"<Bird cell_index=\"3\"", "cell_index", "abc", bird_at_0},
        {"<Artefact", "active_artefact", "abc", artefact_0},
        {"<Artefact", "active_artefact", "", artefact_0},
        {"<Artefact", "active_artefact", "99", nothing},
        {"<ResCredit type=\"3\"", "type", "abc", nothing},
        {"<GameField", "swap_from", "abc", nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.attribute + "=\"" + c.value + "\"");
        std::string text = WithAttribute(saved, c.element, c.attribute, c.value);
        if (std::string(c.attribute) == "swap_from") text = WithAttribute(text, "<GameField", "swap_to", "6");
        CGlove::Instance().SetActiveArtefact(2);
        bool ok = true;
        std::string log;
        const auto restored = ResumeLogged(text, ok, log);
        EXPECT_FALSE(ok);
        EXPECT_GE(LinesNaming(log, c.attribute), 1) << log;
        EXPECT_EQ(log.find(" failed: "), std::string::npos) << log;
        EXPECT_FALSE(c.at_zero(*restored));
    }
}

// The board is checked against the level: a ball or a bird over a hole of
// the level's map, a bird off the level's bird cells, a fragment before the
// goal, a ball on a cell that an earlier one holds, or a tool's charge given
// twice is refused with a line naming the attribute, and what the game wrote
// first stays. A fall speed that is no number only costs
// itself: the ball rests, and the board stays.
TEST_F(GameFieldIoTest, ABoardTheLevelCannotHoldIsRefusedWithALineNamingIt) {
    PlayABit(*field_);
    const std::string saved = Save(*field_);
    // The score level with a hole where its map has no cell (column 0, row 2).
    std::string holed = field_test::ReadTestLevel("score_level.xml");
    const std::string hole_cell = R"(<Cell x="0" y="2"><Group tile="1"/></Cell>)";
    ASSERT_NE(holed.find(hole_cell), std::string::npos);
    holed.erase(holed.find(hole_cell), hole_cell.size());
    constexpr int kHole = 8;
    using Check = std::function<bool(CGameField&)>;
    const Check bonus_at_5 = [](CGameField& field) { return field.GetBallsField()->GetBonusType(5) != 0; };
    const Check locked_15 = [](CGameField& field) { return field.GetBallsField()->IsCellLocked(kLockedCell); };
    // A board refused whole is set up afresh by the resume: nothing of it counts.
    const Check refused = [](CGameField&) { return true; };
    // The charges of a refused game never reach the scene's bars.
    const Check no_charge = [this](CGameField&) { return scene_->progress[1] == 0 && scene_->progress[3] == 0; };
    const Check resting = [&](CGameField& field) {
        return field.GetBallsField()->GetBallAt(5)->GetSpeed() == 0.0f && bonus_at_5(field) && locked_15(field) &&
               field.GetBirds().GetBirds().size() == 1u;
    };
    struct Case {
        std::string name;
        std::string text;
        bool ok;
        const char* attribute;  // null: nothing is logged
        const char* line;
        Check kept;
    };
    std::string twice = saved;
    twice.insert(twice.find("</BallsField>"), R"(<Ball cell_index="15" graph_type="3" lock_solidity="0" state="0"/>)");
    std::vector<Case> cases = {
        {"as saved", saved, true, nullptr, nullptr, locked_15},
        {"a second ball for the locked cell", twice, false, "cell_index",
         "Error: the saved ball 5's cell_index 15 has a ball already; the ball is left out.", locked_15},
        {"the locked ball moved onto the bonus ball",
         WithAttribute(saved, "<Ball cell_index=\"15\"", "cell_index", "5"), false, "cell_index",
         "Error: the saved ball 4's cell_index 5 has a ball already; the ball is left out.", bonus_at_5},
        {"a ball over the hole", WithAttribute(saved, "<Ball cell_index=\"5\"", "cell_index", "8"), false,
         "cell_index", "Error: the saved ball's cell_index 8 is no cell of the level's field; the board is refused.",
         refused},
        {"a bird over the hole", WithAttribute(saved, "<Bird cell_index=\"3\"", "cell_index", "8"), false,
         "cell_index", "Error: the saved bird 0's cell_index 8 is no cell of the level's field; the board is refused.",
         refused},
        {"a bird off the level's bird cells", WithAttribute(saved, "<Bird cell_index=\"3\"", "cell_index", "12"),
         false, "cell_index",
         "Error: the saved bird 0's cell_index 12 is not one of the level's bird cells (its generators); the board is "
         "refused.", refused},
        {"the egg's credit as a second hammer's", WithAttribute(saved, "<ResCredit type=\"3\"", "type", "1"), false,
         "type", "Error: the saved field's type 1 is given 2 times in ResCredit; the board is refused.",
         no_charge},
        {"a fragment's kind at stage 0", WithAttribute(saved, "<Ball cell_index=\"5\"", "graph_type", "21"), false,
         "graph_type",
         "Error: the saved ball at cell_index 5's graph_type 21 is a fragment the level has not brought in at stage "
         "0; the board is refused.", refused},
        {"a fragment's kind under a bonus at stage 0",
         WithAttribute(saved, "<Ball cell_index=\"5\"", "prev_graph_type", "21"), false, "prev_graph_type",
         "Error: the saved ball at cell_index 5's prev_graph_type 21 is a fragment the level has not brought in at "
         "stage 0; the board is refused.", refused},
    };
    for (const char* speed : {"nan", "inf", "1e400"})
        cases.push_back({std::string("fall_speed ") + speed,
                         WithAttribute(saved, "<Ball cell_index=\"5\"", "fall_speed", speed), true, "fall_speed",
                         "Error: the saved ball 0's fall_speed is no finite number; it rests.", resting});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene_->progress = {{1, 0}, {2, 0}, {3, 0}};
        auto restored = MakeField(holed);
        const size_t before = NewLog().size();
        bool ok = !c.ok;
        EXPECT_NO_THROW(ok = Resume(*restored, c.text));
        const std::string log = NewLog().substr(before);
        EXPECT_EQ(ok, c.ok);
        EXPECT_TRUE(c.kept(*restored));
        if (!c.attribute) {
            EXPECT_EQ(log, "");
            continue;
        }
        EXPECT_EQ(LinesNaming(log, c.attribute), 1) << log;
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
    }

    // The debug key places no bird over the hole either: the game never
    // stores one that its reader refuses.
    auto played = MakeField(holed);
    played->GetBirds().PlaceBird(kHole);
    EXPECT_TRUE(played->GetBirds().GetBirds().empty());
}

// The level's time is held to its bound as it is read and as it is written:
// played on past it, or past the 32-bit limit of milliseconds, it never
// wraps to a negative time in the save or in the level's figures.
TEST_F(GameFieldIoTest, TheLevelsTimeNeverPassesItsBound) {
    constexpr int kBound = level_limits::kMaxLevelTime;
    const uint32_t clock = GameClock().Now();
    CGlove::Instance().SetActiveArtefact(0);
    const std::string saved = WithAttribute(Save(*field_), "<GameField", "level_timer", std::to_string(kBound - 1000));
    ASSERT_TRUE(Resume(*field_, saved));
    field_->SetFrozen(false);
    struct Step {
        uint32_t advance;
        int time;
    };
    for (const Step& step : {Step {400, kBound - 600}, Step {1000, kBound}, Step {2147483647u, kBound},
                             Step {2000000000u, kBound}}) {
        GameClock().Advance(step.advance);
        EXPECT_EQ(AttributeOf(Save(*field_), "<GameField", "level_timer"), std::to_string(step.time));
        EXPECT_EQ(field_->GetLevelStatistics().time, step.time);
    }
    GameClock().Reset(clock);
}

// A bird brought with the debug key stands on a cell of its own; the game
// itself puts birds only on the level's bird cells, so a board stored with
// such a bird is refused with a line naming the bird's cell_index.
TEST_F(GameFieldIoTest, ABirdOffTheLevelsBirdCellsRefusesTheBoard) {
    PlayABit(*field_);
    CBirds& birds = field_->GetBirds();
    for (const int cell : {6, 6, 7, 2}) birds.PlaceBird(cell);
    ASSERT_EQ(birds.GetBirds().size(), 4u);
    auto restored = MakeField();
    bool ok = true;
    std::string log;
    restored = ResumeLogged(Save(*field_), ok, log);
    EXPECT_FALSE(ok);
    EXPECT_NE(log.find("Error: the saved bird 1's cell_index 6 is not one of the level's bird cells (its generators); "
                       "the board is refused."), std::string::npos) << log;
    EXPECT_EQ(log.find("the bird is left out"), std::string::npos) << log;
}

// A level without puzzle tiles is won by points, which the board cannot
// tell: its count stays short of the goal until the goal has passed (stage
// 0), and a stage past 0 needs the count at the goal; either is held with a
// line naming it, and the board stays.
TEST_F(GameFieldIoTest, ALevelWonByPointsHoldsItsCountAndItsStageToTheGoal) {
    constexpr int kGoal = 500;
    std::string level = field_test::ReadTestLevel("score_level.xml");
    for (size_t at; (at = level.find(R"(<Group tile="2"/>)")) != std::string::npos;) level.erase(at, 17);
    level.replace(level.find("<State/>"), 8, "<State target=\"" + std::to_string(kGoal) + "\"/>");
    const auto points_field = [&level] {
        auto field = MakeField(level);
        field->GetFieldState().SetTarget(kGoal);
        return field;
    };
    auto played = points_field();
    ASSERT_EQ(played->GetTilesField()->GetTotalLayers(), 0);
    PlayABit(*played);
    const std::string saved = Save(*played);
    const auto counted = [&saved](int stage, int count) {
        return WithAttribute(AtStage(saved, stage), "<GameField", "kill_vovaro_cell", std::to_string(count));
    };
    struct Case {
        const char* name;
        std::string text;
        int count, stage;
        const char* named;  // the attribute a line names; none for a sound save
    };
    const Case cases[] = {
        {"short of the goal", counted(0, 200), 200, 0, nullptr},
        {"at the goal before it has passed", counted(0, kGoal), kGoal - 1, 0, "kill_vovaro_cell"},
        {"past the goal, short of it", counted(2, kGoal - 1), kGoal - 1, 0, "stage"},
        {"past the goal", counted(2, kGoal), kGoal, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto restored = points_field();
        const size_t before = NewLog().size();
        EXPECT_TRUE(Resume(*restored, c.text));
        const std::string log = NewLog().substr(before);
        if (c.named)
            EXPECT_EQ(LinesNaming(log, c.named), 1) << log;
        else
            EXPECT_EQ(log.find("saved"), std::string::npos) << log;
        EXPECT_EQ(restored->GetFieldState().GetValue(), c.count);
        EXPECT_EQ(restored->GetLevelEndStage(), c.stage);
    }
}

// A board holds only what its level puts in it: ball kinds of its palette,
// its start balls, its bonus balls and the special ball a trapped bird
// drops; locks no stronger than its map's. A kind or a lock places the ball,
// so any other is refused with a line naming it.
TEST_F(GameFieldIoTest, ABallTheLevelNeverBringsRefusesTheBoard) {
    PlayABit(*field_);
    field_->GetBallsField()->CreateBall(6, 3);
    field_->GetBallsField()->SetBallState(6, bsDEFAULT);
    const std::string saved = Save(*field_);
    std::string lockless = field_test::ReadTestLevel("score_level.xml");
    lockless.replace(lockless.find(R"(lock="1")"), 8, R"(lock="0")");
    struct Case {
        const char* name;
        std::string text;
        const char* named;  // the attribute of a refusal; none: kept in silence
        std::string level = field_test::ReadTestLevel("score_level.xml");
    };
    const Case cases[] = {
        {"as saved", saved, nullptr},
        {"the special ball", WithAttribute(saved, "<Ball cell_index=\"6\"", "graph_type", "9"), nullptr},
        {"a bonus ball over a kind of the level", WithAttribute(saved, "<Ball cell_index=\"5\"", "prev_graph_type", "3"),
         nullptr},
        {"a kind the palette lacks", WithAttribute(saved, "<Ball cell_index=\"6\"", "graph_type", "4"), "graph_type"},
        {"a bonus kind the level lacks", WithAttribute(saved, "<Ball cell_index=\"5\"", "graph_type", "15"),
         "graph_type"},
        {"a bonus ball over a kind the level lacks",
         WithAttribute(saved, "<Ball cell_index=\"5\"", "prev_graph_type", "4"), "prev_graph_type"},
        {"a lock stronger than the map's", WithAttribute(saved, "<Ball cell_index=\"15\"", "lock_solidity", "2"),
         "lock_solidity"},
        {"a lock on a level without locks", saved, "lock_solidity", lockless},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = !c.named;
        std::string log;
        ResumeLogged(c.text, ok, log, kLateLevel, c.level);
        EXPECT_EQ(ok, c.named == nullptr) << log;
        if (c.named)
            EXPECT_EQ(LinesNaming(log, c.named), 1) << log;
        else
            EXPECT_EQ(log.find("saved"), std::string::npos) << log;
    }
}

// The fragments brought agree with the level from both sides: at level L
// the artefact holds those of the levels before it, and from stage 2 on this
// level's as well. A count past that is held down to it, one short of the
// levels before is held up to them; a level past its fragment's fall
// without it in the artefact is refused (the level is won again by play).
TEST_F(GameFieldIoTest, FragmentsBroughtAgreeWithTheLevelFromBothSides) {
    PlayABit(*field_);
    const std::string saved = Save(*field_);
    ClearTheLayers(*field_);
    const std::string past = AtStage(Save(*field_), 2);
    const auto brought = [](const std::string& text, int fragments) {
        return WithAttribute(text, "<Artefact", "fragment", std::to_string(fragments));
    };
    struct Case {
        std::string text;
        bool ok;
        std::string resaved;  // the count written again; "" with no line
    };
    const Case cases[] = {
        {brought(saved, kLateLevel), true, ""},
        {brought(saved, kLateLevel - 1), true, std::to_string(kLateLevel)},
        {brought(saved, kLateLevel + 1), true, std::to_string(kLateLevel)},
        {brought(past, kLateLevel + 1), true, ""},
        {brought(past, kLateLevel), false, ""},
        {brought(past, kLateLevel + 2), true, std::to_string(kLateLevel + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AttributeOf(c.text, "<Artefact", "fragment") + " at stage " +
                     AttributeOf(c.text, "<GameField", "stage"));
        bool ok = !c.ok;
        std::string log;
        const auto restored = ResumeLogged(c.text, ok, log);
        EXPECT_EQ(ok, c.ok) << log;
        EXPECT_EQ(LinesNaming(log, "fragment"), c.ok && c.resaved.empty() ? 0 : 1) << log;
        if (c.ok && !c.resaved.empty()) {
            EXPECT_EQ(AttributeOf(Save(*restored), "<Artefact", "fragment"), c.resaved);
        }
    }
}

// A whole artefact as stored collects its trophy as it is read; held down to
// the fragments of the levels before, it was never built, and its trophy
// stays as the room had it. Whole where it may be (past the last level's
// fall), the trophy is the player's.
TEST_F(GameFieldIoTest, AWholeArtefactHeldShortCollectsNoTrophy) {
    CGlove& glove = CGlove::Instance();
    const auto trophy = [&glove]() -> const Trophy* {
        for (const Trophy& t : glove.GetTrophies())
            if (t.id == 2) return &t;
        return nullptr;
    };
    if (!trophy()) glove.AddTrophy(2);
    PlayABit(*field_);
    const std::string saved = Save(*field_);
    ClearTheLayers(*field_);
    const std::string past = AtStage(Save(*field_), 2);
    const int cells = static_cast<int>(glove.GetDesc(2).cells.size());
    const auto whole = [cells](const std::string& text) {
        return WithAttribute(text, "<Artefact", "fragment", std::to_string(cells));
    };
    const struct {
        const char* name;
        std::string text;
        int level;
        bool collected;
    } cases[] = {
        {"held to the levels before", whole(saved), kLateLevel, false},
        {"whole past the last level's fall", whole(past), cells - 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        glove.ResetTrophyRoom();
        bool ok = false;
        std::string log;
        ResumeLogged(c.text, ok, log, c.level);
        EXPECT_TRUE(ok) << log;
        ASSERT_NE(trophy(), nullptr);
        EXPECT_EQ(trophy()->collected, c.collected) << log;
    }
}

// The fragment in the field (stage 1) is the level's one, and only while
// the artefact has a cell for it: a second one, or one when the levels
// before have filled the artefact, refuses the board.
TEST_F(GameFieldIoTest, TheFragmentInTheFieldIsTheLevelsOneWithACellLeftForIt) {
    PlayABit(*field_);
    ClearTheLayers(*field_);
    CBallsField& balls = *field_->GetBallsField();
    balls.CreateBall(kFragmentCell, 23);
    balls.SetBallState(kFragmentCell, bsDEFAULT);
    const std::string one = AtStage(Save(*field_), 1);
    balls.CreateBall(6, 23);
    balls.SetBallState(6, bsDEFAULT);
    const std::string two = AtStage(Save(*field_), 1);
    const int cells = static_cast<int>(CGlove::Instance().GetDesc(2).cells.size());
    const auto at = [](const std::string& text, int fragments) {
        return WithAttribute(text, "<Artefact", "fragment", std::to_string(fragments));
    };
    struct Case {
        const char* name;
        std::string text;
        int level;
        const char* refusal;  // what the line says; none: kept in silence
    };
    const Case cases[] = {
        {"the last cell left for it", at(one, cells - 1), cells - 1, nullptr},
        {"the artefact full from the levels before", at(one, cells), cells, "leaves no cell of the artefact"},
        {"a second fragment", at(two, kLateLevel), kLateLevel, "is a second fragment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = c.refusal != nullptr;
        std::string log;
        ResumeLogged(c.text, ok, log, c.level);
        EXPECT_EQ(ok, c.refusal == nullptr) << log;
        if (c.refusal)
            EXPECT_NE(log.find(c.refusal), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("saved"), std::string::npos) << log;
    }
    // Play never kills the fragment: one stored dying or dead comes back
    // resting, with a line, and the level is not won by it. It is drawn: the
    // fade its death started stops, and frames later it stands whole.
    const std::string ball = "<Ball cell_index=\"" + std::to_string(kFragmentCell) + "\"";
    for (const int dying : {bsDYING, bsDEAD}) {
        SCOPED_TRACE(dying);
        bool ok = false;
        std::string log;
        const auto restored = ResumeLogged(WithAttribute(one, ball, "state", std::to_string(dying)), ok, log, kLateLevel);
        EXPECT_TRUE(ok) << log;
        EXPECT_NE(log.find("state " + std::to_string(bsDEAD) + " is a dying fragment"), std::string::npos) << log;
        ASSERT_FALSE(restored->GetBallsField()->IsCellEmpty(kFragmentCell));
        EXPECT_EQ(restored->GetBallsField()->GetCellBallState(kFragmentCell), bsDEFAULT);
        EXPECT_EQ(restored->GetStage(), 1);
        for (int frame = 0; frame < 60; ++frame) restored->GetBallsField()->Update();
        const CBall* fragment = restored->GetBallsField()->GetBallAt(kFragmentCell);
        ASSERT_NE(fragment, nullptr);
        EXPECT_FALSE(fragment->IsBusy());
        EXPECT_EQ(fragment->GetGraphObj()->GetAlpha(), 255);
    }
}

// The episode's message shows at the episode's first level only: asked for
// at any other level it would hold the field still for ever, so it is held
// to 0 there with a line; at the first level it stays as stored.
TEST_F(GameFieldIoTest, TheEpisodeMessageStandsOnlyAtTheEpisodesFirstLevel) {
    PlayABit(*field_);
    const std::string saved = Save(*field_);
    for (const int level : {0, kLateLevel}) {
        for (const char* message : {"1", "2"}) {
            SCOPED_TRACE(std::string("show_begin_episode ") + message + " at level " + std::to_string(level));
            std::string text = WithAttribute(saved, "<GameField", "show_begin_episode", message);
            text = WithAttribute(text, "<Artefact", "fragment", std::to_string(level));
            bool ok = false;
            std::string log;
            const auto restored = ResumeLogged(text, ok, log, level);
            EXPECT_TRUE(ok);
            EXPECT_EQ(LinesNaming(log, "show_begin_episode"), level == 0 ? 0 : 1) << log;
            EXPECT_EQ(AttributeOf(Save(*restored), "<GameField", "show_begin_episode"), level == 0 ? message : "0");
        }
    }
}

// Every bird trapped loses the life in that frame. The game stores it so only
// while the last bird's trap plays out over the column that trapped it (its
// cell or the one below holds a ball), before the level's goal: that resumes
// as stored, and the life goes. Anywhere else the birds come back settled,
// with a line, and land again.
TEST_F(GameFieldIoTest, EveryBirdTrappedStandsOnlyOverAFullColumnBeforeTheGoal) {
    PlayABit(*field_);
    const std::string open_column = WithAttribute(Save(*field_), "<Bird cell_index=\"3\"", "state", "6");
    field_->GetBallsField()->CreateBall(7, 3);  // under the bird's cell (3)
    field_->GetBallsField()->SetBallState(7, bsDEFAULT);
    const std::string full_column = WithAttribute(Save(*field_), "<Bird cell_index=\"3\"", "state", "6");
    ClearTheLayers(*field_);
    const std::string past_the_goal =
        AtStage(WithAttribute(Save(*field_), "<Bird cell_index=\"3\"", "state", "6"), 2);
    struct Case {
        const char* name;
        std::string text;
        int state;  // the bird's at the resume
    };
    const Case cases[] = {
        {"over a full column", full_column, CBirds::kTrapped},
        {"over an open column", open_column, CBirds::kUnsupported},
        {"past the goal", past_the_goal, CBirds::kUnsupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = false;
        std::string log;
        const auto restored = ResumeLogged(c.text, ok, log);
        EXPECT_TRUE(ok) << log;
        ASSERT_EQ(restored->GetBirds().GetBirds().size(), 1u);
        EXPECT_EQ(restored->GetBirds().GetBirds()[0].state, c.state);
        EXPECT_EQ(LinesNaming(log, "state"), c.state == CBirds::kTrapped ? 0 : 1) << log;
    }
    // The live field at the lost life itself has every bird trapped.
    auto live = MakeField();
    live->GetBirds().CreateBirds({{3, CBirds::kTrapped}}, false);
    ReachableContext context;
    context.artefact = -1;
    CGlove::Instance().SetActiveArtefact(0);
    EXPECT_TRUE(FindStateBreach(*live, context));
    scene_->state = gsLifeLost;
    EXPECT_FALSE(FindStateBreach(*live, context));
}

// A won level's time bonus pays no more than its level's formula can, for the
// shortest time: a greater one is held to that with a line, and the won
// figures stay.
TEST_F(GameFieldIoTest, AWonLevelsTimeBonusIsHeldToWhatItsFormulaPays) {
    PlayABit(*field_);
    ClearTheLayers(*field_);
    const std::string at_end = AtStage(Save(*field_), 3);
    constexpr int kMost = 20200;
    for (const int bonus : {kMost, kMost + 100, 99999}) {
        SCOPED_TRACE(bonus);
        auto restored = MakeField();
        CGlove::Instance().DeserializeTrophyRoom(XmlNode(at_end));
        restored->SetFrozen(true);
        ASSERT_TRUE(restored->Deserialize(XmlNode(at_end)));
        ReachableContext context;
        context.level = kLateLevel;
        context.at_won_figures = true;
        context.time_bonus = bonus;
        context.most_time_bonus = kMost;
        const size_t before = NewLog().size();
        EXPECT_TRUE(KeepReachableState(*restored, context));
        EXPECT_TRUE(context.at_won_figures);
        EXPECT_EQ(context.time_bonus, kMost);
        EXPECT_EQ(LinesNaming(NewLog().substr(before), "time_bonus"), bonus == kMost ? 0 : 1);
    }
}

}  // namespace
