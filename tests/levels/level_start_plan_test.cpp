// Every shipped level's start, over many seeds, as a player who touches
// nothing sees it: the field plans where each ball of the start's rows comes
// to rest and types it unlike its neighbours there, so each prepared ball
// must rest in the cell its plan gave it, with the type prepared for it, and
// no start may make a line or score before the player's first move.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/random.h"
#include "field/ball.h"
#include "field/ball_desc.h"
#include "field/balls_field.h"
#include "field/fake_game_scene_link.h"
#include "field/game_field.h"
#include "field/level_cfg.h"
#include "headless_player.h"
#include "levels_test_support.h"

namespace {

constexpr uint32_t kSeeds = 40;
// Every level has started well within this many ticks.
constexpr int kStartTicks = 60 * 15;

// What one start did against its plan.
struct StartOutcome {
    bool started = false;
    int score = 0;
    int misplaced = 0;  // prepared balls resting elsewhere, or of another type
    int planned = 0;
    std::string first_misplaced;
};

class LevelStartPlanTest : public levels_test::LevelsTest {
protected:
    void CheckEpisode(int episode);
};

std::string LevelPath(int episode, int level) {
    return "Levels\\Episode_" + std::to_string(episode) + "\\Level_" + std::to_string(level) + ".xml";
}

StartOutcome PlayTheStart(CGameField& field, field_test::FakeGameSceneLink& scene, CHeadlessPlayer& player,
                          const std::string& path, uint32_t seed) {
    StartOutcome outcome;
    SeedGame(seed);
    scene.state = 1;
    scene.score = 0;
    if (!player.Start(path)) return outcome;
    // The plan as the level's set-up left it: the cell each prepared ball
    // rests in (its row and place in the row's drop), and the prepared types.
    const std::vector<uint16_t> plan = field.GetStartPlan();
    const std::vector<std::vector<int>> types = field.GetBalls().GetSequences();
    for (int tick = 0; tick < kStartTicks && field.IsLevelStarting(); ++tick) {
        if (field.NeedShowBeginEpisode()) field.SetShowBeginEpisode(false);
        player.Tick();
    }
    outcome.started = !field.IsLevelStarting();
    outcome.score = scene.score;
    const CBallsField& balls = field.GetBalls();
    for (size_t cell = 0; cell < plan.size(); ++cell) {
        const int row = plan[cell] & 0xFF;
        const size_t place = plan[cell] >> 8;
        if (row == 0) continue;
        ++outcome.planned;
        const int want = static_cast<size_t>(row) <= types.size() && place < types[row - 1].size() ? types[row - 1][place] : -1;
        const CBall* ball = balls.GetBallAt(static_cast<int>(cell));
        if (ball && ball->GetDesc().graph_type == want) continue;
        if (outcome.misplaced++ == 0)
            outcome.first_misplaced = "cell " + std::to_string(cell) + " (row " + std::to_string(row) + ", place " +
                                      std::to_string(place) + ") holds " +
                                      (ball ? "type " + std::to_string(ball->GetDesc().graph_type) : "no ball") +
                                      ", planned type " + std::to_string(want);
    }
    return outcome;
}

void LevelStartPlanTest::CheckEpisode(int episode) {
    ASSERT_LT(episode, static_cast<int>(episodes_.size()));
    field_test::FakeGameSceneLink scene;
    scene.episode = episode;
    CGameField field;
    CHeadlessPlayer player(field, scene);
    const int levels = static_cast<int>(episodes_[static_cast<size_t>(episode)].levels.size());
    int with_line = 0, astray = 0, starts = 0;
    for (int level = 0; level < levels; ++level) {
        scene.level = level;
        int level_lines = 0, level_astray = 0;
        for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
            const StartOutcome start = PlayTheStart(field, scene, player, LevelPath(episode, level), seed);
            ++starts;
            const std::string where = "episode " + std::to_string(episode + 1) + " level " + std::to_string(level + 1) +
                                      " seed " + std::to_string(seed);
            EXPECT_TRUE(start.started) << where << ": the start did not end";
            EXPECT_GT(start.planned, 0) << where << ": nothing planned";
            if (start.score != 0) {
                ++level_lines;
                ADD_FAILURE() << where << ": the start scored " << start.score;
            }
            if (start.misplaced != 0) {
                ++level_astray;
                ADD_FAILURE() << where << ": " << start.misplaced << " of " << start.planned
                              << " prepared balls rest astray, first " << start.first_misplaced;
            }
        }
        with_line += level_lines;
        astray += level_astray;
        std::printf("episode %d level %2d: %2d of %u starts with a line, %2d with balls astray\n", episode + 1,
                    level + 1, level_lines, kSeeds, level_astray);
    }
    std::printf("episode %d: %d of %d starts with a line, %d with balls astray\n", episode + 1, with_line, starts,
                astray);
}

TEST_F(LevelStartPlanTest, EveryStartOfEpisode1RestsAsPlanned) { CheckEpisode(0); }
TEST_F(LevelStartPlanTest, EveryStartOfEpisode2RestsAsPlanned) { CheckEpisode(1); }
TEST_F(LevelStartPlanTest, EveryStartOfEpisode3RestsAsPlanned) { CheckEpisode(2); }
TEST_F(LevelStartPlanTest, EveryStartOfEpisode4RestsAsPlanned) { CheckEpisode(3); }
TEST_F(LevelStartPlanTest, EveryStartOfEpisode5RestsAsPlanned) { CheckEpisode(4); }

}  // namespace
