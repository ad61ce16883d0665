#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/java/JavaValue.h"

namespace eng {

// One call that reached the Java side.
struct JavaCall {
    enum class Kind { Static, StaticField, Constructor, Instance };

    Kind kind;
    std::string className;
    // Method or field name; "<init>" for a constructor.
    std::string member;
    JavaArgs args;
    std::thread::id thread;
};

// What the game asked of the Java side, for tests that check calls against an expected list, and the
// number of Java objects still held. Recording is off until switched on, so that a long run keeps no
// history. Thread-safe: the game calls Java from the main thread and from advert callback threads.
class JavaCallJournal {
public:
    void SetRecording(bool recording) { recording_ = recording; }
    bool Recording() const { return recording_; }
    // Copies the call only while recording.
    void Record(JavaCall::Kind kind, std::string_view className, std::string_view member, const JavaArgs& args);
    std::vector<JavaCall> Calls() const;
    void Clear();

    // Java objects made and neither released nor dropped yet: shows references the game forgot to release.
    int LiveObjects() const { return liveObjects_; }
    void ObjectMade() { ++liveObjects_; }
    void ObjectGone() { --liveObjects_; }

private:
    std::atomic<bool> recording_ = false;
    std::atomic<int> liveObjects_ = 0;
    mutable std::mutex mutex_;
    std::vector<JavaCall> calls_;
};

}  // namespace eng
