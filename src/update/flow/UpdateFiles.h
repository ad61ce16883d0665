#pragma once

#include <string>
#include <string_view>

namespace thimbra {

// The update flow's files in the persistent root: the resource and notice version records, the update notice
// from the notice server, and the downloaded bundles. The version records are read here too, so that their
// paths live in one place. Main thread only.
class UpdateFiles {
public:
    // Paths as the persistent root is when the flow begins (its first frame).
    static UpdateFiles InPersistentRoot();

    // Empty when the record is missing or unreadable.
    std::string ReadResVersion() const;
    std::string ReadNoticeVersion() const;
    void RecordResVersion(const std::string& version) const;

    void WriteUpdateNotice(const std::string& text) const;
    // Writes a downloaded bundle under its name, sub-folders included; false with `error` (also logged) when it
    // cannot be written.
    [[nodiscard]] bool WriteBundle(const std::string& name, std::string_view bytes, std::string& error) const;

private:
    std::string resVersionPath_;
    std::string noticeVersionPath_;
};

}  // namespace thimbra
