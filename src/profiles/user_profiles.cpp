/*
 * Keeps player profiles in a SQLite store reached through the CProfiles base. The active and
 * soft-deleted player lists are cached from the player table and reloaded after each change to
 * them. Everything else is read or written straight through, keyed by player id. Callers address
 * players by index into the active list, which PlayerId turns into the row id, so an index held
 * across an add or delete can shift. OpenProfiles must run before anything else. OnDatabaseCreated
 * seeds a new database from the XML settings files, AddStoreTables gives the hiscore and hint
 * table layouts, and a per-player cache remembers hints already known as shown.
 */
#include "profiles/user_profiles.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/log_repeat_limit.h"
#include "engine/logger.h"
#include "engine/xml_file.h"
#include "profiles/sqlite_exception.h"
#include "profiles/transaction.h"

const char* const kHiscoresTable = "hiscoresData";
const char* const kHintsTable = "hintsData";

// Bound during static initialisation, so the store object is built the first time Instance runs,
// possibly before main.
CUserProfiles& g_profiles = CUserProfiles::Instance();

namespace {

const char kProfilesFile[] = "Settings\\Profiles.xml";
const char kHiscoresFile[] = "Settings\\Hiscores.xml";
const char kEpisodesFile[] = "Levels\\Episodes.xml";
const char kHiscoresValues[] = "//Profile/HiScores/Value";
const char kHintsValues[] = "//Profile/Hints/Value";
// Ten minutes in the store's milliseconds; used when a seed entry has no time or an export finds
// no best time.
const int32_t kDefaultLevelTime = 600000;
// No level is won in no time: 0 is the store's "no time" (the time column's
// default, read for a level never won), and only a time above it counts.
const char kTimeCounts[] = "time>0";

// Level indices of the profile hierarchy.
const size_t kPlayerLevel = 0;
// Coordinates at this level are {player id, episode}; at kLevelLevel they are {player id, episode,
// level}, as ReadField's callers pass them.
const size_t kEpisodeLevel = 1;
const size_t kLevelLevel = 2;

// Reads any stored type as an integer. A float is truncated toward zero, text goes through atoi
// (so "12x" gives 12 and non-numeric text gives 0), and any other type has its bytes read as text.
int32_t EntryInt(const TupleEntry& entry) {
    switch (entry.type) {
        case ttInteger: return entry.value.i;
        case ttFloat: return static_cast<int32_t>(entry.value.f);
        case ttText: return std::atoi(entry.value.text.c_str());
        default: return std::atoi(std::string(entry.value.bytes.begin(), entry.value.bytes.end()).c_str());
    }
}

// Seeding must be all or nothing: a step that fails stops it, and the
// transaction around it undoes what was done.
void Require(bool ok, const char* expression, const char* file, int line) {
    if (ok) return;
    // Logging alone is not enough here: the throw is what ends seeding, so the enclosing
    // transaction is left without a commit.
    LogFailedCheck("Assert", expression, file, line);
    ThrowAssertionFailed();
}
#define SEED_REQUIRE(expr) Require(static_cast<bool>(expr), #expr, __FILE__, __LINE__)

}  // namespace

CUserProfiles& CUserProfiles::Instance() {
    static CUserProfiles store;
    return store;
}

void CUserProfiles::OpenProfiles() {
    // Both resets matter when reopening: a stale active index or cached hint could refer to
    // players of the previous database.
    _active_player = 0;
    _hint_cache.clear();
    try {
        bool created = false;
        try {
            // Any throw from the first Open or LoadPlayers that is not a damaged-database error,
            // or whose file cannot be set aside, is rethrown to the outer handlers below.
            Open(created);
            LoadPlayers();
        } catch (const db::sqlite_exception& e) {
            // A damaged file is set aside and a new database made in its place.
            if (!e.is_damaged_database() || !SetDamagedDatabaseAside(e.what())) throw;
            // Only one retry is made; a failure here escapes this catch and reaches the outer
            // handlers, which leave the store closed and empty.
            Open(created);
            LoadPlayers();
        }
        ReportDamagedLevelTimes();
    } catch (const db::sqlite_exception& e) {
        CLogger::Instance().Log(2, "Error: DataBase exception raised! %s", e.what());
        _players.clear();
        _deleted_players.clear();
        Database().close();
        // Callers see the SQLite error as a std::runtime_error; the message text is unchanged.
        throw std::runtime_error(e.what());
    } catch (...) {
        _players.clear();
        _deleted_players.clear();
        Database().close();
        // Non-SQLite failures, such as a seeding assertion, keep their own type after the same
        // cleanup.
        throw;
    }
}

