#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

namespace eng {

// Persistent integers, floats and strings by key, in an SQLite database. Every change is written through
// at once, so no setting is lost when the process dies. A database file that cannot be read as one is moved
// aside (to "<file>.damaged") with one logged error and the store starts empty; if no file can be written
// at all the store keeps working in memory. Main thread only.
class SettingsStore {
public:
    SettingsStore() = default;
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens (or creates) the database; false when it runs in memory only.
    bool Open(const std::string& path);
    void Close();
    bool IsPersistent() const { return db_ != nullptr; }

    // A value stored under another type reads as the default.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Values are already on disk; this flushes the write-ahead log into the database file.
    bool Save();

private:
    using Value = std::variant<int, float, std::string>;
    bool OpenDatabase(const std::string& path, std::string& error);
    bool LoadAll(std::string& error);
    void Store(const std::string& key, Value value);
    bool Execute(const char* sql) const;

    sqlite3* db_ = nullptr;
    std::string path_;
    std::map<std::string, Value> values_;
};

}  // namespace eng
