// The 12-hour reminder kept in the data folder: scheduled at a pause or a close of the level scene,
// cleared at a resume, and said at a later start once it has come due.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/sdk/DeviceClock.h"
#include "platform/sdk/LocalNotifications.h"
#include "tests/game_flow/LevelFixture.h"
#include "tests/support/TempFolder.h"

namespace zen::test {
namespace {

using namespace std::chrono;
using sdk::LocalNotifications;

constexpr const char* kReminder = "Have You Forgotten Me !!";
// 08:00 UTC is 10:00 on the test's local clock, so a reminder twelve hours on is due at 22:00
// local time.
const sys_seconds kPaused = sys_days{2026y / June / 1} + hours{8};

class ReminderTest : public LevelFixture {
protected:
    ReminderTest() { SetClock(kPaused); }
    // The clock is shared by the whole process, so an empty function is put back to keep this
    // test's time out of later tests.
    ~ReminderTest() override { sdk::DeviceClock::Set({}); }

    /// The device clock reads `utc`, two hours east of UTC.
    void SetClock(sys_seconds utc) {
        sdk::DeviceClock::Set([utc] { return sdk::DeviceClock::Reading{utc, minutes{120}}; });
    }
    [[nodiscard]] nlohmann::json StoredFile() const {
        return nlohmann::json::parse(harness.ReadDataFile("notifications.json"));
    }
    /// A start of the game at `utc`.
    void RestartAt(sys_seconds utc) {
        // The clock is set before the restart because the start itself decides whether the
        // reminder has come due. The log is cleared in between, so later counts cover this start
        // alone.
        SetClock(utc);
        harness.log().Clear();
        harness.Restart();
    }
};

// Follows one reminder through the stored file: a pause writes it, a resume empties the list, and
// a quit writes it again.
TEST_F(ReminderTest, APauseStoresOneReminderDueInTwelveHoursAndAResumeClearsIt) {
    LoadGame();
    harness.engine().SendApplicationPause(true);
    const nlohmann::json stored = StoredFile();
    EXPECT_EQ(stored["version"], 1);
    ASSERT_EQ(stored["scheduled"].size(), 1u);
    const nlohmann::json& reminder = stored["scheduled"][0];
    // The due time is stored as local time with its offset: 10:00 + 12 hours = 22:00 at +02:00,
    // which is 20:00 UTC.
    EXPECT_EQ(reminder["due"], "2026-06-01T22:00:00.0000000+02:00");
    EXPECT_EQ(reminder["title"], engine::Application::productName());
    EXPECT_EQ(reminder["text"], kReminder);
    // The green channel is the float 0.6 widened to a double, hence the long decimal; a plain 0.6
    // would not compare equal.
    EXPECT_EQ(reminder["color"], nlohmann::json::parse("[0.0, 0.6000000238418579, 1.0, 1.0]"));

    harness.engine().SendApplicationPause(false);
    // The resume has to clear both the file and the list in memory, or a later start could still
    // announce a reminder the player no longer needs.
    EXPECT_TRUE(StoredFile()["scheduled"].empty());
    EXPECT_TRUE(LocalNotifications::scheduled().empty());

    harness.engine().SendApplicationQuit();
    EXPECT_EQ(StoredFile()["scheduled"].size(), 1u) << "a close schedules it too";
}

TEST_F(ReminderTest, ALaterStartSaysOnceThatTheReminderCameDueWhileTheGameWasClosed) {
    LoadGame();
    harness.engine().SendApplicationQuit();

    // One minute before the due time, the start must keep the reminder and say nothing.
    RestartAt(kPaused + hours{11} + minutes{59});
    EXPECT_EQ(harness.log().Count("Welcome back"), 0);
    ASSERT_EQ(LocalNotifications::scheduled().size(), 1u) << "not due yet: still scheduled";
    EXPECT_EQ(LocalNotifications::scheduled()[0].notification.text, kReminder);

    // The due moment itself counts as due. This start reads the reminder left in the file by the
    // quit, announces it and removes it.
    RestartAt(kPaused + hours{12});
    EXPECT_EQ(harness.log().Count("Welcome back"), 1);
    EXPECT_TRUE(harness.log().Contains(std::string("Welcome back: the reminder \"") + kReminder +
                                       "\" came due at 2026-06-01T22:00:00.0000000+02:00 while the game was closed"));
    EXPECT_TRUE(LocalNotifications::scheduled().empty());
    EXPECT_TRUE(StoredFile()["scheduled"].empty());

    // Well past the due time there is nothing left to announce, because the previous start emptied
    // the stored list.
    RestartAt(kPaused + hours{30});
    EXPECT_EQ(harness.log().Count("Welcome back"), 0) << "said once";
    EXPECT_TRUE(harness.Errors().empty());
}

TEST_F(ReminderTest, ADamagedFileIsSaidInOneLineAndSetAsideWhenTheNextReminderIsStored) {
    // Three kinds of damage: text that is not JSON, a version other than 1, and a well-formed
    // entry whose due time is not a date.
    for (const char* bytes : {"{not json", R"({"version": 2, "scheduled": []})",
                              R"({"version": 1, "scheduled": [{"due": "tomorrow", "title": "t", "text": "x",
                                  "largeIcon": "", "smallIcon": "", "color": [0, 0, 0, 1]}]})"}) {
        SCOPED_TRACE(bytes);
        WritePlain(LocalNotifications::FilePath(harness.dataPath()), bytes);
        // Copies set aside in an earlier round are removed first, so the count at the end of this
        // round can be exactly 1.
        for (const auto& entry : std::filesystem::directory_iterator(harness.dataPath()))
            if (entry.path().filename().string().starts_with("notifications.json.damaged"))
                std::filesystem::remove(entry.path());
        RestartAt(kPaused);
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_NE(Errors()[0].find("notifications.json"), std::string::npos) << Errors()[0];
        EXPECT_TRUE(LocalNotifications::scheduled().empty());

        LoadGame();
        // The damaged file stays in place until a reminder has to be written; this pause moves it
        // aside and stores a readable file with one entry.
        harness.engine().SendApplicationPause(true);
        EXPECT_EQ(StoredFile()["scheduled"].size(), 1u);
        int aside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(harness.dataPath()))
            aside += entry.path().filename().string().starts_with("notifications.json.damaged");
        EXPECT_EQ(aside, 1);
    }
}

}  // namespace
}  // namespace zen::test