// Seeds only a newly created database; an existing one is left as it is.
void CUserProfiles::OnDatabaseCreated() { CreateDefaultData(); }

void CUserProfiles::ReportDamagedLevelTimes() {
    std::string table, player_key, episode_key;
    GetLevelTableName(table, kLevelLevel);
    GetLevelKeyName(player_key, kPlayerLevel);
    GetLevelKeyName(episode_key, kEpisodeLevel);
    // Selects exactly the rows that GetBestLevelTime and LevelTimeBeats treat as having no time,
    // so every row left out of the best times is reported.
    db::statement st;
    Query("select " + player_key + " as player, " + episode_key + " as episode, id, time from " + table +
              " where not (" + kTimeCounts + ")",
          st);
    const CLogRepeatLimit repeats;
    for (; !st.empty(); st.step())
        CLogger::Instance().Log(2,
                                "Error: profile database: player %d's time at episode %d, level %d is %d ms, not "
                                "above 0; it is not shown, and the player's next time there replaces it.",
                                st.get_int("player"), st.get_int("episode"), st.get_int("id"), st.get_int("time"));
}

TableDesc CUserProfiles::ExtraTable(const std::string& table, const char* values_path) {
    CXMLFile description(kProfilesFile);
    std::string key;
    // The first two columns are fixed: "id", then the player key column named by the hierarchy.
    // The columns from the description follow in document order.
    TableDesc desc{table, {{"id", "integer"}, {GetLevelKeyName(key, kPlayerLevel), "integer"}}};
    CXMLNodeList values = description.SelectNodes(values_path);
    for (int i = 0; i < values.GetLength(); ++i) {
        CXMLNode node = values.GetItem(i);
        // A Value node without a name or type adds a column with an empty name or type; no check
        // is made here.
        desc.columns.emplace_back(node.GetAttribute("name", ""), node.GetAttribute("type", ""));
    }
    return desc;
}

void CUserProfiles::CreateExtraTable(const std::string& table, const char* values_path) {
    const TableDesc desc = ExtraTable(table, values_path);
    CreateTable(desc.name, desc.columns);
}

void CUserProfiles::AddStoreTables(std::vector<TableDesc>& tables) {
    tables.push_back(ExtraTable(kHiscoresTable, kHiscoresValues));
    tables.push_back(ExtraTable(kHintsTable, kHintsValues));
}

