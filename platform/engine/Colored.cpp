#include "platform/engine/Colored.h"

namespace zen::engine {

// Out of line, so the interface's type information lives in one object file.
Colored::~Colored() = default;

}  // namespace zen::engine
