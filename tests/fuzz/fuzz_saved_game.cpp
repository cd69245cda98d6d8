// Stored games resumed as the game resumes them (Play, Continue), judged by
// what a player lives through. An input that is a stored game's text is
// resumed as it stands, sealed as the game seals what it writes (the seal
// itself has its own tests); any other input drives the one generator of changed
// stored games: it picks one of the corpus's stored games of real play and
// makes one change or two to it from the input's bytes. Each resume is
// judged by the predicate of the reachable state once played on (the resume
// itself holds the board to it) and by the oracle of what the player feels: a changed game refused
// without a line naming its change, a life lost or a level won while the game
// is left alone where the game as stored does neither, a swap that does not
// act: each is a finding. Then the level is played on and won with its
// figures, as the harness does for every stored game.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "field/reachable_state.h"
#include "levels/log_complaints.h"
#include "saved_game_resume.h"
#include "stored/player_oracle.h"
#include "stored/sealed_text.h"
#include "stored/stored_game_changes.h"

namespace {

// The corpus's stored games of real play, which the generator changes.
const char* const kStoredGames[] = {"episode1_level1.xml", "episode3_level5.xml", "episode3_level5_left.xml",
                                    "episode5_level10.xml", "play_episode1_last_level.xml",
                                    "play_a_birds_trap.xml", "play_a_life_lost.xml"};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Corpus {
    std::vector<std::string> games;
    stored_changes::Catalogue catalogue;
};

const Corpus& StoredCorpus() {
    static const Corpus corpus = [] {
        Corpus out;
        for (const char* name : kStoredGames) {
            const std::string text = ReadFile(std::string(VOVARO_SOURCE_DIR) + "/tests/fuzz/corpus/saved_game/" + name);
            if (text.empty()) {
                std::fprintf(stderr, "the stored game %s of the corpus is missing\n", name);
                std::abort();
            }
            out.games.push_back(stored_test::Sealed(text));
            out.catalogue.Learn(text);
        }
        return out;
    }();
    return corpus;
}

// The log's size now, and its lines of damage written since `mark`.
size_t LogSize() { return ReadFile(UserFolderPath("all") + CLogger::FileName()).size(); }
std::vector<std::string> LinesSince(size_t mark) {
    const std::string log = ReadFile(UserFolderPath("all") + CLogger::FileName());
    return log_test::Complaints(mark <= log.size() ? log.substr(mark) : log);
}

void Finding(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

void Judge(const char* moment, CGameField& field, const ReachableContext& context) {
    const std::optional<StateBreach> breach = FindStateBreach(field, context);
    if (!breach) return;
    Finding(std::string(moment) + ", the game stands where it cannot reach: the " + breach->owner + "'s " +
            breach->attribute + " " + breach->value + ": " + breach->rule);
}

// The oracle's bench on the harness's field: its frames and its clicks are
// the harness's own, as it plays a level.
class Frames {
public:
    stored_oracle::Bench Bench() {
        fuzz::FieldSession& session = fuzz::FieldSession::Get();
        return {session.Field(), session.Scene(),
                [this, &session] {
                    stored_oracle::SceneFrame(session.Field(), session.Scene());
                    session.Tick(_frame++);
                },
                [&session](int from, int to) {
                    session.Click(from);
                    session.Click(to);
                },
                [&session] {
                    session.Scene().state = gsDefault;
                    fuzz::FieldSession::AsTheSceneDoes([&] { session.SceneField().RestartLevel(); });
                },
                {}};
    }

private:
    uint32_t _frame = 0;
};

Frames& TheFrames() {
    static Frames frames;
    return frames;
}

// A resume's board was refused: the one line of the level starting afresh.
bool Refused(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (line.find("the level starts afresh") != std::string::npos) return true;
    return false;
}

// Resumes `text` and judges it. `as_stored`: what the unchanged game brings
// left alone (none: a text resumed as it stands, judged for frozen play only).
// Returns what this game brings left alone.
stored_oracle::Idle ResumeAndJudge(const std::string& text, const std::vector<stored_changes::Change>& changes,
                                   const std::optional<stored_oracle::Idle>& as_stored) {
    const size_t mark = LogSize();
    stored_oracle::Idle brought;
    fuzz::ResumeSavedGame(std::vector<uint8_t>(text.begin(), text.end()),
                          [&](const char* moment, CGameField& field, const ReachableContext& context) {
                              // The resume has just held the board to the
                              // predicate: what play makes of it is judged.
                              if (std::string(moment) != "resumed") {
                                  Judge(moment, field, context);
                                  return;
                              }
                              stored_oracle::Resume resume;
                              resume.lines = LinesSince(mark);
                              resume.kept = !Refused(resume.lines);
                              resume.at_figures = context.at_won_figures;
                              resume.changes = changes;
                              stored_oracle::Bench bench = TheFrames().Bench();
                              if (!as_stored) {
                                  // As stored: what it brings left alone, then play on.
                                  std::string fault;
                                  brought = resume.at_figures ? stored_oracle::Idle {false, true}
                                                              : stored_oracle::LeaveAlone(bench, fault);
                                  if (fault.empty() && !brought.won) {
                                      if (brought.lost) bench.restart();
                                      fault = stored_oracle::PlayOn(bench);
                                  }
                                  if (!fault.empty()) Finding("a stored game as it stands: " + fault);
                                  return;
                              }
                              const std::string fault = stored_oracle::Judge(bench, resume, &*as_stored, false);
                              if (!fault.empty()) Finding("the changed stored game (" +
                                                          stored_changes::ChangedGame {text, {}, changes}.Describe() +
                                                          "): " + fault);
                          });
    return brought;
}

bool IsStoredGameText(const uint8_t* data, size_t size) {
    const std::string head(reinterpret_cast<const char*>(data), std::min<size_t>(size, 64));
    return head.find("<") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FieldSession::Get().Input("serial.xml", data, size);
    if (IsStoredGameText(data, size)) {
        // Sealed as the game seals what it writes, so that its contents reach
        // the readers behind the seal.
        ResumeAndJudge(stored_test::Sealed(std::string(reinterpret_cast<const char*>(data), size)), {}, std::nullopt);
        return 0;
    }
    const Corpus& corpus = StoredCorpus();
    stored_changes::ByteDraws draws(data, size);
    const size_t base = draws.Below(corpus.games.size());
    // What each stored game of the corpus brings left alone, found once.
    static std::map<size_t, stored_oracle::Idle> as_stored;
    if (as_stored.find(base) == as_stored.end())
        as_stored[base] = ResumeAndJudge(corpus.games[base], {}, std::nullopt);
    const stored_changes::ChangedGame changed = stored_changes::ChangeGame(corpus.catalogue, corpus.games[base], draws);
    // The player's row sends a game with no stored game, or with the
    // selector's next episode due, elsewhere than this resume.
    if (changed.row.suspended != 1 || changed.row.state != 0 || changed.changes.empty()) return 0;
    ResumeAndJudge(changed.text, changed.changes, as_stored[base]);
    return 0;
}
