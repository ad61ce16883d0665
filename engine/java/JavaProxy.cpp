/*
 * Keeps a table of handlers by method name and dispatches the Java side's calls to them; a name
 * without a handler gives a failed result that names the interface and method.
 */
#include "engine/java/JavaProxy.h"

namespace eng {

JavaProxy& JavaProxy::Implement(std::string method, Handler handler) {
    handlers_[std::move(method)] = std::move(handler);
    return *this;
}

JavaResult JavaProxy::Invoke(std::string_view method, const JavaArgs& args) const {
    auto found = handlers_.find(method);
    if (found == handlers_.end()) {
        return JavaResult::Fail("java.lang.AbstractMethodError: " + interfaceName_ + "." + std::string(method) +
                                " is not implemented by the game");
    }
    return found->second(args);
}

}  // namespace eng