void CUserProfiles::CreateDefaultData() {
    // The hiscore table must exist before AddHiscore below can insert into it; the hints table is
    // created last because seeding never touches it.
    CreateExtraTable(kHiscoresTable, kHiscoresValues);

    // The default hiscores belong to a player who is deleted at once.
    SEED_REQUIRE(AddPlayer("KORV"));
    for (int32_t score : {10000, 7000, 5000, 3000, 1000}) SEED_REQUIRE(AddHiscore(0, score));
    SEED_REQUIRE(DeletePlayer(0));

    {
        CXMLFile hiscores(kHiscoresFile);
        CXMLNodeList episodes = hiscores.SelectNodes("//Hiscores/Episode");
        for (int e = 0; e < episodes.GetLength(); ++e) {
            // Episode and level indices come from the order of the nodes in the file, not from any
            // attribute.
            CXMLNodeList levels = episodes.GetItem(e).SelectNodes("Level");
            for (int l = 0; l < levels.GetLength(); ++l) {
                CXMLNodeList users = levels.GetItem(l).SelectNodes("User");
                for (int u = 0; u < users.GetLength(); ++u) {
                    const std::string name = users.GetItem(u).GetAttribute("name", "Unknown");
                    const int32_t time = users.GetItem(u).GetAttributeInt("time", kDefaultLevelTime);
                    AddPlayer(name);  // a name already active is not added again
                    const int32_t player = GetPlayerIndexByName(name);
                    // Unlike AddPlayer's result, this lookup must succeed: a name that is already
                    // active just gets its index reused.
                    Require(player != -1, "player != (size_t)-1", __FILE__, __LINE__);
                    // A time of 0 or below is refused, and logged, by the store; the rest seeds on.
                    const bool stored = SetLevelTime(player, e, l, time);
                    // For example, "time" -5 makes SetLevelTime refuse the entry and seeding goes
                    // on; time 30000 must be stored or seeding stops. A second entry for the same
                    // player and level that is no better also counts as a failure here.
                    Require(stored || time <= 0, "SetLevelTime(player, e, l, time)", __FILE__, __LINE__);
                }
            }
        }
        // Deleting from the highest index down keeps every lower index valid while LoadPlayers
        // shrinks the list after each delete.
        for (int32_t i = static_cast<int32_t>(GetPlayerCount()) - 1; i >= 0; --i) SEED_REQUIRE(DeletePlayer(i));
    }

    {
        // This check only logs; seeding continues even when players are left active.
        if (GetPlayerCount() != 0) LogFailedCheck("Assert", "GetPlayerCount() == 0", __FILE__, __LINE__);
        CXMLFile description(kProfilesFile);
        CXMLNodeList fakes = description.SelectNodes("//Profile/FakePlayers/Player");
        // Fake players are added and at once soft-deleted, so their rows exist only as deleted
        // ones. AddPlayer's result is not checked, and a duplicate name is skipped.
        for (int i = 0; i < fakes.GetLength(); ++i) AddPlayer(fakes.GetItem(i).GetAttribute("name", ""));
        // Index 0 is deleted each time because each delete moves the rest of the list down one
        // place. The count is taken once before the loop.
        for (uint32_t n = GetPlayerCount(); n > 0; --n) SEED_REQUIRE(DeletePlayer(0));
    }

    CreateExtraTable(kHintsTable, kHintsValues);
}

void CUserProfiles::LoadPlayers() {
    std::string table;
    db::statement st;
    // Rows come back in the table's order, and that order defines player indices.
    Query("select id, name, deleted from " + GetLevelTableName(table, kPlayerLevel), st);
    _players.clear();
    _deleted_players.clear();
    for (; !st.empty(); st.step()) {
        PlayerRecord record{st.get_int("id"), st.get_text("name")};
        // Any "deleted" value other than 1, including 0, makes the player active.
        if (st.get_int("deleted") != 1)
            _players.push_back(std::move(record));
        else
            _deleted_players.push_back(std::move(record));
    }
}

bool CUserProfiles::IsValidPlayerIndex(uint32_t index) const {
    if (index < GetPlayerCount()) return true;
    // With no active players the reported maximum index is -1.
    CLogger::Instance().Log(2, "Error: Invalid player requested! index = %d. Max index = %d", static_cast<int>(index),
                            static_cast<int>(GetPlayerCount()) - 1);
    return false;
}

bool CUserProfiles::SetActivePlayer(uint32_t index) {
    // The index is not checked; HasActivePlayer tells whether it currently names a player.
    _active_player = index;
    return true;
}

std::string& CUserProfiles::GetPlayerName(std::string& out, uint32_t index) const {
    out = IsValidPlayerIndex(index) ? _players[index].name : std::string();
    return out;
}

std::string& CUserProfiles::GetPlayerNameById(std::string& out, int32_t id) const {
    // Active players are searched before deleted ones, so an id resolves to names of players who
    // were removed, such as the owners of seeded hiscores.
    for (const auto* list : {&_players, &_deleted_players})
        for (const PlayerRecord& p : *list)
            if (p.id == id) return out = p.name;
    CLogger::Instance().Log(2, "Error: Invalid player requested! id = %d", id);
    out.clear();
    return out;
}

int32_t CUserProfiles::GetPlayerIndexByName(const std::string& name) const {
    // Only active players are matched, and the first one with that name wins.
    for (size_t i = 0; i < _players.size(); ++i)
        if (_players[i].name == name) return static_cast<int32_t>(i);
    CLogger::Instance().Log(2, "Error: Invalid player requested! name = %s", name.c_str());
    return -1;
}

