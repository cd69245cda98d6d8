#pragma once
// What reading a stored game's "Artefact" changes of the glove: the active
// artefact, its fragments (those in flight count as placed), the panel's
// shown flag and which trophies are collected and drawn (a whole artefact
// collects its trophy). Taken before the read and put back when the stored
// game is refused, so that nothing of a refused game stays with the glove.
#include <utility>
#include <vector>

struct GloveSnapshot {
    int active = -1;
    int fragments = 0;
    bool shown = false;
    std::vector<std::pair<bool, bool>> trophies;  // collected, visible; in the room's order
};
