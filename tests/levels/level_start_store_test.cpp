// Games stored at every tick of a level's start, as real play stores them:
// left there, and won there by the debug key (F9), which the field takes only
// once the level has started (the scene keeps the key until then) and the
// scene then stores at the won level's figures. Each is resumed as the game
// resumes it and must come back whole, in silence, and reachable: a win
// stored while the level still started would start its level afresh under
// the won figures. Levels with and without the episode's start, of the first
// episode and of the last. Then the starts that bring a new player a hint:
// stored at every tick of the start and of the hint that holds the field,
// each resumed game is left alone and must come back as it was left, or as a
// new start of its level, with nothing that needs a move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "engine/xml_node_list.h"
#include "field/fake_game_scene_link.h"
#include "field/bonus_list.h"
#include "field/game_field.h"
#include "field/hint_info.h"
#include "game/hints_manager.h"
#include "game/live_scene_field.h"
#include "profiles/user_profiles.h"
#include "headless_player.h"
#include "levels_test_support.h"
#include "reachable_play_watch.h"
#include "stored_play.h"

namespace {

constexpr int kStateDefault = 1;
constexpr int kStateNextLevel = 2;
constexpr int kStateHint = 7;
constexpr int kMixerBonus = 6;
// Every level has started well within this many ticks.
constexpr int kStartTicks = 60 * 15;
// F9 is also pressed this many ticks after the start, where it acts at once.
constexpr int kTicksAfterStart = 2;
// Ticks a player reads a hint before closing it.
constexpr int kHintTicks = 45;

struct Source {
    int episode, level;
    uint32_t seed;
};

class LevelStartStoreTest : public levels_test::LevelsTest {
protected:
    // Stored at every tick of the start of `source`'s level, left alone and
    // won by F9.
    void StoreTheStart(const Source& source);
    // Stored at every tick of the start of `source`'s level and of the first
    // hint a new player gets there, each resumed game left alone.
    void StoreTheHintedStart(const Source& source);
    // The same at every level of the episode.
    void StoreTheHintedStarts(int episode);
};

std::string LevelPath(const Source& source) {
    return "Levels\\Episode_" + std::to_string(source.episode) + "\\Level_" + std::to_string(source.level) + ".xml";
}

// One level's headless game, made once the fixture's data stands: the
// scene's stand-in, the field, the player and the watch of its stored games.
struct LevelBench {
    explicit LevelBench(const Source& source) : player(scene_field.GetField(), scene), watch(scene_field, scene) {
        scene.episode = source.episode;
        scene.level = source.level;
    }
    field_test::FakeGameSceneLink scene;
    CLiveSceneField scene_field;
    CHeadlessPlayer player;
    CReachablePlayWatch watch;
};

// A player who leaves the level alone through its start.
CHeadlessPlayer::Options LeftAlone(const Source& source) {
    CHeadlessPlayer::Options options;
    options.seed = source.seed;
    options.max_ticks = kStartTicks;
    options.idle_from = 0;
    return options;
}

// The game scene's hints for a player who has seen none: in normal play the
// first hint of the file that the field can point at is shown, and holds the
// field (the scene's hint state freezes it) until the player closes it.
class NewPlayersHint {
public:
    NewPlayersHint() : _hints(_profiles, "Settings\\Hints.xml") {
        const CXMLNodeList nodes = CXMLFile("Settings\\Hints.xml").SelectNodes("//Hints/Hint");
        for (int i = 0; i < nodes.GetLength(); ++i) _pending.push_back(nodes.GetItem(i).GetAttributeInt("id", 0));
    }
    // The scene's part of the tick: the hint comes, or is closed once read;
    // then what the game brings once it was closed is watched.
    void Frame(CGameField& field, field_test::FakeGameSceneLink& scene, int tick) {
        if (_shown_at >= 0) {
            const int closed = _shown_at + kHintTicks;
            if (tick == closed) {
                SetState(field, scene, kStateDefault);
                _score = scene.score;
            } else if (tick > closed && tick <= closed + CReachablePlayWatch::kLeftAloneTicks) {
                _unstored.mixer = _unstored.mixer || field.GetBonusList().IsBonusActive(kMixerBonus);
                _unstored.scored = _unstored.scored || scene.score != _score;
            }
            return;
        }
        if (scene.state != kStateDefault) return;
        for (const int32_t id : _pending) {
            HintInfo info;
            CVector2 at;
            if (!_hints.GetHintInfo(id, info) || !field.GetHintSource(info, at)) continue;
            _shown_at = tick;
            _unstored.cascade = scene.score != 0;
            SetState(field, scene, kStateHint);
            return;
        }
    }
    // The tick the hint came (-1: none came).
    int ShownAt() const { return _shown_at; }
    const CReachablePlayWatch::Unstored& GetUnstored() const { return _unstored; }

private:
    static void SetState(CGameField& field, field_test::FakeGameSceneLink& scene, int state) {
        scene.SetState(state);
        field.OnGameStateChanged(state);
    }