bool CUserProfiles::AddPlayer(const std::string& name) {
    // Only active names are compared, so a deleted player's name can be taken again by a new row.
    for (const PlayerRecord& p : _players)
        if (p.name == name) return false;

    const uint32_t previous_active = _active_player;
    bool added = false;
    try {
        // The player row and its first episode go in together or not at all.
        db::transaction add(Database());
        if (Insert(kPlayerLevel, {0}, {TupleEntry::Text("name", name), TupleEntry::Int("deleted", 0)})) {
            LoadPlayers();
            // The new row is expected to load last, because LoadPlayers keeps the table's row
            // order.
            _active_player = GetPlayerCount() - 1;
            // Episode 0 is made available to every new player; if this fails, the player row is
            // not committed either.
            if (UpdateEpisodeAvailability(_active_player, 0, 1)) {
                add.commit();
                added = true;
            }
        }
    } catch (const db::sqlite_exception& e) {
        CLogger::Instance().Log(2, "Error: DataBase exception raised! %s", e.what());
    }
    // LoadPlayers ran inside the transaction and saw the new row. Reloading after the transaction
    // has ended brings the lists back in line with the database, and the previous active index is
    // restored with them.
    if (!added) {
        _active_player = previous_active;
        try {
            LoadPlayers();
        } catch (const db::sqlite_exception& e) {
            // The lists stay as they were before the attempt.
            CLogger::Instance().Log(2, "Error: DataBase exception raised! %s", e.what());
        }
    }
    return added;
}

bool CUserProfiles::DeletePlayer(uint32_t index) {
    if (!IsValidPlayerIndex(index)) return false;
    // A soft delete: the row stays with deleted=1, so the player's id, hiscores and times remain
    // readable.
    if (!SetPlayerRow(index, {TupleEntry::Int("deleted", 1)})) return false;
    // The active index follows its player. For example, with active 3, deleting index 1 makes it
    // 2. Deleting the active player resets the index to 0, which names no player when the list is
    // now empty.
    if (index == _active_player)
        _active_player = 0;
    else if (index < _active_player)
        --_active_player;
    // The reload moves the row into _deleted_players and shifts every later index down by one.
    LoadPlayers();
    return true;
}

bool CUserProfiles::RenamePlayer(uint32_t index, const std::string& name) {
    if (!IsValidPlayerIndex(index)) return false;
    if (!SetPlayerRow(index, {TupleEntry::Text("name", name)})) return false;
    LoadPlayers();
    return true;
}

bool CUserProfiles::SetPlayerRow(uint32_t index, const Tuple& tuple) {
    if (!IsValidPlayerIndex(index)) return false;
    // The row is addressed by the player's id, not by the index.
    return Set(kPlayerLevel, {PlayerId(index)}, tuple);
}

void CUserProfiles::SelectPlayerRow(uint32_t index, const std::vector<std::string>& int_columns,
                                    std::vector<int32_t>& ints, std::vector<uint8_t>* level_data) {
    try {
        std::string table;
        db::statement sel;
        Query("select * from " + GetLevelTableName(table, kPlayerLevel) + " where id=" + std::to_string(PlayerId(index)), sel);
        // An empty result is logged but not returned early.
        if (sel.empty()) LogFailedCheck("Assert", "!sel.Empty()", __FILE__, __LINE__);
        ints.clear();
        for (const std::string& column : int_columns) ints.push_back(sel.get_int(column));
        if (level_data) *level_data = sel.get_blob("level_data");
    } catch (const db::sqlite_exception& e) {
        CLogger::Instance().Log(2, "Error: DataBase exception raised! %s", e.what());
        // SQLite errors are rethrown as std::runtime_error, so IsGameWon, GetPlayerState and
        // GetPlayerSuspendedGame throw rather than returning false.
        throw std::runtime_error(e.what());
    }
}

bool CUserProfiles::IsGameWon(uint32_t index) {
    if (!IsValidPlayerIndex(index)) return false;
    std::vector<int32_t> v;
    SelectPlayerRow(index, {"game_won"}, v, nullptr);
    return v[0] != 0;
}

