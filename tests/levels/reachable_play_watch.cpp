#include "reachable_play_watch.h"

#include <chrono>
#include <optional>

#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "field/fake_game_scene_link.h"
#include "field/field_state.h"
#include "field/game_field.h"
#include "field/level_cfg.h"
#include "field/reachable_state.h"
#include "game/live_scene_field.h"
#include "game/won_level_figures.h"
#include "headless_player.h"
#include "stored_play.h"

namespace {

constexpr int kStateNextLevel = 2;
constexpr int kStateLifeLost = 5;
// Adds the wall time of its own life to `seconds`.
class Stopwatch {
public:
    explicit Stopwatch(double& seconds) : _seconds(seconds) {}
    ~Stopwatch() { _seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count(); }
    Stopwatch(const Stopwatch&) = delete;
    Stopwatch& operator=(const Stopwatch&) = delete;

private:
    double& _seconds;
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

// The live field is judged every this many ticks, and at every stored moment.
constexpr int kJudgeEvery = 4;
// Ticks the won level is given to reach its figures after the fragment left.
constexpr int kFiguresTicks = 60 * 60;

std::string Describe(const StateBreach& breach) {
    return "the " + breach.owner + "'s " + breach.attribute + " " + breach.value + ": " + breach.rule;
}

}  // namespace

CReachablePlayWatch::CReachablePlayWatch(CLiveSceneField& field, field_test::FakeGameSceneLink& scene)
    : _scene_field(field), _field(field.GetField()), _scene(scene), _bird_textures(stored_play::HoldBirdTextures()) {}

void CReachablePlayWatch::Begin(uint32_t seed, int store_every) {
    _seed = seed;
    _store_every = store_every;
    _last_stage = 0;
    _last_tick = 0;
    _time_bonus = -1;
    _level_score = -1;
    _moments.clear();
}

void CReachablePlayWatch::OnTick(int tick) {
    const Stopwatch stopwatch(_seconds);
    _last_tick = tick;
    const int stage = _field.GetStage();
    std::string moment;
    if (tick == 0) moment = "start";
    else if (stage != _last_stage) moment = "stage " + std::to_string(stage);
    else if (_store_every > 0 && tick % _store_every == 0) moment = "play";
    _last_stage = stage;
    if (moment.empty() && tick % kJudgeEvery != 0) return;
    Judge(tick, false);
    if (!moment.empty()) Store(tick, moment);
}

void CReachablePlayWatch::End(CHeadlessPlayer& player, bool won, bool lost) {
    const Stopwatch stopwatch(_seconds);
    int tick = _last_tick;
    if (won) {
        // The scene hears of the win when the level's end has been played.
        for (int i = 0; i < kFiguresTicks && _scene.state != kStateNextLevel; ++i) {
            player.Tick();
            Judge(++tick, false);
        }
        if (_scene.state != kStateNextLevel) {
            Find(tick, "the won level never reached its figures");
        } else {
            LevelStatistics statistics = _field.GetLevelStatistics();
            statistics.episode = _scene.episode;
            statistics.level = _scene.level;
            int ace_seconds = 0;
            GetLevelCfgInt("ace_time", ace_seconds);
            _scene.AddScore(SettleWonLevel(statistics, ace_seconds, _time_bonus, _level_score));
            Judge(tick, true);
            Store(tick, "won figures");
        }
    } else if (lost && _scene.state == kStateLifeLost) {
        Store(tick, "life lost");
    }
    for (const Moment& moment : _moments) Resume(moment);
}

void CReachablePlayWatch::Judge(int tick, bool figures) {
    ++_judged;
    ReachableContext context;
    context.episode = _scene.episode;
    context.level = _scene.level;
    context.artefact = stored_play::EpisodeArtefact(_scene.episode);
    context.at_won_figures = figures;
    if (const std::optional<StateBreach> breach = FindStateBreach(_field, context))
        Find(tick, "in play: " + Describe(*breach));
}

void CReachablePlayWatch::Store(int tick, const std::string& what) {
    stored_play::Figures figures {_time_bonus, _level_score};
    std::string text;
    if (!stored_play::StoreGame(_field, _scene, figures, text)) {
        Find(tick, "the game at \"" + what + "\" could not be stored");
        return;
    }
    _moments.push_back({tick, what, std::move(text)});
}

void CReachablePlayWatch::Resume(const Moment& moment) {
    ++_resumed;
    const stored_play::Resumed resumed = stored_play::ResumeGame(_scene_field, _scene, moment.text);
    const std::string at = "stored at \"" + moment.what + "\": ";
    for (const std::string& line : resumed.complaints) Find(moment.tick, at + "the resume said: " + line);
    if (!resumed.board_kept) Find(moment.tick, at + "the board was not kept");
    if (resumed.breach) Find(moment.tick, at + "resumed: " + Describe(*resumed.breach));
    if (!resumed.board_kept) return;
    std::string again;
    stored_play::StoreGame(_field, _scene, {resumed.time_bonus, resumed.level_score}, again);
    const std::string difference = stored_play::BoardDifference(moment.text, again);
    if (!difference.empty()) Find(moment.tick, at + "stored again otherwise: " + difference);
}

void CReachablePlayWatch::Find(int tick, const std::string& what) {
    // The first few findings are kept; the rest mostly say the same.
    constexpr size_t kMostFindings = 20;
    if (_findings.size() >= kMostFindings) return;
    _findings.push_back("episode " + std::to_string(_scene.episode + 1) + " level " +
                        std::to_string(_scene.level + 1) + " seed " + std::to_string(_seed) + " tick " +
                        std::to_string(tick) + ": " + what);
}
