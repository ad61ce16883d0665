#pragma once

#include <string>
#include <vector>

namespace eng {

// The project's rendering quality presets, plainest first, and the one in use. What a preset switches in a
// renderer is the project's choice; the headless renderer draws every level alike.
class QualitySettings {
public:
    QualitySettings() : names_{"Low", "Medium", "High"}, level_(int(names_.size()) - 1) {}

    const std::vector<std::string>& Names() const { return names_; }
    int LevelCount() const { return int(names_.size()); }
    int Level() const { return level_; }
    // Clamped to the presets there are.
    void SetLevel(int level) { level_ = level < 0 ? 0 : (level >= LevelCount() ? LevelCount() - 1 : level); }

private:
    std::vector<std::string> names_;
    int level_;
};

}  // namespace eng