bool CUserProfiles::SetGameWon(uint32_t index, bool won) {
    return SetPlayerRow(index, {TupleEntry::Int("game_won", won ? 1 : 0)});
}

int32_t CUserProfiles::GetPlayerState(uint32_t index) {
    if (!IsValidPlayerIndex(index)) return -1;
    std::vector<int32_t> v;
    SelectPlayerRow(index, {"state"}, v, nullptr);
    return v[0];
}

bool CUserProfiles::SetPlayerState(uint32_t index, int32_t state) {
    return SetPlayerRow(index, {TupleEntry::Int("state", state)});
}

bool CUserProfiles::SetPlayerSuspendedGame(uint32_t index, const std::vector<uint8_t>& data) {
    return SetPlayerRow(index, {TupleEntry::Int("suspended", 1), TupleEntry::Bytes("level_data", data)});
}

bool CUserProfiles::ErasePlayerSuspendedGame(uint32_t index) {
    // Only the flag is cleared; the old level_data stays in the row but GetPlayerSuspendedGame no
    // longer returns it.
    return SetPlayerRow(index, {TupleEntry::Int("suspended", 0)});
}

bool CUserProfiles::GetPlayerSuspendedGame(uint32_t index, std::vector<uint8_t>& data) {
    if (!IsValidPlayerIndex(index)) return false;
    std::vector<int32_t> v;
    std::vector<uint8_t> stored;
    SelectPlayerRow(index, {"suspended"}, v, &stored);
    // While no game is suspended, `data` is left untouched.
    if (v[0] == 0) return false;
    data = std::move(stored);
    return true;
}

bool CUserProfiles::UpdateEpisodeAvailability(uint32_t index, int32_t episode, int32_t value) {
    if (!IsValidPlayerIndex(index)) return false;
    return Set(kEpisodeLevel, {PlayerId(index), episode}, {TupleEntry::Int("available", value)});
}

bool CUserProfiles::GetEpisodeAvailability(uint32_t index, int32_t episode, int32_t& value) {
    if (!IsValidPlayerIndex(index)) return false;
    return GetEpisodeField(PlayerId(index), episode, "available", value);
}

bool CUserProfiles::ReadField(size_t level, const LevelCoords& coords, const std::string& column, int32_t& value) {
    Tuple row;
    if (!Select(level, coords, row)) return false;
    // A missing row reads as 0 and succeeds. For example, a level never won gives time 0, which
    // every other method treats as no time.
    if (row.empty()) {
        value = 0;
        return true;
    }
    const int pos = FindField(row, column);
    // A missing column is a schema fault rather than a missing row, so it throws instead of
    // returning false.
    if (pos < 0) throw std::runtime_error("Field " + column + " not found at episode level!");
    value = EntryInt(row[static_cast<size_t>(pos)]);
    return true;
}

bool CUserProfiles::GetEpisodeField(int32_t player_id, int32_t episode, const std::string& column, int32_t& value) {
    return ReadField(kEpisodeLevel, {player_id, episode}, column, value);
}

bool CUserProfiles::GetLevelField(int32_t player_id, int32_t episode, int32_t level, const std::string& column,
                                  int32_t& value) {
    return ReadField(kLevelLevel, {player_id, episode, level}, column, value);
}

bool CUserProfiles::LevelTimeBeats(uint32_t index, int32_t episode, int32_t level, int32_t time, bool& beats) {
    beats = false;
    // A time of 0 would read as none: it never takes the place of the player's own.
    if (time <= 0) {
        CLogger::Instance().Log(2, "Error: a level time of %d ms (episode %d, level %d) is not stored: a level takes "
                                "more than 0 ms.", time, episode, level);
        return true;
    }
    int32_t current = 0;
    if (!GetPlayerLevelTime(index, episode, level, current)) return false;
    // A stored time of 0 or below is none, or damage (see ReportDamagedLevelTimes): any time replaces it.
    beats = current <= 0 || time < current;
    return true;
}

