// Games stored at seeded moments of the headless player's real play, on
// levels of every episode, each changed in one value or two to other values
// the file's readers accept, and resumed as Play, Continue resumes them.
// Whatever the change, the board is refused with a line that names a changed
// attribute, or it is kept as a state the game can reach (the predicate finds
// nothing) and the level is still won by the field's own hits: the plates
// cleared, the fragment brought down, the won level's figures reached. The
// run is seeded and repeats; a failure prints the stored moment and the change.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/xml_file.h"
#include "engine/xml_node.h"
#include "engine/xml_node_list.h"
#include "field/ball_state.h"
#include "field/balls_field.h"
#include "field/fake_game_scene_link.h"
#include "field/game_field.h"
#include "field/level_cfg.h"
#include "field/reachable_state.h"
#include "field/tiles_field.h"
#include "game/live_scene_field.h"
#include "headless_player.h"
#include "levels_test_support.h"
#include "stored_play.h"

namespace {

constexpr int kStateNextLevel = 2;
constexpr int kStateLifeLost = 5;

// The levels the stored games come from: two of every episode, an early and a late one.
struct Source {
    int episode, level;
    uint32_t seed;
};
constexpr Source kSources[] = {{0, 1, 101}, {0, 8, 102}, {1, 3, 103}, {1, 9, 104}, {2, 4, 105},
                               {3, 2, 106}, {3, 7, 107}, {4, 5, 108}, {4, 9, 109}};
// Moments of play stored per level (besides the fragment's entering), and
// changes tried on each stored game.
constexpr int kMoments = 3;
constexpr int kChangesPerGame = 6;
// The stored moments fall within the first minute of play.
constexpr int kLatestMoment = 60 * 60;

using Random = std::mt19937;

int Draw(Random& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

// One attribute changed: where, and from what to what.
struct Change {
    std::string element, attribute, before, after;
    std::string Describe() const { return element + " " + attribute + "=\"" + before + "\" -> \"" + after + "\""; }
};

// What a kind of change picks and sets: the elements it may touch (below
// "Suspended"), the attribute, and a new value drawn within what the reader
// takes, given the element's own value and the stored game.
struct Kind {
    const char* elements;
    const char* attribute;
    std::function<std::string(Random&, const CXMLNode& element, const CXMLNode& root)> value;
};

std::function<std::string(Random&, const CXMLNode&, const CXMLNode&)> Between(int low, int high) {
    return [=](Random& random, const CXMLNode&, const CXMLNode&) { return std::to_string(Draw(random, low, high)); };
}

// A value of the same attribute on another element of its kind (a ball's
// kind, a bird's state), or one from the range.
std::function<std::string(Random&, const CXMLNode&, const CXMLNode&)> LikeAnother(const char* elements,
                                                                                const char* attribute, int low,
                                                                                int high) {
    return [=](Random& random, const CXMLNode&, const CXMLNode& root) {
        const CXMLNodeList others = root.SelectNodes(elements);
        if (others.GetLength() > 0 && Draw(random, 0, 2) > 0)
            return others.GetItem(Draw(random, 0, others.GetLength() - 1)).GetAttribute(attribute, "0");
        return std::to_string(Draw(random, low, high));
    };
}

std::string AnyCell(Random& random, const CXMLNode&, const CXMLNode&) {
    return std::to_string(Draw(random, 0, g_LevelCFG->GetCellCount() - 1));
}

// A puzzle cell's layers with one layer's kind changed, one layer added or one taken.
std::string OtherLayers(Random& random, const CXMLNode& cell, const CXMLNode&) {
    std::vector<int> layers;
    const std::string text = cell.GetAttribute("graph_types", "");
    static const std::regex number("-?\\d+");
    for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end; ++it)
        layers.push_back(std::stoi(it->str()));
    const int kind = Draw(random, 1, 4);
    switch (layers.empty() ? 1 : Draw(random, 0, 2)) {
        case 0: layers[static_cast<size_t>(Draw(random, 0, static_cast<int>(layers.size()) - 1))] = kind; break;
        case 1: layers.insert(layers.begin(), kind); break;
        default: layers.erase(layers.begin()); break;
    }
    std::string out;
    for (size_t i = 0; i < layers.size(); ++i) out += (i ? ", " : "") + std::to_string(layers[i]);
    return out;
}

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"GameState", "score", Between(0, 200000)},
        {"GameState", "lives", Between(1, 9)},
        {"GameState", "level_won", Between(0, 1)},
        {"GameState", "time_bonus", Between(0, 100000)},
        {"GameState", "level_score", Between(0, 5000)},
        {"GameField", "level_is_starting", Between(0, 1)},
        {"GameField", "level_timer", Between(0, 600000)},
        {"GameField", "level_score", Between(0, 5000)},
        {"GameField", "num_fragments_at_the_level", Between(1, 1)},
        {"GameField", "num_fragments_fallen", Between(0, 1)},
        {"GameField", "kill_vovaro_cell", Between(0, 60)},
        {"GameField", "stage", Between(0, 3)},
        {"GameField", "show_begin_episode", Between(0, 1)},
        {"GameField/ResCredit", "type", Between(1, 3)},
        {"GameField/ResCredit", "amount", Between(0, 100)},
        {"VovaroCells/Cell", "graph_types", OtherLayers},
        {"BallsField/Ball", "cell_index", AnyCell},
        {"BallsField/Ball", "graph_type", LikeAnother("BallsField/Ball", "graph_type", 0, 20)},
        {"BallsField/Ball", "lock_solidity", Between(0, 4)},
        {"BallsField/Ball", "state", Between(bsDEFAULT, bsSWAP)},
        {"Birds/Bird", "cell_index", AnyCell},
        {"Birds/Bird", "state", LikeAnother("Birds/Bird", "state", 0, 20)},
        {"Artefact", "fragment", Between(0, 10)},
        {"Artefact", "show", Between(0, 1)},
    };
    return kinds;
}

