#pragma once
// The states the game itself can reach: one predicate over the field, its
// game state and the level and episode it belongs to. A stored game is kept
// only as such a state; the resume judges the restored field with it, and a
// test can judge the live field with it every frame, for it logs nothing and
// changes nothing.
#include <optional>
#include <string>
#include <vector>

class CGameField;

// What the game around the field knows. The defaults describe a level in play.
struct ReachableContext {
    int episode = 0;  // 0-based, as the stored game writes it
    int level = 0;    // 0-based, within the episode
    // The artefact the episode's fragments build (the glove's base id);
    // below 0 when unknown: the artefact's rules are not judged then.
    int artefact = -1;
    // The game stands at a won level's figures: stored with level_won, or
    // the won level's time bonus paid.
    bool at_won_figures = false;
    // How many credits of each tool (index 1..3) the stored game gave, when a
    // stored game is judged; empty in play, where the scene holds one charge
    // a tool.
    std::vector<int> tool_credits_read;
    // The won level's time bonus as the stored game gives it (below 0: none),
    // and the most the level's formula can pay (a level won in its first
    // millisecond); below 0 when unknown: the bonus is not judged then.
    int time_bonus = -1;
    int most_time_bonus = -1;
};

// What the resume does with a broken rule.
enum class BreachAction {
    kRefuseBoard,     // the board is refused; the level starts afresh
    kHold,            // `attribute` is held to `held`; the board stays
    kDropWonFigures,  // the won level's figures are ignored; the level plays on
};

struct StateBreach {
    std::string attribute;  // as the stored game writes it: "stage", "lock_solidity", ...
    std::string value;      // its value, as text
    std::string rule;       // the rule it breaks, in words
    std::string owner;      // the element it belongs to, as the log names it: "saved field", "saved ball 2"
    BreachAction action = BreachAction::kRefuseBoard;
    int held = 0;  // with kHold: the value used instead
    int index = -1;  // with kHold: the ball's cell, or the tool, that is held
};

// The first rule of a reachable state that the field breaks, or none. Pure:
// it reads the field, the glove (CGlove::Instance()) and the level's
// configuration, and nothing else.
std::optional<StateBreach> FindStateBreach(const CGameField& field, const ReachableContext& context);

// The one log line of a breach: the owner, the attribute and its value, the
// rule, and what is done about it.
void LogStateBreach(const StateBreach& breach);

// A restored field judged until it breaks no rule: each breach leaves its
// line and is acted on (a value held, the won figures dropped from
// `context`, or their time bonus held there), and the field is judged again. False when a breach refuses the
// board; true once none is left, the restored stage then settled.
bool KeepReachableState(CGameField& field, ReachableContext& context);
