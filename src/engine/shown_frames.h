#pragma once
// The last frames presented, each by the input poll it was drawn after and
// the tick count at which it went to the screen: which frame the player saw
// at a given moment, so input is judged against the picture it was made on.
#include <array>
#include <cstddef>
#include <cstdint>

class CShownFrames {
public:
    // How many presents are kept.
    static constexpr size_t kKept = 4;

    // The frame drawn after poll `poll` went to the screen at tick `tick`.
    void Add(uint32_t poll, uint32_t tick);
    // The poll of the frame on the screen at `tick`: the last one presented
    // at or before it (the oldest kept when it is older than all of them);
    // false when none was presented yet.
    bool PollShownAt(uint32_t tick, uint32_t* poll) const;

private:
    struct Shown {
        uint32_t poll = 0;
        uint32_t tick = 0;
    };
    std::array<Shown, kKept> _shown {};  // newest first
    size_t _count = 0;
};
