#pragma once
// Makes the UI's components known to content files under their class names.

namespace zen::ui {

void RegisterUiComponents();

}  // namespace zen::ui
