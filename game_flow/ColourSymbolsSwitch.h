#pragma once
// The "Colour symbols" setting of the level scene: a player who cannot tell the course's colours
// apart turns on a shape per colour, drawn on the ball, the gates and everything coloured. Stored
// in the settings store as "ColourSymbols" (1 on, 0 off; absent: off) and applied when the scene
// starts, by switching the main camera's MaterialSymbols.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/render/MaterialSymbols.h"
#include "platform/ui/Text.h"

namespace zen {

class ColourSymbolsSwitch final : public engine::Behaviour {
public:
    engine::Ref<render::MaterialSymbols> symbols;
    engine::Ref<ui::Text> caption;  ///< says whether the symbols are on

    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& v) override;
    void Awake() override;

    /// Turns the symbols on or off, stores the choice and ends with the click sound.
    void ToggleColourSymbols();

private:
    void Show(bool on);
};

}  // namespace zen
