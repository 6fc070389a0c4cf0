#pragma once
// Makes the components of this folder known to content files.

namespace zen {

void RegisterServiceComponents();

}  // namespace zen