bool CUserProfiles::SetLevelTime(uint32_t index, int32_t episode, int32_t level, int32_t time) {
    bool beats = false;
    // Returns false both when the stored time cannot be read and when the new time is not better.
    if (!LevelTimeBeats(index, episode, level, time, beats) || !beats) return false;
    return Set(kLevelLevel, {PlayerId(index), episode, level}, {TupleEntry::Int("time", time)});
}

bool CUserProfiles::StoreBetterLevelTime(uint32_t index, int32_t episode, int32_t level, int32_t time) {
    bool beats = false;
    if (!LevelTimeBeats(index, episode, level, time, beats)) return false;
    // A time that does not beat the stored one still returns true; only a read or write failure
    // returns false.
    return !beats || Set(kLevelLevel, {PlayerId(index), episode, level}, {TupleEntry::Int("time", time)});
}

bool CUserProfiles::GetPlayerLevelTime(uint32_t index, int32_t episode, int32_t level, int32_t& time) {
    if (!IsValidPlayerIndex(index)) return false;
    return GetLevelField(PlayerId(index), episode, level, "time", time);
}

bool CUserProfiles::GetLevelTime(int32_t player_id, int32_t episode, int32_t level, int32_t& time) {
    return GetLevelField(player_id, episode, level, "time", time);
}

bool CUserProfiles::GetBestLevelTime(int32_t episode, int32_t level, int32_t& player_id) {
    std::string table;
    db::statement st;
    // Deleted players' rows are not filtered out, so a removed player can hold the best time.
    Query("select * from " + GetLevelTableName(table, kLevelLevel) + " where episodeID=" + std::to_string(episode) +
              " and id=" + std::to_string(level) + " and " + kTimeCounts + " order by time limit 1",
          st);
    if (st.empty()) return false;
    player_id = st.get_int("playerID");
    return true;
}

bool CUserProfiles::AddHiscore(uint32_t index, int32_t score) {
    if (!IsValidPlayerIndex(index)) return false;
    int32_t id = 0;
    return InsertHiscore(index, score, id);
}

bool CUserProfiles::InsertHiscore(uint32_t index, int32_t score, int32_t& id) {
    int32_t new_id = 0;
    try {
        // The id is taken from the table before the insert; if NewId throws, nothing is written
        // and `id` keeps its old value.
        new_id = NewId(kHiscoresTable);
    } catch (const db::sqlite_exception& e) {
        CLogger::Instance().Log(2, "Error: DataBase exception raised! %s", e.what());
        return false;
    }
    if (!InsertInto(kHiscoresTable, {TupleEntry::Int("id", new_id), TupleEntry::Int("playerID", PlayerId(index)),
                                     TupleEntry::Int("score", score)}))
        return false;
    // `id` is only written after a successful insert, so RaiseHiscore's `entry` stays as it was on
    // failure.
    id = new_id;
    return true;
}

bool CUserProfiles::RaiseHiscore(uint32_t index, int32_t& entry, int32_t score) {
    if (!IsValidPlayerIndex(index)) return false;
    if (entry >= 0) {
        const std::string row =
            " where id=" + std::to_string(entry) + " and playerID=" + std::to_string(PlayerId(index));
        bool exists = false;
        // The row is only updated when it exists and still belongs to this player; otherwise a
        // fresh row is inserted and `entry` is replaced.
        if (!QueryHasRow(std::string("select * from ") + kHiscoresTable + row + " limit 1", exists)) return false;
        if (exists)
            return ExecuteWrite(std::string("update ") + kHiscoresTable + " set score=" + std::to_string(score) + row +
                                    " and score<" + std::to_string(score),
                                {});
    }
    return InsertHiscore(index, score, entry);
}

void CUserProfiles::GetTopScores(std::vector<ScoreRecord>& out, int32_t limit) {
    out.clear();
    db::statement st;
    Query(std::string("select * from ") + kHiscoresTable + " order by score desc limit " + std::to_string(limit), st);
    for (; !st.empty(); st.step()) {
        ScoreRecord record;
        // Names are resolved by id over both lists, so scores of deleted players keep their names.
        GetPlayerNameById(record.name, st.get_int("playerID"));
        record.score = st.get_int("score");
        out.push_back(std::move(record));
    }
}

