#pragma once
// The figures of a won level as its statistics dialog shows them: the field's
// score and time, the ace time and the time bonus. The game scene and the
// saved-game fuzz harness both settle a won level through these.
#include <cstdint>

#include "field/level_statistics.h"

// The points a level won in `time_ms` earns under its ace time of `ace_ms` in
// the 0-based `episode`: nothing at or over the ace time, nor for a time
// below 0 (no time the level can take). Counted in 64 bits and held to a
// saved score's limit, so no time the field reports overflows it.
int32_t LevelTimeBonus(int32_t episode, int32_t ace_ms, int32_t time_ms);

// The most the loaded level pays in the 0-based `episode`: its bonus for the
// shortest time a level is won in (1 ms), under the level's "ace_time".
int32_t MostLevelTimeBonus(int32_t episode);

// Completes the field's `statistics` (episode, level, score, time filled)
// with the ace time from the level's `ace_seconds` and the time bonus, and
// gives the points the game's score gains. `time_bonus_paid` and
// `won_level_score` are -1 until the level's figures are made, then hold
// them: a won level resumed from its stored end shows them again, and its
// bonus, already in the score, is not paid twice.
int32_t SettleWonLevel(LevelStatistics& statistics, int ace_seconds, int32_t& time_bonus_paid,
                       int32_t& won_level_score);
