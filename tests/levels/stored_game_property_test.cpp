// Games stored at seeded moments of the headless player's real play, on
// levels of every episode (an episode's last level and the game's last among
// them): moments of play, the fragment entering, a bird's trap and just after
// a lost life. Each is changed in one value or two by the one generator of
// changed stored games, which draws from every attribute these stored games
// hold, and resumed as Play, Continue resumes them. The oracle of what a
// player lives through judges each: refused with a line naming a changed
// attribute, or kept as a state the game can reach; then no life lost and no
// level won while the game is left alone (unless the game as stored does the
// same), no frozen level, and the level still won by the field's own hits.
// The run is seeded and repeats; a failure prints the stored moment and the
// change.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "field/birds.h"
#include "field/fake_game_scene_link.h"
#include "field/game_field.h"
#include "field/reachable_state.h"
#include "game/live_scene_field.h"
#include "headless_player.h"
#include "levels_test_support.h"
#include "stored/player_oracle.h"
#include "stored/stored_game_changes.h"
#include "stored_play.h"

namespace {

// The levels the stored games come from: an early and a late one of every
// episode, the first episode's last level and the game's last level.
struct Source {
    int episode, level;
    uint32_t seed;
};
constexpr Source kSources[] = {{0, 1, 101}, {0, 9, 102}, {1, 3, 103}, {1, 9, 104}, {2, 4, 105},
                               {3, 2, 106}, {3, 7, 107}, {4, 5, 108}, {4, 9, 109}};
// Moments of play stored per level (besides the fragment's entering, a
// bird's trap and a lost life), and changes tried on each stored game.
constexpr int kMoments = 2;
constexpr int kChangesPerGame = 8;
// The stored moments fall within the first minute of play; a player who
// then leaves the game alone loses a life within some minutes.
constexpr int kLatestMoment = 60 * 60;
constexpr int kIdleRunTicks = 60 * 60 * 5;

// A stored game of real play: when, and the text.
struct Moment {
    std::string what;
    std::string text;
};

class StoredGamePropertyTest : public levels_test::LevelsTest {
protected:
    // Games stored at drawn ticks of a seeded run and where the fragment
    // entered; then, in a second run left alone from a drawn tick, as a bird
    // is first trapped over a full column and as the life is lost.
    std::vector<Moment> StoreMoments(const Source& source, stored_changes::Draws& draws) {
        std::vector<Moment> stored;
        scene().episode = source.episode;
        scene().level = source.level;
        const auto store = [&](const std::string& what) {
            std::string text;
            EXPECT_TRUE(stored_play::StoreGame(field(), scene(), {}, text)) << what;
            stored.push_back({what, text});
        };
        std::vector<int> ticks;
        for (int i = 0; i < kMoments; ++i) ticks.push_back(static_cast<int>(draws.Below(kLatestMoment)));
        int stage = 0;
        CHeadlessPlayer::Options options;
        options.seed = source.seed;
        options.on_tick = [&](int tick) {
            const bool entered = stage == 0 && field().GetStage() == 1;
            stage = field().GetStage();
            if (entered) store("the fragment entering");
            for (const int t : ticks)
                if (t == tick) store("play, tick " + std::to_string(tick));
        };
        player().Play(Path(source), options);

        CHeadlessPlayer::Options idle;
        idle.seed = source.seed + 1000;
        idle.idle_from = static_cast<int>(draws.Below(kLatestMoment));
        idle.max_ticks = idle.idle_from + kIdleRunTicks;
        bool trapped = false;
        idle.on_tick = [&](int tick) {
            CBirds& birds = field().GetBirds();
            if (!trapped && (birds.HasBirdInState(CBirds::kColumnFull) || birds.HasBirdInState(CBirds::kTrapped))) {
                trapped = true;
                store("a bird's trap, tick " + std::to_string(tick));
            }
            if (scene().state == gsLifeLost) store("a life lost, tick " + std::to_string(tick));
        };
        player().Play(Path(source), idle);
        return stored;
    }

    static std::string Path(const Source& source) {
        return "Levels\\Episode_" + std::to_string(source.episode) + "\\Level_" + std::to_string(source.level) +
               ".xml";
    }

    // The bench the oracle plays: the headless player's field and scene,
    // the live field judged by the predicate after every frame.
    stored_oracle::Bench Bench() {
        return {field(), scene(),
                [this] {
                    stored_oracle::SceneFrame(field(), scene());
                    player().Tick();
                },
                [this](int from, int to) { player().Swap(from, to); },
                [this] {
                    scene().state = gsDefault;
                    field().RestartLevel();
                },
                [this]() -> std::string {
                    ReachableContext context;
                    context.episode = scene().episode;
                    context.level = scene().level;
                    context.artefact = stored_play::EpisodeArtefact(scene().episode);
                    context.at_won_figures = scene().state == gsNextLevel;
                    if (const std::optional<StateBreach> breach = FindStateBreach(field(), context))
                        return "in play, the " + breach->owner + "'s " + breach->attribute + " " + breach->value +
                               ": " + breach->rule;
                    return "";
                }};
    }

