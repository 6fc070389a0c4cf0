/*
 * Each frame Update asks the running services which screen is open, switches the layers to match,
 * and refills the visible one when the screen or the services' revision differs from the last
 * fill. Views from the services are first turned into plain Row values, which Fill then writes
 * into copies of the row template. The operations change nothing here themselves: they call the
 * services, and the layers follow when Update next reads the screen.
 */
#include "platform/sdk/GameServicesOverlay.h"

#include "platform/engine/Lifetime.h"
#include "platform/sdk/GameServices.h"
#include "platform/ui/Image.h"

namespace zen::sdk {

namespace {

// Update calls this every frame, so SetActive runs only on a real change; an empty reference is
// skipped.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

/// The local calendar date of `time`, "2026-12-25".
std::string LocalDate(const GameServicesTime& time) { return time.ToRoundTrip().substr(0, 10); }

// `unlocked` is set to 0 first and then counts the entries with an unlock date, so the caller's
// earlier value does not matter.
std::vector<GameServicesOverlay::Row> AchievementRows(const GameServices& services, int& unlocked) {
    std::vector<GameServicesOverlay::Row> rows;
    unlocked = 0;
    for (const GameServices::AchievementView& a : services.Achievements()) {
        unlocked += a.unlocked.has_value();
        rows.push_back({a.title, a.description, a.unlocked ? "Unlocked " + LocalDate(*a.unlocked) : "Locked",
                        a.unlocked.has_value()});
    }
    return rows;
}

// A shared board: everyone's top ten on the server, the player's own lit, then the player's rank.
// The device's own scores are left out, so that the screen's fifteen rows hold it.
void AddSharedRows(const std::string& title, const SharedLeaderboard::Standing& standing,
                   std::vector<GameServicesOverlay::Row>& rows) {
    // With ten entries a shared board takes 12 rows: this lit heading, ten scores and the rank.
    rows.push_back({title,
                    standing.top.empty() ? "No scores yet" : "Everyone's top " + std::to_string(standing.top.size()),
                    "", true});
    for (std::size_t i = 0; i < standing.top.size(); ++i)
        rows.push_back({"#" + std::to_string(i + 1) + "  " + standing.top[i].name, standing.top[i].mine ? "You" : "",
                        std::to_string(standing.top[i].score), standing.top[i].mine});
    // The rank row is added in both cases, so a player without a shared score still sees where the
    // rank will stand.
    if (standing.rank)
        rows.push_back({"Your rank", "Best " + std::to_string(standing.best.value_or(0)),
                        "#" + std::to_string(*standing.rank), false});
    else
        rows.push_back({"Your rank", "No shared score yet", "", false});
}

// Appends the boards one after another into a single list, each choosing for itself between shared
// and local rows. Local scores all carry the one account's name, so it is read once before the
// loop.
std::vector<GameServicesOverlay::Row> LeaderboardRows(const GameServices& services) {
    std::vector<GameServicesOverlay::Row> rows;
    const std::string player = services.PlayerName();
    for (const GameServices::LeaderboardView& board : services.Leaderboards()) {
        if (board.shared) {
            AddSharedRows(board.title, *board.shared, rows);
            continue;
        }
        rows.push_back({board.title, board.scores.empty() ? "No scores yet" : "Your best scores", "", true});
        for (std::size_t i = 0; i < board.scores.size(); ++i)
            rows.push_back({"#" + std::to_string(i + 1) + "  " + player, LocalDate(board.scores[i].date),
                            std::to_string(board.scores[i].score), false});
    }
    return rows;
}

// A child that is absent, or has no text component, is passed over, so a template may leave one
// out.
void SetText(engine::GameObject& rowObject, const char* child, const std::string& value) {
    if (engine::Transform* found = rowObject.transform().Find(child))
        if (auto* text = found->gameObject().GetComponent<ui::Text>()) text->text = value;
}

}  // namespace

// The remembered screen and revision are not listed, being state of the running overlay and not
// something to configure.
void GameServicesOverlay::Fields(engine::FieldVisitor& v) {
    v.Field("consent", consent);
    v.Field("question", question);
    v.Field("achievements", achievements);
    v.Field("achievementSummary", achievementSummary);
    v.Field("achievementList", achievementList);
    v.Field("leaderboard", leaderboard);
    v.Field("leaderboardSummary", leaderboardSummary);
    v.Field("leaderboardList", leaderboardList);
    v.Field("row", row);
    v.Field("litColor", litColor);
    v.Field("plainColor", plainColor);
}

// The services are looked up when an operation runs, not when it is registered; with none running
// it does nothing.
void GameServicesOverlay::Operations(engine::OperationVisitor& v) {
    v.Operation("Accept", [] {
        if (GameServices* services = GameServices::current()) services->AcceptConsent();
    });
    v.Operation("Close", [] {
        if (GameServices* services = GameServices::current()) services->Close();
    });
}

void GameServicesOverlay::Update() {
    GameServices* services = GameServices::current();
    using Screen = GameServices::Screen;
    // Having no services counts as no open screen, which hides all the layers and returns before
    // `services` is used again.
    const Screen screen = services ? services->screen() : Screen::None;
    Show(consent, screen == Screen::Consent);
    Show(achievements, screen == Screen::Achievements);
    Show(leaderboard, screen == Screen::Leaderboard);
    if (screen == Screen::None) {
        // Matches no Screen value, so opening the same screen again fills it even if the revision
        // has not moved.
        shownScreen_ = -1;
        return;
    }
    // Lists are made again only when the screen opens or what it lists has changed.
    if (shownScreen_ == static_cast<int>(screen) && shownRevision_ == services->revision()) return;
    shownScreen_ = static_cast<int>(screen);
    // Noted before the lists are read: if the worker changes them in between, the revision has
    // moved past this value and the next frame fills again.
    shownRevision_ = services->revision();
    if (screen == Screen::Consent && question) question->text = services->ConsentQuestion();
    if (screen == Screen::Achievements && achievementList) {
        int unlocked = 0;
        // Must run before the summary is written, as it also sets `unlocked`; 2 unlocked of 5 rows
        // reads "2 of 5 unlocked".
        const std::vector<Row> rows = AchievementRows(*services, unlocked);
        Fill(*achievementList, rows);
        if (achievementSummary)
            achievementSummary->text = std::to_string(unlocked) + " of " + std::to_string(rows.size()) + " unlocked";
    }
    if (screen == Screen::Leaderboard && leaderboardList) {
        Fill(*leaderboardList, LeaderboardRows(*services));
        if (leaderboardSummary) leaderboardSummary->text = services->PlayerName();
    }
}

// The number of copies only grows. After a fill of 12 rows, one of 5 reuses children 0 to 4 and
// hides 5 to 11. Children are matched to rows by position, so the list object must hold nothing
// but row copies.
void GameServicesOverlay::Fill(engine::GameObject& list, const std::vector<Row>& rows) {
    if (!row) return;
    engine::Transform& parent = list.transform();
    while (parent.childCount() < rows.size()) engine::Instantiate(*row, &parent);
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        engine::GameObject& copy = parent.GetChild(i).gameObject();
        // The template is inactive, so a copy in use has to be switched on here.
        copy.SetActive(i < rows.size());
        if (i >= rows.size()) continue;
        SetText(copy, "Name", rows[i].name);
        SetText(copy, "Detail", rows[i].detail);
        SetText(copy, "Value", rows[i].value);
        if (auto* look = copy.GetComponent<ui::Image>()) look->SetColor(rows[i].lit ? litColor : plainColor);
    }
}

}  // namespace zen::sdk
