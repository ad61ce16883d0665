#pragma once

#include <string>
#include <typeinfo>

namespace thimbra {

// The unqualified C++ name of a type ("AssetBundleManager" for thimbra::AssetBundleManager), which is what
// singleton objects are named after.
std::string UnqualifiedTypeName(const std::type_info& type);

}  // namespace thimbra
