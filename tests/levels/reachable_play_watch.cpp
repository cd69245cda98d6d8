/*
 * Checks the headless player's runs against the reachable-state predicate and stores the game at
 * chosen moments of each run. Begin resets the per-run state. OnTick picks at most one moment per
 * tick, judges the live field at moments and every kJudgeEvery ticks, and keeps the stored text.
 * End plays a won level on to its figures and then resumes every kept text. Each resumed game is
 * compared with what was stored, and may be left alone or played on. Every problem goes through
 * Find into `_findings`, together with the counters and the wall time the Stopwatch adds up.
 */
#include "reachable_play_watch.h"

#include <chrono>
#include <optional>

#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "engine/xml_node_list.h"
#include "field/balls_field.h"
#include "field/birds.h"
#include "field/bonus_list.h"
#include "field/fake_game_scene_link.h"
#include "field/field_state.h"
#include "field/game_field.h"
#include "field/level_cfg.h"
#include "field/reachable_state.h"
#include "game/live_scene_field.h"
#include "game/won_level_figures.h"
#include "headless_player.h"
#include "stored/player_oracle.h"
#include "stored_play.h"

namespace {

// Values that the fake scene's `state` and the field's bonus list are compared against.
constexpr int kStateDefault = 1;
constexpr int kStateNextLevel = 2;
constexpr int kStateLifeLost = 5;
constexpr int kStateHint = 7;
constexpr int kMixerBonus = 6;

// The episode list's last episode, and the last level of an episode (0-based).
int LastEpisode() {
    // The function-local static reads the episode list on the first call only; later calls reuse
    // the count.
    static const int last = CXMLFile("Levels\\Episodes.xml").SelectNodes("//Episodes/Episode").GetLength() - 1;
    return last;
}
// Gives -1 for an episode outside the list, and also when the episode has no `level_count` (0 -
// 1).
int LastLevel(int episode) {
    const CXMLFile list("Levels\\Episodes.xml");
    const CXMLNodeList nodes = list.SelectNodes("//Episodes/Episode");
    return episode >= 0 && episode < nodes.GetLength() ? nodes.GetItem(episode).GetAttributeInt("level_count", 0) - 1
                                                       : -1;
}
// Adds the wall time of its own life to `seconds`.
class Stopwatch {
public:
    // `_start` is set when the object is built, so the destructor adds the time from construction
    // to scope exit, early returns included.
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
// Ticks a level's start is given to end.
constexpr int kStartTicks = 60 * 30;

// For example, owner "bird", attribute "state", value "3" and rule R give "the bird's state 3: R".
std::string Describe(const StateBreach& breach) {
    return "the " + breach.owner + "'s " + breach.attribute + " " + breach.value + ": " + breach.rule;
}

}  // namespace

CReachablePlayWatch::CReachablePlayWatch(CLiveSceneField& field, field_test::FakeGameSceneLink& scene)
    : _scene_field(field), _field(field.GetField()), _scene(scene), _bird_textures(stored_play::HoldBirdTextures()) {}

// Only per-run state is reset here; `_judged`, `_resumed`, `_findings`, `_stored_by` and
// `_seconds` keep adding up across runs.
void CReachablePlayWatch::Begin(uint32_t seed, int store_every, StartStores start, bool leave_alone) {
    _seed = seed;
    _store_every = store_every;
    _start = start;
    _leave_alone = leave_alone;
    _last_stage = 0;
    _trapped = false;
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
    // The first matching case wins. Under kFirstTick, tick 0 is "start" even if the stage changed
    // on it, and a stage change hides a trap or a "play" tick that falls on the same tick.
    if (_start == StartStores::kFirstTick && tick == 0) moment = "start";
    else if (_start == StartStores::kEveryTick && _field.IsLevelStarting()) moment = "starting";
    else if (_start == StartStores::kEveryTick && _scene.state == kStateHint) moment = "hint";
    else if (stage != _last_stage) moment = "stage " + std::to_string(stage);
    else if (!_trapped && _field.GetBirds().HasBirdInState(CBirds::kColumnFull)) moment = "trap";
    else if (_store_every > 0 && tick % _store_every == 0) moment = "play";
    // The tick that loses a life is stored once, as "life lost", when the
    // run ends there: stored so, the level starts afresh.
    if (_scene.state == kStateLifeLost) moment.clear();
    // A trap is stored only once per run, because Begin is the only place that clears `_trapped`.
    if (moment == "trap") _trapped = true;
    _last_stage = stage;
    // A tick with no moment is judged only when it is a multiple of kJudgeEvery: tick 8 is judged,
    // tick 6 returns here.
    if (moment.empty() && tick % kJudgeEvery != 0) return;
    Judge(tick, false);
    if (!moment.empty()) Store(tick, moment);
}

void CReachablePlayWatch::End(CHeadlessPlayer& player, bool won, bool lost) {
    const Stopwatch stopwatch(_seconds);
    // Extra ticks played here carry on from the run's last tick, so findings name the tick as the
    // run would have counted it.
    int tick = _last_tick;
    if (won) {
        // The scene hears of the win when the level's end has been played.
        for (int i = 0; i < kFiguresTicks && _scene.state != kStateNextLevel; ++i) {
            player.Tick();
            Judge(++tick, false);
        }
        // The loop above stops either when the state reaches kStateNextLevel or after
        // kFiguresTicks ticks; only the second case lands here.
        if (_scene.state != kStateNextLevel) {
            Find(tick, "the won level never reached its figures");
        } else {
            // The scene's episode and level are used in place of whatever the field's statistics
            // hold. The points SettleWonLevel returns are added to the scene's score before the
            // figures are judged and stored.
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
    // Resumes wait until the run is over, because ResumeGame clears the field and loads the level
    // again, which would wipe out the live run.
    for (const Moment& moment : _moments) Resume(moment, player);
}

void CReachablePlayWatch::Judge(int tick, bool figures) {
    ++_judged;
    // The context holds the episode's artefact, so the predicate judges the field under the
    // artefact it is playing with.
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
    // A store that fails is reported and keeps no moment, so it is neither counted nor resumed.
    if (!stored_play::StoreGame(_field, _scene, figures, text)) {
        Find(tick, "the game at \"" + what + "\" could not be stored");
        return;
    }
    // `rfind(…, 0) == 0` tests for a prefix: "stage 2" is counted under "stage", while any other
    // moment is counted under its own name.
    ++_stored_by[what.rfind("stage", 0) == 0 ? "stage" : what];
    if (_scene.level == LastLevel(_scene.episode)) {
        ++_stored_by["at an episode's last level"];
        if (_scene.episode == LastEpisode()) ++_stored_by["at the game's last level"];
    }
    _moments.push_back({tick, what, std::move(text)});
}

void CReachablePlayWatch::Resume(const Moment& moment, CHeadlessPlayer& player) {
    ++_resumed;
    const stored_play::Resumed resumed = stored_play::ResumeGame(_scene_field, _scene, moment.text);
    const std::string at = "stored at \"" + moment.what + "\": ";
    for (const std::string& line : resumed.complaints) Find(moment.tick, at + "the resume said: " + line);
    if (!resumed.board_kept) Find(moment.tick, at + "the board was not kept");
    if (resumed.breach) Find(moment.tick, at + "resumed: " + Describe(*resumed.breach));
    // A board that was not kept has already been reported above; there is nothing left to compare
    // or play.
    if (!resumed.board_kept) return;
    // Stored as a life was lost, the level starts afresh: there is no board to compare.
    if (moment.what == "life lost") {
        PlayOn(moment, player);
        return;
    }
    // Stored while the level started, it starts again: nothing of it was played.
    if (moment.what == "starting") {
        if (!_field.IsLevelStarting()) Find(moment.tick, at + "the level did not start again");
        else if (_leave_alone) LeaveAlone(moment, player, true);
        return;
    }
    std::string again;
    // The resumed game is stored again with the figures the resume read back. BoardDifference then
    // lists the attributes that differ from the original text.
    stored_play::StoreGame(_field, _scene, {resumed.time_bonus, resumed.level_score}, again);
    const std::string difference = stored_play::BoardDifference(moment.text, again);
    if (!difference.empty()) Find(moment.tick, at + "stored again otherwise: " + difference);
    // A trap is played on after the comparison, because playing changes the board.
    if (moment.what == "trap") PlayOn(moment, player);
    if (_leave_alone && moment.what == "hint") LeaveAlone(moment, player, false);
}

void CReachablePlayWatch::LeaveAlone(const Moment& moment, CHeadlessPlayer& player, bool afresh) {
    const std::string at = "stored at \"" + moment.what + "\", left alone: ";
    // A frame drives the scene one step and then ticks the player, the same order PlayOn's bench
    // uses.
    const auto frame = [&] {
        stored_oracle::SceneFrame(_field, _scene);
        player.Tick();
    };
    if (afresh) {
        // A new start of the level brings what any start of it brings.
        for (int i = 0; i < kStartTicks && _field.IsLevelStarting(); ++i) frame();
        if (_field.IsLevelStarting()) Find(moment.tick, at + "its level never started");
        return;
    }
    // Ball kinds and score are taken before the game is left alone, to be compared afterwards.
    const std::vector<int> left = BallKinds();
    const int score = _scene.score;
    std::string fault;
    const std::vector<std::string> complaints = stored_play::ComplaintsDuring([&] {
        // The loop ends at the first fault, after kLeftAloneTicks ticks, or once the rows
        // countdown is zero, meaning the first timed row has come.
        for (int i = 0; i < kLeftAloneTicks && fault.empty() && !_field.GetRowsCountdown().IsZero(); ++i) {
            frame();
            if (_field.GetBonusList().IsBonusActive(kMixerBonus) && !_unstored.mixer) fault = "the mixer started";
            else if (_scene.score != score && !_unstored.scored && !_unstored.cascade)
                fault = "it scored " + std::to_string(_scene.score - score) + " points";
            else if (_scene.state != kStateDefault) fault = "the scene went to state " + std::to_string(_scene.state);
        }
    });
    // Balls are compared only when the unstored game brought no mixer, points or cascade. A cell
    // counts when its kind differs and neither side is a bonus ball (0). For example, left
    // {2,-1,0} and now {3,4,5} gives 2 changes; the empty cell that gained a ball counts.
    if (fault.empty() && !_unstored.mixer && !_unstored.scored && !_unstored.cascade) {
        const std::vector<int> now = BallKinds();
        int changed = 0;
        for (size_t cell = 0; cell < now.size(); ++cell)
            changed += now[cell] != left[cell] && now[cell] != 0 && left[cell] != 0;
        if (changed > 0) fault = std::to_string(changed) + " cells changed their ball";
    }
    if (!fault.empty()) Find(moment.tick, at + fault);
    // The levels' tests load no label texts: a score's or a bonus's popup
    // misses its label.
    for (const std::string& line : complaints)
        if (line.find("Label '") == std::string::npos) Find(moment.tick, at + "the log said: " + line);
}

std::vector<int> CReachablePlayWatch::BallKinds() const {
    const CBallsField& balls = *_field.GetBallsField();
    // Every cell starts as empty (-1), so cells the field reports empty keep that value.
    std::vector<int> kinds(static_cast<size_t>(g_LevelCFG->GetCellCount()), -1);
    for (size_t cell = 0; cell < kinds.size(); ++cell) {
        const int c = static_cast<int>(cell);
        if (!balls.IsCellEmpty(c)) kinds[cell] = balls.GetBonusType(c) != 0 ? 0 : balls.GetBall(c).graph_type;
    }
    return kinds;
}

void CReachablePlayWatch::PlayOn(const Moment& moment, CHeadlessPlayer& player) {
    // Its level starts afresh, or the full column costs a life: either way
    // the game goes on and the player's swaps act.
    stored_oracle::Bench bench {_field, _scene,
                                [this, &player] {
                                    stored_oracle::SceneFrame(_field, _scene);
                                    player.Tick();
                                },
                                [&player](int from, int to) { player.Swap(from, to); },
                                [this] {
                                    _scene.state = kStateDefault;
                                    _field.RestartLevel();
                                },
                                {}};
    std::string fault;
    // The bench's predicate check is left empty. The game is left alone first; if it neither won
    // nor faulted, it is restarted when a life was lost and then played on with swaps.
    const stored_oracle::Idle idle = stored_oracle::LeaveAlone(bench, fault);
    if (fault.empty() && !idle.won) {
        if (idle.lost) bench.restart();
        fault = stored_oracle::PlayOn(bench);
    }
    if (!fault.empty()) Find(moment.tick, "stored at \"" + moment.what + "\": played on: " + fault);
}

void CReachablePlayWatch::Find(int tick, const std::string& what) {
    // The first few findings are kept; the rest mostly say the same.
    constexpr size_t kMostFindings = 20;
    // After 20 findings, later ones are dropped without notice.
    if (_findings.size() >= kMostFindings) return;
    // Episode and level are printed 1-based; the tick is printed as counted.
    _findings.push_back("episode " + std::to_string(_scene.episode + 1) + " level " +
                        std::to_string(_scene.level + 1) + " seed " + std::to_string(_seed) + " tick " +
                        std::to_string(tick) + ": " + what);
}
