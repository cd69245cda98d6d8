// The seal of a stored game: a text the game wrote passes, and a text
// changed anywhere after it was sealed, cut short, lengthened, never sealed
// or sealed again though it no longer parses whole does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data_test_support.h"
#include "game/game_state_desc.h"
#include "game/stored_game_seal.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// `text` as the game seals what it stores, whatever the text holds.
std::string Resealed(const std::string& text) {
    std::vector<uint8_t> bytes = Bytes(text);
    SealStoredGame(bytes);
    return {bytes.begin(), bytes.end()};
}

std::vector<uint8_t> SealedGame() {
    std::vector<uint8_t> text =
        Bytes(data_test::ReadBytes(std::string(VOVARO_SOURCE_DIR) + "/tests/fuzz/corpus/saved_game/"
                                                                   "episode3_level5_left.xml"));
    SealStoredGame(text);
    return text;
}

TEST(StoredGameSealTest, TheSealIsTheCrc32OfEveryByteBeforeItOnItsOwnLine) {
    std::vector<uint8_t> text = Bytes("<Suspended/>");
    SealStoredGame(text);
    // zlib's CRC-32 of "<Suspended/>\n", as any tool computes it.
    EXPECT_EQ(std::string(text.begin(), text.end()), "<Suspended/>\n<!-- CRC-32 1c8a26a9 -->");
    EXPECT_EQ(CheckStoredGameSeal(text), StoredGameSeal::kSealed);
    GameStateDesc desc;
    const std::vector<uint8_t> game = SealedGame();
    ASSERT_TRUE(PARSERS::ParseGameState(game, desc));
    EXPECT_EQ(desc.seal, StoredGameSeal::kSealed);
    EXPECT_EQ(desc.episode, 2);
}

TEST(StoredGameSealTest, EveryByteChangedAnywhereBreaksTheSeal) {
    const std::vector<uint8_t> sealed = SealedGame();
    for (size_t at = 0; at < sealed.size(); ++at) {
        for (const uint8_t flip : {uint8_t {0x01}, uint8_t {0x80}, uint8_t {0x20}}) {
            std::vector<uint8_t> changed = sealed;
            changed[at] ^= flip;
            ASSERT_NE(CheckStoredGameSeal(changed), StoredGameSeal::kSealed) << "byte " << at << " ^ " << int {flip};
        }
    }
}

TEST(StoredGameSealTest, ATextCutShortOrLengthenedHasLostItsSeal) {
    const std::vector<uint8_t> sealed = SealedGame();
    for (size_t size = 0; size < sealed.size(); ++size)
        ASSERT_NE(CheckStoredGameSeal({sealed.begin(), sealed.begin() + static_cast<long>(size)}),
                  StoredGameSeal::kSealed)
            << "cut to " << size;
    const std::string text(sealed.begin(), sealed.end());
    const struct {
        const char* name;
        std::string text;
        StoredGameSeal seal;
    } cases[] = {
        {"an attribute added", [&] {
             std::string t = text;
             return t.insert(t.find("<GameState ") + 11, "fragment=\"9\" ");
         }(), StoredGameSeal::kWrong},
        {"a line after the seal", text + "\n", StoredGameSeal::kWrong},
        {"a second text after the seal", text + "<Suspended/>", StoredGameSeal::kWrong},
        {"never sealed", text.substr(0, text.rfind("<!--")), StoredGameSeal::kMissing},
        {"empty", "", StoredGameSeal::kMissing},
        {"its closing tag cut, sealed again", Resealed(text.substr(0, text.rfind("</Suspended>"))),
         StoredGameSeal::kNotWhole},
        {"a tag left open, sealed again", Resealed("<Suspended><GameState episode=\"1\"></Suspended>\n"),
         StoredGameSeal::kNotWhole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckStoredGameSeal(Bytes(c.text)), c.seal);
    }
}

// The menu's next-episode check takes the game's own text at an episode's
// end, and never one that no longer parses whole, whatever its seal says;
// it reads either without a word.
TEST(StoredGameSealTest, ATextThatDoesNotParseWholeIsNoGameStoredAtAnEpisodesEnd) {
    data_test::PrepareLogOnce();
    const std::string at_end = R"(<Suspended><GameState episode="0" level="1" score="50" lives="2" time_bonus="10" )"
                               R"(level_won="1"/><GameField stage="3" level_timer="5000"/></Suspended>)";
    const std::vector<int32_t> level_counts = {2, 1};
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole" : "its closing tag cut");
        const std::string text = Resealed(whole ? at_end : at_end.substr(0, at_end.rfind("</Suspended>")));
        const size_t log_before = data_test::ReadLog().size();
        GameStateDesc desc;
        ASSERT_TRUE(PARSERS::ParseGameState(Bytes(text), desc, false));
        EXPECT_EQ(desc.seal == StoredGameSeal::kSealed, whole);
        EXPECT_EQ(IsStoredAtEpisodeEnd(Bytes(text), desc, level_counts), whole);
        EXPECT_EQ(data_test::ReadLog().substr(log_before), "");
    }
}

// A text cut anywhere still places the player once its GameState's start
// tag stands whole, and never with part of its attributes: cut before that
// it places no one. Cut, it is never sealed. Bytes above 0x7F before the
// cut (8-bit text) move nothing, nor does a '>' in a quoted value, which
// ends no tag.
TEST(StoredGameSealTest, ATextCutAnywhereBehindItsGameStatePlacesThePlayer) {
    const std::string game = [] {
        const std::vector<uint8_t> sealed = SealedGame();
        return std::string(sealed.begin(), sealed.end());
    }();
    std::string quoted_angle = game;
    quoted_angle.insert(quoted_angle.find("<GameState ") + 11, "note='a \"b>c\"' ");
    for (const std::string& text : {game, "<!-- \xE9t\xE9 -->" + game, quoted_angle}) {
        const size_t whole = text.find("/>", text.find("<GameState")) + 2;
        for (size_t size = 0; size < text.size(); ++size) {
            SCOPED_TRACE("cut to " + std::to_string(size) + ": " + text.substr(0, size).substr(size > 40 ? size - 40 : 0));
            GameStateDesc desc;
            const bool placed = PARSERS::ParseGameState(Bytes(text.substr(0, size)), desc, false);
            ASSERT_EQ(placed, size >= whole);
            if (!placed) continue;
            ASSERT_NE(desc.seal, StoredGameSeal::kSealed);
            ASSERT_EQ(desc.episode, 2);
            ASSERT_EQ(desc.level, 4);
            ASSERT_EQ(desc.score, 150);
            ASSERT_EQ(desc.lives, 3);
            ASSERT_EQ(desc.hiscore_id, 5);
        }
    }
    // A text without lives has the one life a stored game has at least.
    GameStateDesc desc;
    ASSERT_TRUE(PARSERS::ParseGameState(Bytes("<Suspended><GameState episode=\"1\" level=\"3\"/>"), desc));
    EXPECT_EQ(desc.lives, 1);
}

}  // namespace
