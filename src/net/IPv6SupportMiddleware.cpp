/*
 * Picks the address and family for a connection: a process-wide hook, or an IPv4 default, supplies
 * one text answer, which is split at its "&&" marks. A missing mark, another family or a thrown
 * standard exception keeps the caller's address with IPv4.
 */
#include "src/net/IPv6SupportMiddleware.h"

#include <exception>

#include "src/base/Logger.h"

namespace thimbra {

namespace {

IPv6SupportMiddleware::Hook& InstalledHook() {
    static IPv6SupportMiddleware::Hook hook;
    return hook;
}

}  // namespace

std::string IPv6SupportMiddleware::GetIPv6(const std::string& host, const std::string& port) {
    if (InstalledHook()) return InstalledHook()(host, port);
    return host + "&&ipv4";
}

std::pair<std::string, AddressFamily> IPv6SupportMiddleware::getIPType(const std::string& serverIp,
                                                                       const std::string& serverPorts) {
    std::pair<std::string, AddressFamily> answer{serverIp, AddressFamily::IPv4};
    try {
        const std::string text = GetIPv6(serverIp, serverPorts);
        const std::size_t separator = text.find("&&");
        if (separator == std::string::npos) return answer;
        const std::string family = text.substr(separator + 2);
        // A second "&&" ends the family, so "a&&ipv6&&x" gives ("a", IPv6); "a&&ipv4" keeps
        // serverIp and ignores the "a".
        if (family.substr(0, family.find("&&")) == "ipv6") answer = {text.substr(0, separator), AddressFamily::IPv6};
    } catch (const std::exception& error) {
        // Native code has no stack text to add.
        Logger::LogError("getIPType err : {0}\n{1}", error.what(), "");
    }
    return answer;
}

void IPv6SupportMiddleware::SetHook(Hook hook) { InstalledHook() = std::move(hook); }

}  // namespace thimbra
