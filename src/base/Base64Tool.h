#pragma once

namespace thimbra {

// Offered to the scripts as a type only; it has no operations.
class Base64Tool {};

}  // namespace thimbra
