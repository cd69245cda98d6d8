// Games stored at every tick of a level's start, as real play stores them:
// left there, and won there by the debug key (F9), which the field takes only
// once the level has started (the scene keeps the key until then) and the
// scene then stores at the won level's figures. Each is resumed as the game
// resumes it and must come back whole, in silence, and reachable: a win
// stored while the level still started would start its level afresh under
// the won figures. Levels with and without the episode's start, of the first
// episode and of the last.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "field/fake_game_scene_link.h"
#include "field/game_field.h"
#include "game/live_scene_field.h"
#include "headless_player.h"
#include "levels_test_support.h"
#include "reachable_play_watch.h"

namespace {

constexpr int kStateNextLevel = 2;
// Every level has started well within this many ticks.
constexpr int kStartTicks = 60 * 15;
// F9 is also pressed this many ticks after the start, where it acts at once.
constexpr int kTicksAfterStart = 2;

struct Source {
    int episode, level;
    uint32_t seed;
};

class LevelStartStoreTest : public levels_test::LevelsTest {
protected:
    // Stored at every tick of the start of `source`'s level, left alone and
    // won by F9.
    void StoreTheStart(const Source& source);
};

void LevelStartStoreTest::StoreTheStart(const Source& source) {
    const std::string path = "Levels\\Episode_" + std::to_string(source.episode) + "\\Level_" +
                             std::to_string(source.level) + ".xml";
    // Made once the fixture's data stands.
    field_test::FakeGameSceneLink scene;
    CLiveSceneField scene_field;
    CGameField& field = scene_field.GetField();
    CHeadlessPlayer player(field, scene);
    scene.episode = source.episode;
    scene.level = source.level;
    CReachablePlayWatch watch(scene_field, scene);

    // Left alone through the start: stored at every tick of it.
    int started = -1;
    CHeadlessPlayer::Options options;
    options.seed = source.seed;
    options.max_ticks = kStartTicks;
    options.idle_from = 0;
    options.on_tick = [&](int tick) {
        watch.OnTick(tick);
        if (started < 0 && !field.IsLevelStarting()) started = tick;
    };
    watch.Begin(options.seed, 0, CReachablePlayWatch::StartStores::kEveryTick);
    CHeadlessPlayer::Result result = player.Play(path, options);
    watch.End(player, result.won, result.lost);
    ASSERT_GT(started, 0) << "the level never started";
    EXPECT_EQ(watch.StoredBy().at("starting"), started);

    // F9 at each tick of the start, and just after it: the level is won once
    // it has started, and stored at its figures.
    for (int pressed = 0; pressed <= started + kTicksAfterStart; ++pressed) {
        SCOPED_TRACE("F9 at tick " + std::to_string(pressed));
        int won = -1;
        options.on_tick = [&](int tick) {
            watch.OnTick(tick);
            if (tick < pressed || won >= 0 || !field.DebugWinLevel()) return;
            won = tick;
            scene.SetState(kStateNextLevel);
        };
        watch.Begin(options.seed, 0, CReachablePlayWatch::StartStores::kNone);
        result = player.Play(path, options);
        ASSERT_TRUE(result.won);
        EXPECT_EQ(won, std::max(pressed, started));
        watch.End(player, result.won, result.lost);
    }
    EXPECT_EQ(watch.StoredBy().at("won figures"), started + kTicksAfterStart + 1);
    for (const auto& [what, count] : watch.StoredBy()) std::printf("  %d stored at \"%s\"\n", count, what.c_str());
    std::printf("%d stored games resumed in %.1f s\n", watch.Resumed(), watch.Seconds());
    for (const std::string& finding : watch.Findings()) ADD_FAILURE() << finding;
}

// The first level of the game (with the episode's start message), a level
// in the middle, and the game's last level.
TEST_F(LevelStartStoreTest, TheGamesFirstLevel) { StoreTheStart({0, 0, 301}); }
TEST_F(LevelStartStoreTest, AMiddleLevel) { StoreTheStart({2, 4, 302}); }
TEST_F(LevelStartStoreTest, TheGamesLastLevel) { StoreTheStart({4, 9, 303}); }

}  // namespace
