/*
 * Appends calls to a mutex-guarded list while recording is on, and hands out copies of that list.
 */
#include "engine/java/JavaCallJournal.h"

namespace eng {

void JavaCallJournal::Record(JavaCall::Kind kind, std::string_view className, std::string_view member,
                             const JavaArgs& args) {
    if (!recording_) return;
    // Built before locking, so the argument copy does not hold up other threads.
    JavaCall call{kind, std::string(className), std::string(member), args, std::this_thread::get_id()};
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

std::vector<JavaCall> JavaCallJournal::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void JavaCallJournal::Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

}  // namespace eng