// One change of a drawn kind on a drawn element of the stored game; none
// when the game holds no such element, or the value drawn is the one there.
std::optional<Change> ChangeOne(Random& random, CXMLFile& xml) {
    const Kind& kind = Kinds()[static_cast<size_t>(Draw(random, 0, static_cast<int>(Kinds().size()) - 1))];
    const CXMLNode root = xml.SelectSingleNode("//Suspended");
    const CXMLNodeList elements = root.SelectNodes(kind.elements);
    if (elements.GetLength() == 0) return std::nullopt;
    const int index = Draw(random, 0, elements.GetLength() - 1);
    CXMLNode element = elements.GetItem(index);
    Change change {std::string(kind.elements) + "[" + std::to_string(index) + "]", kind.attribute,
                   element.GetAttribute(kind.attribute, "(none)"), kind.value(random, element, root)};
    if (change.after == change.before) return std::nullopt;
    element.SetAttribute(kind.attribute, change.after);
    return change;
}

// The stored game with one value changed or two (drawn until they change something).
std::vector<Change> Mutate(Random& random, const std::string& stored, std::string& text) {
    CXMLFile xml;
    xml.Parse(stored);
    std::vector<Change> changes;
    const size_t wanted = static_cast<size_t>(Draw(random, 1, 2));
    for (int tries = 0; changes.size() < wanted && tries < 50; ++tries)
        if (std::optional<Change> change = ChangeOne(random, xml)) changes.push_back(*change);
    xml.GetXML(text);
    return changes;
}

bool NamesAny(const std::vector<std::string>& lines, const std::vector<Change>& changes) {
    for (const Change& change : changes) {
        const std::regex word("\\b" + change.attribute + "\\b");
        for (const std::string& line : lines)
            if (std::regex_search(line, word)) return true;
    }
    return false;
}

class StoredGamePropertyTest : public levels_test::LevelsTest {
protected:
    // Games stored at `kMoments` drawn ticks of a seeded run, and where the fragment entered.
    std::vector<std::string> StoreMoments(const Source& source, Random& random) {
        std::vector<int> ticks;
        for (int i = 0; i < kMoments; ++i) ticks.push_back(Draw(random, 0, kLatestMoment));
        std::vector<std::string> stored;
        int stage = 0;
        CHeadlessPlayer::Options options;
        options.seed = source.seed;
        options.on_tick = [&](int tick) {
            const bool entered = stage == 0 && field().GetStage() == 1;
            stage = field().GetStage();
            if (!entered && std::find(ticks.begin(), ticks.end(), tick) == ticks.end()) return;
            std::string text;
            EXPECT_TRUE(stored_play::StoreGame(field(), scene(), {}, text)) << "tick " << tick;
            stored.push_back(text);
        };
        scene().episode = source.episode;
        scene().level = source.level;
        player().Play(Path(source), options);
        return stored;
    }

    static std::string Path(const Source& source) {
        return "Levels\\Episode_" + std::to_string(source.episode) + "\\Level_" + std::to_string(source.level) +
               ".xml";
    }

    bool IsStarting() { return field().IsLevelStarting() || field().IsInputBlocked(); }

    // One tick of play, the live field judged; "" or what went wrong.
    std::string Tick() {
        if (field().NeedShowBeginEpisode()) field().SetShowBeginEpisode(false);
        player().Tick();
        ReachableContext context;
        context.episode = scene().episode;
        context.level = scene().level;
        context.artefact = stored_play::EpisodeArtefact(scene().episode);
        context.at_won_figures = scene().state == kStateNextLevel;
        if (const std::optional<StateBreach> breach = FindStateBreach(field(), context))
            return "in play, " + breach->attribute + " " + breach->value + ": " + breach->rule;
        if (scene().state == kStateLifeLost) return "a life was lost";
        return "";
    }
    std::string Play(int ticks) {
        for (int i = 0; i < ticks && scene().state != kStateNextLevel; ++i)
            if (std::string fault = Tick(); !fault.empty()) return fault;
        return "";
    }

