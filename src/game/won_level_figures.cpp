/*
 * Derives a won level's time bonus from the margin under the ace time, scaled down by episode and
 * rounded up to the next hundred. The first settle of a level fixes the statistics' bonus and
 * score, and later settles reuse them.
 */
#include "game/won_level_figures.h"

#include <algorithm>

#include "field/level_cfg.h"
#include "field/level_limits.h"

int32_t LevelTimeBonus(int32_t episode, int32_t ace_ms, int32_t time_ms) {
    if (time_ms < 0 || time_ms >= ace_ms) return 0;
    const int64_t e = std::max(episode, 0);
    // Example: episode 12, ace 60000, time 30000: 2*30000/13 = 4615, plus 100 is 4715, and the
    // next line gives (47+1)*100 = 4800 unless the saved-score limit is lower.
    const int64_t b = ((e / 10 + 1) * (int64_t {ace_ms} - time_ms)) / (e + 1) + 100;
    return static_cast<int32_t>(std::min<int64_t>((b / 100 + 1) * 100, level_limits::kMaxSavedScore));
}

int32_t MostLevelTimeBonus(int32_t episode) {
    int ace_seconds = 0;
    GetLevelCfgInt("ace_time", ace_seconds);
    const int64_t ace_ms = int64_t {std::clamp(ace_seconds, 0, level_limits::kMaxAceTime)} * 1000;
    return LevelTimeBonus(episode, static_cast<int32_t>(ace_ms), 1);
}

int32_t SettleWonLevel(LevelStatistics& statistics, int ace_seconds, int32_t& time_bonus_paid,
                       int32_t& won_level_score) {
    const int64_t ace_ms = int64_t {std::clamp(ace_seconds, 0, level_limits::kMaxAceTime)} * 1000;
    statistics.ace_time = static_cast<int32_t>(ace_ms);
    statistics.time_bonus = LevelTimeBonus(statistics.episode, statistics.ace_time, statistics.time);
    int32_t gained = 0;
    if (time_bonus_paid < 0) {
        gained = statistics.time_bonus;
        time_bonus_paid = statistics.time_bonus;
    } else {
        statistics.time_bonus = time_bonus_paid;
    }
    if (won_level_score < 0)
        won_level_score = statistics.score;
    else
        statistics.score = won_level_score;
    return gained;
}
