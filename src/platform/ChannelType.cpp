/*
 * Finds a channel by member name or by number.
 */
#include "src/platform/ChannelType.h"

#include <array>
#include <utility>

#include "src/base/InvariantInteger.h"

namespace thimbra {

namespace {

constexpr std::array<std::pair<std::string_view, ChannelType>, 1> kMembers = {{{"Test", ChannelType::Test}}};

}  // namespace

std::optional<ChannelType> ParseChannelType(std::string_view name) {
    const std::optional<int> number = ParseInvariantInteger(name);
    for (const auto& [memberName, member] : kMembers) {
        // "Test" and "0" both give Test, while "test" gives nothing. Text that is no number leaves
        // `number` empty, which equals no member's value.
        if (name == memberName || number == static_cast<int>(member)) return member;
    }
    return std::nullopt;
}

}  // namespace thimbra
