#pragma once

#include <memory>

namespace thimbra {

// Base of the plain classes of which one instance exists: `class X : public Singleton<X>`. The instance is
// made with T's parameterless constructor on first use. Main thread only.
template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;

    static T& instance() {
        if (!slot_) {
            slot_ = std::make_unique<T>();
            slot_->Init();
        }
        return *slot_;
    }
    // Forgets the instance without calling any dispose step; the next instance() makes a new one.
    static void Release() { slot_.reset(); }

    virtual void Init() {}

private:
    inline static std::unique_ptr<T> slot_;
};

}  // namespace thimbra