    // What the game as stored brings when it is left alone.
    stored_oracle::Idle AsStored(const std::string& text) {
        const stored_play::Resumed resumed = stored_play::ResumeGame(bench_->scene_field, scene(), text);
        EXPECT_TRUE(resumed.board_kept && resumed.complaints.empty()) << "the stored game itself did not resume";
        stored_oracle::Bench bench = Bench();
        std::string fault;
        const stored_oracle::Idle idle = stored_oracle::LeaveAlone(bench, fault);
        EXPECT_TRUE(fault.empty()) << "the stored game itself, left alone: " << fault;
        return idle;
    }

    // The field and its scene are made once the fixture's data stands, and
    // go before it.
    struct Bench_ {
        field_test::FakeGameSceneLink scene;
        CLiveSceneField scene_field;
        CHeadlessPlayer player {scene_field.GetField(), scene};
    };
    void SetUp() override {
        LevelsTest::SetUp();
        bench_ = std::make_unique<Bench_>();
    }
    void TearDown() override {
        bench_.reset();
        LevelsTest::TearDown();
    }
    field_test::FakeGameSceneLink& scene() { return bench_->scene; }
    CGameField& field() { return bench_->scene_field.GetField(); }
    CHeadlessPlayer& player() { return bench_->player; }

    std::unique_ptr<Bench_> bench_;
};

TEST_F(StoredGamePropertyTest, AChangedStoredGameIsRefusedWithALineOrPlaysOnAsTheGameWould) {
    stored_changes::SeededDraws draws(61);
    // Every source's moments first: the generator learns from all of them.
    std::vector<std::pair<Source, std::vector<Moment>>> games;
    stored_changes::Catalogue catalogue;
    std::map<std::string, int> kinds;
    for (const Source& source : kSources) {
        games.emplace_back(source, StoreMoments(source, draws));
        for (const Moment& moment : games.back().second) {
            catalogue.Learn(moment.text);
            ++kinds[moment.what.substr(0, moment.what.find(','))];
        }
    }
    for (const auto& [what, count] : kinds) std::printf("%d stored at %s\n", count, what.c_str());
    EXPECT_GT(kinds["a life lost"], 0);
    EXPECT_GT(kinds["a bird's trap"], 0);
    std::printf("%zu attributes learnt from the stored games\n", catalogue.Attributes().size());

    int refused = 0, kept = 0, unchanged = 0;
    for (const auto& [source, moments] : games) {
        for (const Moment& moment : moments) {
            const stored_oracle::Idle as_stored = AsStored(moment.text);
            for (int c = 0; c < kChangesPerGame; ++c) {
                const stored_changes::ChangedGame changed = stored_changes::ChangeGame(catalogue, moment.text, draws);
                SCOPED_TRACE("episode " + std::to_string(source.episode + 1) + " level " +
                             std::to_string(source.level + 1) + ", stored at " + moment.what + ", change " +
                             std::to_string(c) + ": " + changed.Describe());
                // The player's row decides whether this text is resumed here:
                // with no game suspended, or the selector's next episode due,
                // the menu starts elsewhere (the application-level sweep's part).
                if (changed.row.suspended != 1 || changed.row.state != 0) {
                    ++unchanged;
                    continue;
                }
                const stored_play::Resumed resumed = stored_play::ResumeGame(bench_->scene_field, scene(), changed.text);
                std::string lines;
                for (const std::string& line : resumed.complaints) lines += "\n  " + line;
                if (!resumed.started) {
                    // The menu sets a stored game of a level the list lacks
                    // aside (its line is the application-level sweep's part).
                    ++refused;
                    continue;
                }
                ++(resumed.board_kept ? kept : refused);
                // The resume held the board to the predicate; what play makes
                // of it is judged frame by frame on the bench.
                stored_oracle::Bench bench = Bench();
                const stored_oracle::Resume resume {resumed.board_kept, resumed.at_figures, resumed.complaints,
                                                    changed.changes,
                                                    resumed.board_kept && stored_oracle::TrapPlaysOut(field())};
                const std::string fault = stored_oracle::Judge(bench, resume, &as_stored, true);
                EXPECT_TRUE(fault.empty()) << fault << lines;
            }
        }
    }
    std::printf("%d changed stored games kept, %d refused, %d left to the menu by the player's row\n", kept, refused,
                unchanged);
    EXPECT_GT(kept, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
