#pragma once

#include "engine/core/Object.h"

namespace thimbra {

class ObjectExtension {
public:
    // True when the engine object is missing or already destroyed.
    template <class T>
    static bool IsNull(const eng::Ref<T>& object) {
        return !object;
    }
    static bool IsNull(const eng::Object* object) { return !object || !eng::Object::Lookup(object->Id()); }
};

}  // namespace thimbra
