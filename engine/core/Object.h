#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/assert/Assert.h"

namespace eng {

// A handle's identity: a slot of the object table and the generation the slot had when the handle was made.
// Ids are never 0 in both fields, so a default handle is null.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    friend bool operator==(ObjectId, ObjectId) = default;
};

// Base of everything the engine owns and hands out by Ref: scene objects, components, assets.
// The object table maps ids to live objects; destroying an object bumps its slot's generation so that
// every outstanding Ref to it tests false from then on. Main thread only.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    // Counts up with every object made and is never reused (unlike the slot of an id): orders objects by when
    // they were made, whatever was destroyed before.
    std::uint64_t Serial() const { return serial_; }

    // The live object behind an id, or null when it was destroyed (or never existed).
    static Object* Lookup(ObjectId id);
    // Live objects, for leak checks in tests.
    static std::size_t LiveCount();

private:
    ObjectId id_;
    std::uint64_t serial_;
};

// A handle to an engine-owned object that tests false once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
    Ref(T& object) : Ref(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return static_cast<T*>(Object::Lookup(id_)); }
    // The object itself; it must be alive (test the Ref first when it may not be).
    T* operator->() const { return Live(); }
    T& operator*() const { return *Live(); }
    explicit operator bool() const { return Object::Lookup(id_) != nullptr; }
    ObjectId Id() const { return id_; }

    // Two refs are equal when they name the same object; any two refs to destroyed objects are equal,
    // as both stand for "no object".
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(std::nullptr_t) const { return !*this; }

private:
    T* Live() const {
        T* object = Get();
        ENG_ASSERT(object != nullptr,
                   "Ref: the object was destroyed (or the Ref is null); test the Ref (if (ref)) before using it");
        return object;
    }

    ObjectId id_;
};

}  // namespace eng

template <class T>
struct std::hash<eng::Ref<T>> {
    std::size_t operator()(const eng::Ref<T>& ref) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t(ref.Id().index) << 32) | ref.Id().generation);
    }
};
