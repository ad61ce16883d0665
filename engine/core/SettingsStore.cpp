/*
 * Keeps settings in a map in memory and mirrors changes into an SQLite table while a database is
 * open. Open loads the whole table into values_, and from then on the getters and HasKey read only
 * the map. The setters go through Store, which updates the map first and then writes the row. A
 * null db_ is the switch for memory-only mode: changes then stop at the map.
 */
#include "engine/core/SettingsStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"

namespace eng {

namespace {

// These numbers are stored in the kind column and must match the order of the alternatives in
// Value, because Store writes value.index() and LoadAll reads it back through these names.
// Reordering either one would misread existing databases.
enum ValueKind { kInt = 0, kFloat = 1, kString = 2 };

// A prepared statement that finalizes itself.
class Statement {
public:
    // If the SQL cannot be prepared, statement_ stays null; finalizing null does nothing, so the
    // destructor needs no check.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return statement_; }
    explicit operator bool() const { return statement_ != nullptr; }

private:
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace

SettingsStore::~SettingsStore() { Close(); }

// Leaves values_ alone, so reads go on working after a close. Clearing db_ makes a second call
// harmless and turns later writes into memory-only ones.
void SettingsStore::Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// Rows the SQL returns, such as the mode that journal_mode answers with, are dropped. Needs an
// open db_.
bool SettingsStore::Execute(const char* sql) const { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool SettingsStore::Open(const std::string& path) {
    Close();
    values_.clear();
    path_ = path;
    std::string error;
    if (OpenDatabase(path, error) && LoadAll(error)) return true;

    // The handle is released before the file is renamed, and the map is cleared because LoadAll
    // may have read some rows before it failed.
    Close();
    values_.clear();
    std::error_code ignored;
    // Must be read before the rename and the retry, since the retry creates a new file at the same
    // path.
    const bool existed = std::filesystem::exists(path, ignored);
    if (existed) std::filesystem::rename(path, path + ".damaged", ignored);
    // The log and shared-memory files belong to the database just moved away and must not be
    // picked up by the new one.
    std::filesystem::remove(path + "-wal", ignored);
    std::filesystem::remove(path + "-shm", ignored);
    std::string retryError;
    if (OpenDatabase(path, retryError) && LoadAll(retryError)) {
        Log::Error("settings: '" + path + "' could not be read (" + error + "); " +
                   (existed ? "moved aside to '" + path + ".damaged' and " : "") + "starting with empty settings");
        return true;
    }
    Close();
    Log::Error("settings: '" + path + "' could not be opened (" + retryError + "); settings are kept in memory only");
    return false;
}

// On failure db_ may still hold a handle, which SQLite hands out even for a failed open, so the
// caller has to call Close. A file that is not a database often passes sqlite3_open_v2 and fails
// only at the first statement that reads it.
bool SettingsStore::OpenDatabase(const std::string& path, std::string& error) {
    std::error_code ignored;
    const auto folder = std::filesystem::path(path).parent_path();
    // A bare file name has no folder to create. An error here is ignored because the open that
    // follows then fails and reports it.
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        return false;
    }
    // Waits up to 2000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    // WAL with normal sync survives a crash of the process, which is what matters on a phone.
    if (!Execute("PRAGMA journal_mode=WAL") || !Execute("PRAGMA synchronous=NORMAL") ||
        !Execute("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)")) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

bool SettingsStore::LoadAll(std::string& error) {
    // quick_check answers with a single row "ok" for a sound file, and with descriptions of the
    // problems otherwise.
    Statement check(db_, "PRAGMA quick_check");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW ||
        std::string(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) != "ok") {
        error = "integrity check failed";
        return false;
    }
    Statement select(db_, "SELECT key, kind, value FROM settings");
    if (!select) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    int status;
    while ((status = sqlite3_step(select.get())) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        switch (sqlite3_column_int(select.get(), 1)) {
            case kInt: values_[key] = sqlite3_column_int(select.get(), 2); break;
            // SQLite keeps reals as doubles; a float widened to double and narrowed again comes
            // back unchanged.
            case kFloat: values_[key] = static_cast<float>(sqlite3_column_double(select.get(), 2)); break;
            case kString: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 2));
                // The length comes from SQLite and not from a terminator, so text with embedded
                // zero bytes is read whole. It is asked for after the text, since fetching the
                // text may convert the value.
                values_[key] = std::string(text ? text : "", sqlite3_column_bytes(select.get(), 2));
                break;
            }
            default: break;  // a kind written by a newer build: ignored
        }
    }
    // The loop ends on any status but a row; only SQLITE_DONE means that the whole table was read.
    if (status != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

// Numbers are not converted between types: after SetFloat("volume", 1), GetInt("volume", 5)
// returns 5 although HasKey("volume") is true.
int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
    auto found = values_.find(key);
    return found != values_.end() && std::holds_alternative<int>(found->second) ? std::get<int>(found->second) : defaultValue;
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
    auto found = values_.find(key);
    return found != values_.end() && std::holds_alternative<float>(found->second) ? std::get<float>(found->second)
                                                                                    : defaultValue;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto found = values_.find(key);
    return found != values_.end() && std::holds_alternative<std::string>(found->second)
               ? std::get<std::string>(found->second)
               : defaultValue;
}

void SettingsStore::SetInt(const std::string& key, int value) { Store(key, value); }
void SettingsStore::SetFloat(const std::string& key, float value) { Store(key, value); }
void SettingsStore::SetString(const std::string& key, const std::string& value) { Store(key, value); }

bool SettingsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

// The new value replaces the old one together with its type, so one key never holds both an int
// and a string.
void SettingsStore::Store(const std::string& key, Value value) {
    values_[key] = value;
    if (!db_) return;
    Statement insert(db_, "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)");
    sqlite3_bind_text(insert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insert.get(), 2, static_cast<int>(value.index()));
    // Exactly one of the three get_if tests matches, so parameter 3 is bound once.
    if (auto* number = std::get_if<int>(&value)) sqlite3_bind_int(insert.get(), 3, *number);
    if (auto* real = std::get_if<float>(&value)) sqlite3_bind_double(insert.get(), 3, *real);
    if (auto* text = std::get_if<std::string>(&value)) {
        sqlite3_bind_text(insert.get(), 3, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    }
    // A failed write is logged and the map keeps the new value for the rest of the run.
    if (sqlite3_step(insert.get()) != SQLITE_DONE) {
        Log::Error("settings: could not write '" + key + "' to '" + path_ + "': " + sqlite3_errmsg(db_));
    }
}

void SettingsStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    if (!db_) return;
    Statement remove(db_, "DELETE FROM settings WHERE key = ?1");
    sqlite3_bind_text(remove.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_step(remove.get());
}

void SettingsStore::DeleteAll() {
    values_.clear();
    if (db_) Execute("DELETE FROM settings");
}

// With no database there is nothing to flush, which counts as success. TRUNCATE also cuts the log
// file to zero length after copying it.
bool SettingsStore::Save() { return !db_ || Execute("PRAGMA wal_checkpoint(TRUNCATE)"); }

}  // namespace eng
