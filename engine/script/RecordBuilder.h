#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/script/ClassBuilder.h"

namespace eng::bind {

// Registers a plain record (a struct of fields) for scripts. Records cross as tables keyed by field name,
// both ways: a script passes `{ ID = 1, Speed = 8 }` where the record is expected (missing fields keep
// their defaults, a field of the wrong type is a script error naming the record and field), and gets a
// fresh table, readable and writable, where C++ returns one. `Name()` makes a table with the defaults.
template <class T>
class RecordBuilder {
public:
    static_assert(std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>,
                  "RecordBuilder: a record must be default constructible and copyable");

    RecordBuilder(BindingRegistry& registry, std::string name) : registry_(registry) {
        ClassBuilder<T> builder(registry, std::move(name));
        info_ = const_cast<ClassInfo*>(registry.Find(typeid(T)));
        info_->isRecord = true;
        builder.Constructor([] { return T{}; });
    }

    template <class V>
    RecordBuilder& Field(const std::string& name, V T::*member) {
        using Member = V T::*;
        ClassInfo::RecordField field;
        field.name = name;
        field.member = std::make_shared<Member>(member);
        field.push = [](lua_State* state, const void* record, const void* memberPointer) {
            const Member m = *static_cast<const Member*>(memberPointer);
            Push(state, static_cast<const T*>(record)->*m);
        };
        field.fits = [](lua_State* state, int index) { return Convert<V>::Is(state, index); };
        field.typeName = [](const BindingRegistry& registry) { return Convert<V>::Name(registry); };
        field.read = [](lua_State* state, int index, void* record, const void* memberPointer) {
            const Member m = *static_cast<const Member*>(memberPointer);
            static_cast<T*>(record)->*m = Convert<V>::Get(state, index);
        };
        info_->recordFields.push_back(std::move(field));
        return *this;
    }

private:
    BindingRegistry& registry_;
    ClassInfo* info_;
};

}  // namespace eng::bind