    CUserProfiles _profiles;  // never opened: the hints' pictures only
    CHintsManager _hints;
    std::vector<int32_t> _pending;
    int _shown_at = -1;
    int _score = 0;
    CReachablePlayWatch::Unstored _unstored;
};

void LevelStartStoreTest::StoreTheStart(const Source& source) {
    const std::string path = LevelPath(source);
    LevelBench bench(source);
    CGameField& field = bench.scene_field.GetField();
    field_test::FakeGameSceneLink& scene = bench.scene;
    CHeadlessPlayer& player = bench.player;
    CReachablePlayWatch& watch = bench.watch;

    // Left alone through the start: stored at every tick of it.
    int started = -1;
    CHeadlessPlayer::Options options = LeftAlone(source);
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

void LevelStartStoreTest::StoreTheHintedStart(const Source& source) {
    LevelBench bench(source);
    CGameField& field = bench.scene_field.GetField();
    field_test::FakeGameSceneLink& scene = bench.scene;
    CHeadlessPlayer& player = bench.player;
    CReachablePlayWatch& watch = bench.watch;
    NewPlayersHint hint;

    CHeadlessPlayer::Options options = LeftAlone(source);
    options.on_tick = [&](int tick) {
        hint.Frame(field, scene, tick);
        watch.OnTick(tick);
    };
    watch.Begin(options.seed, 0, CReachablePlayWatch::StartStores::kEveryTick, true);
    const CHeadlessPlayer::Result result = player.Play(LevelPath(source), options);
    watch.SetUnstored(hint.GetUnstored());
    watch.End(player, result.won, result.lost);
    ASSERT_GE(hint.ShownAt(), 0) << "no hint came";
    EXPECT_EQ(watch.StoredBy().at("hint"), kHintTicks);
    std::printf("  level %d: hint at tick %d%s; %d stored at the start, %d under the hint, resumed in %.1f s\n",
                source.level + 1, hint.ShownAt(), hint.GetUnstored().cascade ? " (the start scored)" : "",
                watch.StoredBy().at("starting"), watch.StoredBy().at("hint"), watch.Seconds());
    for (const std::string& finding : watch.Findings()) ADD_FAILURE() << finding;
}

void LevelStartStoreTest::StoreTheHintedStarts(int episode) {
    const int levels = stored_play::LevelCount(episode);
    ASSERT_GT(levels, 0);
    for (int level = 0; level < levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        StoreTheHintedStart({episode, level, static_cast<uint32_t>(311 + 10 * episode + level)});
    }
}

// The first level of the game (with the episode's start message), a level
// in the middle, and the game's last level.
TEST_F(LevelStartStoreTest, TheGamesFirstLevel) { StoreTheStart({0, 0, 301}); }
TEST_F(LevelStartStoreTest, AMiddleLevel) { StoreTheStart({2, 4, 302}); }
TEST_F(LevelStartStoreTest, TheGamesLastLevel) { StoreTheStart({4, 9, 303}); }

// A player who has seen no hint gets one at the start of every level: the
// hint waits for the start's last row, and a game stored under it resumes
// whole. Every level of each episode.
TEST_F(LevelStartStoreTest, HintedStartsOfEpisode1) { StoreTheHintedStarts(0); }
TEST_F(LevelStartStoreTest, HintedStartsOfEpisode2) { StoreTheHintedStarts(1); }
TEST_F(LevelStartStoreTest, HintedStartsOfEpisode3) { StoreTheHintedStarts(2); }
TEST_F(LevelStartStoreTest, HintedStartsOfEpisode4) { StoreTheHintedStarts(3); }
TEST_F(LevelStartStoreTest, HintedStartsOfEpisode5) { StoreTheHintedStarts(4); }

}  // namespace
