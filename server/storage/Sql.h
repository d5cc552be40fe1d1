#pragma once

// Statements both back ends run unchanged ($N placeholders work in SQLite too), so the
// two stores cannot drift apart in what they keep or how they rank.
namespace DiboRecords::Sql {

// Ranking: fastest first, then fewer digs, then earlier (data ids sort by creation).
inline constexpr const char* INSERT_RECORD =
    "INSERT INTO records (data_id, kind, level, user_id, entry_name, record_frame, invade_num, "
    "version, created_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) "
    "ON CONFLICT (data_id) DO NOTHING";

// Only a strictly better clear replaces a player's best; an equal one keeps the earlier.
inline constexpr const char* UPSERT_BEST =
    "INSERT INTO best (level, user_id, data_id, entry_name, record_frame, invade_num, version, "
    "created_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) "
    "ON CONFLICT (level, user_id) DO UPDATE SET data_id = excluded.data_id, "
    "entry_name = excluded.entry_name, record_frame = excluded.record_frame, "
    "invade_num = excluded.invade_num, version = excluded.version, "
    "created_at = excluded.created_at "
    "WHERE excluded.record_frame < best.record_frame OR (excluded.record_frame = "
    "best.record_frame AND excluded.invade_num < best.invade_num) OR (excluded.record_frame = "
    "best.record_frame AND excluded.invade_num = best.invade_num AND excluded.data_id < "
    "best.data_id)";

inline constexpr const char* QUERY_ALL =
    "SELECT data_id, level, user_id, entry_name, record_frame, invade_num, version, created_at "
    "FROM best WHERE level = $1 ORDER BY record_frame, invade_num, data_id LIMIT $2";

inline constexpr const char* QUERY_USER =
    "SELECT data_id, level, user_id, entry_name, record_frame, invade_num, version, created_at "
    "FROM records WHERE user_id = $1 AND level = $2 AND kind = 1 "
    "ORDER BY record_frame, invade_num, data_id LIMIT $3";

inline constexpr const char* COUNT_RECORDS = "SELECT COUNT(*) FROM records";

inline constexpr const char* CREATE_VERSION_TABLE =
    "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";
inline constexpr const char* READ_VERSION = "SELECT MAX(version) FROM schema_version";
inline constexpr const char* WRITE_VERSION = "INSERT INTO schema_version (version) VALUES ($1)";

}  // namespace DiboRecords::Sql
