#pragma once

namespace eng::bind {

// Where an operation writes a further result: an out parameter. A bound function that takes Out<T> is
// called from scripts without that argument, and the value it wrote comes back after the result:
//     .Method("CheckHit", [](Bullet& b, float d, Out<Hit> hit) { return b.CheckHit(d, *hit); })
//     local found, hit = bullet:CheckHit(0.5)
// A patch check passes Out(value) for each out parameter, so that the further results a patch returns land
// there. Lua-free, like the patch slot.
template <class T>
class Out {
public:
    using Type = T;

    explicit Out(T& target) : target_(&target) {}

    T& operator*() const { return *target_; }
    T* operator->() const { return target_; }

private:
    T* target_;
};

}  // namespace eng::bind
