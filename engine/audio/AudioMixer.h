#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// A mixer's exposed parameters (volumes in decibels, send levels, ...) by name. Headless: nothing is heard,
// so a parameter is what was last set; one never set has no value.
class AudioMixer {
public:
    explicit AudioMixer(std::string name) : name_(std::move(name)) {}
    // One mixer per name: components and scripts hold it by address.
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& Name() const { return name_; }
    // False (and nothing set) for a NaN, which no mixer control takes.
    bool SetFloat(std::string_view parameter, float value);
    std::optional<float> GetFloat(std::string_view parameter) const;
    // Back to no value.
    void ClearFloat(std::string_view parameter);

private:
    std::string name_;
    std::map<std::string, float, std::less<>> parameters_;
};

}  // namespace eng
