// The "Colour symbols" setting of the real level scene: off for a new player, switched from the
// settings panel, kept in prefs.json across a restart, and a damaged value keeps it off.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/render/MaterialSymbols.h"
#include "platform/ui/Text.h"
#include "tests/support/Harness.h"

namespace zen::test {
namespace {

using engine::Prefs;

// Runs against the real content, so the object paths below must match the shipped scene. Each test
// calls Load itself, which lets it store a value beforehand or restart in between.
class ColourSymbolsSwitchTest : public ::testing::Test {
protected:
    void Load() {
        harness.LoadScene("Game");
        harness.RunFrames(2);
    }
    void Click(const std::string& path) {
        harness.Click(path);
        harness.RunSeconds(0.6);  // past the settings panel's entrance
    }
    // A camera without the component counts as not drawing, so a false result alone does not prove
    // that the component exists.
    [[nodiscard]] bool SymbolsDrawn() {
        const auto* symbols = harness.Object("Main Camera").GetComponent<render::MaterialSymbols>();
        return symbols && symbols->isActiveAndEnabled();
    }
    [[nodiscard]] std::string Caption() {
        return harness.Object("Canvas/SettingsPanel/Symbols/Name").GetComponent<ui::Text>()->text;
    }

    Harness harness{ContentSource::Real};
};

TEST_F(ColourSymbolsSwitchTest, ItsToggleTurnsTheSymbolsOnAndTheChoiceOutlivesARestart) {
    Load();
    EXPECT_FALSE(SymbolsDrawn()) << "a new player starts without symbols";
    EXPECT_EQ(Caption(), "Symbols OFF");

    // The toggle sits inside the settings panel, so the panel is opened first, and again after the
    // restart.
    Click("Canvas/PreGamePanel/Settings");
    Click("Canvas/SettingsPanel/Symbols");
    EXPECT_TRUE(SymbolsDrawn());
    EXPECT_EQ(Caption(), "Symbols ON");
    EXPECT_EQ(Prefs::GetInt("ColourSymbols", -1), 1);
    // Reads the file before any restart, so the choice must reach the disk when the toggle is
    // pressed and not only at shutdown.
    EXPECT_NE(harness.ReadDataFile("prefs.json").find("\"ColourSymbols\": 1"), std::string::npos)
        << harness.ReadDataFile("prefs.json");

    harness.Restart();
    Load();
    EXPECT_TRUE(SymbolsDrawn()) << "the stored choice is applied when the scene starts";
    EXPECT_EQ(Caption(), "Symbols ON");

    Click("Canvas/PreGamePanel/Settings");
    Click("Canvas/SettingsPanel/Symbols");
    EXPECT_FALSE(SymbolsDrawn());
    // Switching off stores an explicit 0; a removed key would return the fallback of -1.
    EXPECT_EQ(Prefs::GetInt("ColourSymbols", -1), 0);
    harness.Restart();
    Load();
    EXPECT_FALSE(SymbolsDrawn());
    // The message is evaluated only when the check fails, so index 0 is not read from an empty
    // list.
    EXPECT_TRUE(harness.Errors().empty()) << harness.Errors()[0];
}

TEST_F(ColourSymbolsSwitchTest, ATextStoredForTheSettingIsReportedAndTheSymbolsStayOff) {
    // Stored before Load so that the scene's first read meets text where a number belongs; the
    // result is one error naming the key, and the default stays in force.
    Prefs::SetString("ColourSymbols", "on");
    Load();
    EXPECT_FALSE(SymbolsDrawn());
    EXPECT_EQ(Caption(), "Symbols OFF");
    const auto errors = harness.Errors();
    // Exactly one report is expected, and asserting it guards the index on the next line.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"ColourSymbols\""), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace zen::test
