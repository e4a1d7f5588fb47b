#pragma once
// Untyped argument lists: the game passes extra constructor arguments of presenters and
// boxed state arguments as a list of std::any values.

#include <any>
#include <vector>

namespace Tools {

using ObjectArgs = std::vector<std::any>;

} // namespace Tools
