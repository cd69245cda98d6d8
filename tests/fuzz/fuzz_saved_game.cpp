// A saved game as the game resumes it: the scene's own values read from
// "GameState", the level it names started, the trophy room and the field
// restored from the saved blocks (a board that does not restore starts the
// level afresh), then some hundred frames played with swaps, and the level
// won with its figures (a game stored at a won level's end shows them again).
#include "saved_game_resume.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FieldSession::Get().Input("serial.xml", data, size);
    fuzz::ResumeSavedGame(std::vector<uint8_t>(data, data + size));
    return 0;
}
