#pragma once

#include <optional>
#include <string_view>

namespace thimbra {

// The distribution channels this build knows. A new channel is a new member and a new BaseChannel subclass,
// chosen in ChannelManager::CreateChannel.
enum class ChannelType {
    Test = 0,
};

// The member named exactly (case matters) by `name`, or whose number `name` is; nothing otherwise.
[[nodiscard]] std::optional<ChannelType> ParseChannelType(std::string_view name);

}  // namespace thimbra
