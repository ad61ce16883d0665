#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/java/JavaValue.h"

namespace eng {

// A game-side object that implements a Java interface: the Java side holds it (it is passed as an argument)
// and calls its methods back by name, on whatever thread the Java side runs. Set up every handler before
// the proxy is handed over; from then on the table is only read, so calls from several threads are safe.
// Handlers that touch the game must move that work to the main thread themselves.
class JavaProxy {
public:
    using Handler = std::function<JavaResult(const JavaArgs& args)>;

    explicit JavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
    virtual ~JavaProxy() = default;
    JavaProxy(const JavaProxy&) = delete;
    JavaProxy& operator=(const JavaProxy&) = delete;

    const std::string& InterfaceName() const { return interfaceName_; }

    // Implements one method of the interface (replacing an earlier handler of that name).
    JavaProxy& Implement(std::string method, Handler handler);
    bool Implements(std::string_view method) const { return handlers_.find(method) != handlers_.end(); }

    // The Java side's call: runs the handler, or fails as Java does for a method the proxy lacks.
    JavaResult Invoke(std::string_view method, const JavaArgs& args = {}) const;

private:
    std::string interfaceName_;
    std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace eng
