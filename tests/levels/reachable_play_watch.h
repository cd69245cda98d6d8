#pragma once
// Watches the headless player's runs with the predicate of the reachable
// state: the live field is judged every few ticks, and at moments of the play
// (the level's start, or every tick of it, some ticks of play, the fragment
// entering and leaving,
// a bird trapped over a full column, a lost life, the won level's figures)
// the game is stored as the game scene stores it. Once the run is over, each stored game is resumed as the game
// resumes it and must come back whole, in silence, and reachable. What breaks
// is kept as a finding that names the level, the seed and the tick.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "graphics/texture_manager.h"

class CGameField;
class CLiveSceneField;
class CHeadlessPlayer;

namespace field_test {
class FakeGameSceneLink;
}

class CReachablePlayWatch {
public:
    // A stored game of the run: when, and the text the game would store.
    struct Moment {
        int tick = 0;
        std::string what;  // "start", "starting", "hint", "play", "stage 1", "trap", "life lost", "won figures"
        std::string text;
    };
    // Where in the level's start the game is stored: at its first tick, at
    // every tick while the level is starting or a hint holds the field
    // ("hint"), or not at all.
    enum class StartStores { kFirstTick, kEveryTick, kNone };

    CReachablePlayWatch(CLiveSceneField& field, field_test::FakeGameSceneLink& scene);

    // A new run of the scene's episode and level with `seed`; `store_every`
    // ticks of play (0: none) the game is stored besides the fixed moments.
    // `leave_alone`: each game stored at the start is also left alone once
    // resumed, until its first timed row.
    void Begin(uint32_t seed, int store_every, StartStores start = StartStores::kFirstTick, bool leave_alone = false);
    // After the player's tick `tick`: the live field judged every few ticks,
    // the game stored (and judged) at the run's moments.
    void OnTick(int tick);
    // After the run: a won level is played on by `player` to its figures and
    // stored there, a lost life is stored as the game stores it; then every
    // stored game of the run is resumed and judged.
    void End(CHeadlessPlayer& player, bool won, bool lost);

    // What the game brought in the kLeftAloneTicks after a hint that held it
    // was closed, as the games stored under the hint are judged.
    struct Unstored {
        bool mixer = false;
        bool scored = false;
        // The start scored by itself before the hint: the rest of its
        // cascade is the resume's to rebuild, and its points and balls are
        // not judged.
        bool cascade = false;
    };
    static constexpr int kLeftAloneTicks = 120;
    void SetUnstored(const Unstored& unstored) { _unstored = unstored; }

    const std::vector<std::string>& Findings() const { return _findings; }
    int Judged() const { return _judged; }
    int Resumed() const { return _resumed; }
    // The stored games by their moment ("trap", "life lost", ...), and those
    // stored at an episode's last level and at the game's last level.
    const std::map<std::string, int>& StoredBy() const { return _stored_by; }
    // The wall time the watch took, in seconds (what it adds to the runs).
    double Seconds() const { return _seconds; }

private:
    // The live field against the predicate; `figures`: at the won level's figures.
    void Judge(int tick, bool figures);
    void Store(int tick, const std::string& what);
    // The stored game resumed through the game's sequence, judged, and its
    // board compared with the one stored; one that starts its level afresh
    // (stored as a life was lost), or stands over a full column, is played on
    // by `player`, whose swaps must act.
    void Resume(const Moment& moment, CHeadlessPlayer& player);
    // The resumed game left alone, then played on: its swaps must act.
    void PlayOn(const Moment& moment, CHeadlessPlayer& player);
    // The resumed game left alone. `afresh`: its level starts again, and the
    // start must end. Else for kLeftAloneTicks (or until its first timed row)
    // it brings only what the game brought unstored once the hint was closed:
    // no mixer, no points and no change of a ball where that did not, and no
    // line of damage.
    void LeaveAlone(const Moment& moment, CHeadlessPlayer& player, bool afresh);
    // The kind of each cell's ball: -1 for an empty cell, 0 for a bonus
    // ball, which comes and goes on its own timer.
    std::vector<int> BallKinds() const;
    void Find(int tick, const std::string& what);

    CLiveSceneField& _scene_field;
    CGameField& _field;
    field_test::FakeGameSceneLink& _scene;
    uint32_t _seed = 0;
    int _store_every = 0;
    StartStores _start = StartStores::kFirstTick;
    bool _leave_alone = false;
    Unstored _unstored;
    int _last_stage = 0;
    bool _trapped = false;
    int _last_tick = 0;
    // The won level's figures once paid (-1 before), as the scene stores them.
    int32_t _time_bonus = -1;
    int32_t _level_score = -1;
    std::vector<Moment> _moments;
    std::vector<std::string> _findings;
    int _judged = 0;
    int _resumed = 0;
    std::map<std::string, int> _stored_by;
    double _seconds = 0;
    std::vector<CTextureHold> _bird_textures;
};