    // The resumed level won by the field's own hits: every plate cleared,
    // then the balls under the fragment, until the won level's figures.
    std::string WinByHits() {
        CTilesField& tiles = *field().GetTilesField();
        CBallsField& balls = *field().GetBallsField();
        // A level that starts afresh first plays its start; the player's
        // hand comes once the field takes input.
        for (int i = 0; i < 60 * 60 && scene().state != kStateNextLevel && IsStarting(); ++i)
            if (std::string fault = Tick(); !fault.empty()) return fault;
        if (IsStarting()) return "the level never opened for play";
        for (int round = 0; round < 30 && !tiles.GetVovaroCells().empty(); ++round) {
            std::vector<int> cells;
            for (const CVovaroCell& cell : tiles.GetVovaroCells()) cells.push_back(cell.cell);
            for (const int cell : cells) field().HitCell(cell, bsDEAD);
            if (std::string fault = Play(60); !fault.empty()) return fault;
        }
        if (!tiles.GetVovaroCells().empty()) return "the plates were not cleared by hits";
        const int width = g_LevelCFG->GetFieldWidth();
        for (int round = 0; round < 150 && field().GetStage() <= 1 && scene().state != kStateNextLevel; ++round) {
            for (int cell = 0; cell < g_LevelCFG->GetCellCount(); ++cell) {
                if (balls.IsCellEmpty(cell) || !balls.IsFragmentBall(cell)) continue;
                if (g_LevelCFG->IsValidCell(cell + width) && !balls.IsCellEmpty(cell + width))
                    field().HitCell(cell + width, bsDEAD);
                break;
            }
            if (std::string fault = Play(20); !fault.empty()) return fault;
        }
        if (std::string fault = Play(60 * 60); !fault.empty()) return fault;
        if (scene().state != kStateNextLevel)
            return "the level was not won (stage " + std::to_string(field().GetStage()) + ")";
        return "";
    }

    // The field and its scene are made once the fixture's data stands, and
    // go before it.
    struct Bench {
        field_test::FakeGameSceneLink scene;
        CLiveSceneField scene_field;
        CHeadlessPlayer player {scene_field.GetField(), scene};
    };
    void SetUp() override {
        LevelsTest::SetUp();
        bench_ = std::make_unique<Bench>();
    }
    void TearDown() override {
        bench_.reset();
        LevelsTest::TearDown();
    }
    field_test::FakeGameSceneLink& scene() { return bench_->scene; }
    CGameField& field() { return bench_->scene_field.GetField(); }
    CHeadlessPlayer& player() { return bench_->player; }

    std::unique_ptr<Bench> bench_;
};

TEST_F(StoredGamePropertyTest, AStoredGameChangedInRangeIsRefusedWithALineOrKeptReachableAndWonByHits) {
    int refused = 0, kept = 0;
    for (const Source& source : kSources) {
        Random random(source.seed);
        const std::vector<std::string> moments = StoreMoments(source, random);
        ASSERT_FALSE(moments.empty()) << "episode " << source.episode + 1 << " level " << source.level + 1;
        for (size_t m = 0; m < moments.size(); ++m) {
            for (int c = 0; c < kChangesPerGame; ++c) {
                std::string text;
                const std::vector<Change> changes = Mutate(random, moments[m], text);
                std::string said;
                for (const Change& change : changes) said += "\n  " + change.Describe();
                SCOPED_TRACE("episode " + std::to_string(source.episode + 1) + " level " +
                             std::to_string(source.level + 1) + " seed " + std::to_string(source.seed) +
                             ", stored moment " + std::to_string(m) + ", change " + std::to_string(c) + ":" + said);
                const stored_play::Resumed resumed = stored_play::ResumeGame(bench_->scene_field, scene(), text);
                std::string lines;
                for (const std::string& line : resumed.complaints) lines += "\n  " + line;
                ASSERT_TRUE(resumed.started) << lines;
                if (!resumed.board_kept) {
                    ++refused;
                    EXPECT_TRUE(NamesAny(resumed.complaints, changes)) << "refused without a line naming it" << lines;
                    continue;
                }
                ++kept;
                EXPECT_FALSE(resumed.breach) << "kept unreachable: " << resumed.breach->attribute << " "
                                             << resumed.breach->value << ": " << resumed.breach->rule << lines;
                if (resumed.breach) continue;
                const std::string fault = WinByHits();
                EXPECT_TRUE(fault.empty()) << fault << lines;
            }
        }
    }
    std::printf("%d changed stored games kept, %d refused\n", kept, refused);
    EXPECT_GT(kept, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
