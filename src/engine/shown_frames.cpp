/*
 * Keeps the last four presents newest first by shifting the array one place on each Add, and
 * PollShownAt scans from the newest for the first present at or before the given tick.
 */
#include "engine/shown_frames.h"

#include <algorithm>

void CShownFrames::Add(uint32_t poll, uint32_t tick) {
    std::copy_backward(_shown.begin(), _shown.end() - 1, _shown.end());
    _shown[0] = Shown {poll, tick};
    _count = std::min(_count + 1, kKept);
}

bool CShownFrames::PollShownAt(uint32_t tick, uint32_t* poll) const {
    if (_count == 0) return false;
    for (size_t i = 0; i < _count; ++i) {
        // Ticks wrap: the difference tells which came first.
        if (static_cast<int32_t>(tick - _shown[i].tick) >= 0) {
            *poll = _shown[i].poll;
            return true;
        }
    }
    *poll = _shown[_count - 1].poll;
    return true;
}
