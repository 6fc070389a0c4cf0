#pragma once
// Draws the game-services stand-in in the game's own UI, over everything but the notices: the
// consent card (`consent`, its `question`, Accept and Cancel), the achievements screen listing every
// achievement, locked or unlocked with its date, and the leaderboard screen listing each board's
// best scores with their dates or, when the board is shared on a server, everyone's top ten and
// the player's rank. Each layer covers the screen and catches the clicks meant for the
// controls beneath; the close control (Close) and Escape close it, which on the card is cancel.
//
// The lists are rows copied from `row`, an inactive template whose children "Name", "Detail" and
// "Value" are texts, into `achievementList` and `leaderboardList` (each a grid of one column);
// a row's own image takes `litColor` for an unlocked achievement or a board's heading, else
// `plainColor`.
#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace zen::sdk {

class GameServicesOverlay final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> consent;
    engine::Ref<ui::Text> question;
    engine::Ref<engine::GameObject> achievements;
    engine::Ref<ui::Text> achievementSummary;
    engine::Ref<engine::GameObject> achievementList;
    engine::Ref<engine::GameObject> leaderboard;
    engine::Ref<ui::Text> leaderboardSummary;
    engine::Ref<engine::GameObject> leaderboardList;
    engine::Ref<engine::GameObject> row;
    engine::Color litColor{1.0f, 0.8f, 0.22f, 1.0f};
    engine::Color plainColor{0.3f, 0.32f, 0.4f, 1.0f};

    struct Row {
        std::string name;
        std::string detail;
        std::string value;
        bool lit = false;
    };

    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& v) override;
    /// Runs every frame, also while game time is stopped.
    void Update() override;

private:
    /// Fills `list` with one copy of `row` per entry, reusing the copies it made before.
    void Fill(engine::GameObject& list, const std::vector<Row>& rows);

    std::uint64_t shownRevision_ = 0;
    int shownScreen_ = -1;
};

}  // namespace zen::sdk
