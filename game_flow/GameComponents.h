#pragma once
// Makes every component of the game known to content files.

namespace zen {

void RegisterGameComponents();

}  // namespace zen