bool CUserProfiles::SetHintShown(uint32_t index, int32_t hint, bool shown) {
    if (!IsValidPlayerIndex(index)) return false;
    const int32_t id = PlayerId(index);
    // The hint row is found by player id and hint number, not by the table's own id.
    const std::string where = " where playerID=" + std::to_string(id) + " and hintID=" + std::to_string(hint);
    const std::string test = std::string("select * from ") + kHintsTable + where + " limit 1";
    bool exists = false;
    if (!QueryHasRow(test, exists)) return false;

    bool ok = false;
    if (exists) {
        ok = ExecuteWrite(std::string("update ") + kHintsTable + " set shown=" + (shown ? "1" : "0") + where, {});
    } else {
        int32_t new_id = 0;
        try {
            new_id = NewId(kHintsTable);
        } catch (const db::sqlite_exception& e) {
            CLogger::Instance().Log(2, "Error: DataBase exception raised! %s", e.what());
            return false;
        }
        ok = InsertInto(kHintsTable, {TupleEntry::Int("id", new_id), TupleEntry::Int("playerID", id),
                                      TupleEntry::Int("hintID", hint), TupleEntry::Int("shown", shown ? 1 : 0)});
    }
    // The cache changes only after the write succeeded, so it never claims a hint shown that the
    // database does not hold.
    if (ok) {
        if (shown)
            _hint_cache[id].insert(hint);
        else if (auto it = _hint_cache.find(id); it != _hint_cache.end())
            it->second.erase(hint);
    }
    return ok;
}

bool CUserProfiles::GetHintShown(uint32_t index, int32_t hint) {
    // This checks the index with an assertion log instead of IsValidPlayerIndex, so an
    // out-of-range index gives false without the usual error line.
    if (index >= GetPlayerCount()) {
        LogFailedCheck("Assert", "false", __FILE__, __LINE__);
        return false;
    }
    const int32_t id = PlayerId(index);
    // operator[] creates an empty set for a player seen for the first time.
    std::set<int32_t>& known = _hint_cache[id];
    if (known.count(hint)) return true;
    db::statement st;
    Query(std::string("select * from ") + kHintsTable + " where playerID=" + std::to_string(id) +
              " and hintID=" + std::to_string(hint) + " limit 1",
          st);
    const bool shown = !st.empty() && st.get_int("shown") != 0;
    // Only positive answers are cached; an unshown hint is queried again on every call until it is
    // marked shown.
    if (shown) known.insert(hint);
    return shown;
}

void CUserProfiles::ExportHiscores() {
    CXMLFile episodes(kEpisodesFile);
    CXMLNodeList episode_nodes = episodes.SelectNodes("//Episodes/Episode");

    CXMLFile doc;
    doc.CreateRoot("Hiscores");
    CXMLNode root = doc.SelectSingleNode("//Hiscores");
    for (int e = 0; e < episode_nodes.GetLength(); ++e) {
        CXMLNode episode = doc.CreateNode("Episode");
        root.AppendChild(episode);
        // Levels per episode come from "level_count" in Episodes.xml, and the export follows that
        // file's episode order, not the store.
        const int level_count = episode_nodes.GetItem(e).GetAttributeInt("level_count", 0);
        for (int l = 0; l < level_count; ++l) {
            int32_t id = 0;
            int32_t time = 0;
            // With no counting time, id 0 is used and the name is looked up for that id; if no
            // player has id 0, an error is logged and the name stays empty.
            if (GetBestLevelTime(e, l, id))
                GetLevelTime(id, e, l, time);
            else
                id = 0;
            // A missing or failed read leaves time at 0, which becomes the ten-minute default, so
            // every level gets a User entry.
            if (time <= 0) time = kDefaultLevelTime;
            std::string name;
            GetPlayerNameById(name, id);
            CXMLNode level = doc.CreateNode("Level");
            episode.AppendChild(level);
            CXMLNode user = doc.CreateNode("User");
            level.AppendChild(user);
            user.SetAttribute("name", name);
            user.SetAttributeInt("time", time);
        }
    }
    // A failed save is only logged; the caller is not told.
    if (!doc.Save(kHiscoresFile)) CLogger::Instance().Log(2, "Error: unable to save '%s'!", kHiscoresFile);
}
