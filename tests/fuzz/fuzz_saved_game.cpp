// A saved game as the game resumes it: the scene's own values read from
// "GameState", the level it names started, the trophy room and the field
// restored from the saved blocks (a board that does not restore starts the
// level afresh), then some hundred frames played with swaps, and the level
// won with its figures (a game stored at a won level's end shows them again).
// The predicate of the reachable state judges the game once it is resumed and
// again once it has been played on: a state the game itself cannot reach is a
// finding.
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "field/reachable_state.h"
#include "saved_game_resume.h"

namespace {

void Judge(const char* moment, CGameField& field, const ReachableContext& context) {
    const std::optional<StateBreach> breach = FindStateBreach(field, context);
    if (!breach) return;
    std::fprintf(stderr, "%s, the game stands where it cannot reach: the %s's %s %s: %s\n", moment,
                 breach->owner.c_str(), breach->attribute.c_str(), breach->value.c_str(), breach->rule.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FieldSession::Get().Input("serial.xml", data, size);
    fuzz::ResumeSavedGame(std::vector<uint8_t>(data, data + size), Judge);
    return 0;
}
