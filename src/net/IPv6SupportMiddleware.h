#pragma once

#include <functional>
#include <string>
#include <utility>

namespace thimbra {

enum class AddressFamily { IPv4, IPv6 };

// The address-family hook of the TCP client: a platform whose networks may be IPv6-only answers which
// address and family to connect with. Main thread only.
class IPv6SupportMiddleware {
public:
    // Answers "<address>&&<family>", family "ipv4" or "ipv6".
    using Hook = std::function<std::string(const std::string& host, const std::string& port)>;

    // The platform's answer; without a hook of the platform's, "<host>&&ipv4".
    static std::string GetIPv6(const std::string& host, const std::string& port);
    // (address, family) for a connection: IPv6 only when the hook says exactly "ipv6". A failing hook is
    // logged and IPv4 with the given address stands.
    static std::pair<std::string, AddressFamily> getIPType(const std::string& serverIp, const std::string& serverPorts);

    // Installs the platform's hook; an empty one restores the default.
    static void SetHook(Hook hook);
};

}  // namespace thimbra
