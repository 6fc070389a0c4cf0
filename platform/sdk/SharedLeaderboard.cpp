/*
 * Sends a player's best scores to the backend one at a time and reads back what each board looks
 * like. Submit merges a score into the waiting map and starts SendNext unless a chain is already
 * running; SendNext compares the score with the stored record, saves if it is better, has Read
 * fetch the board again and moves on to the next. The continuations share State through a
 * shared_ptr, so they may outlive the leaderboard object, and its mutex guards what they keep
 * there.
 */
#include "platform/sdk/SharedLeaderboard.h"

#include "platform/engine/Log.h"

namespace zen::sdk {

namespace {

constexpr const char* kClass = "score";

std::shared_ptr<Backend> LoggedIn(const SharedLeaderboard::Client& client) {
    std::shared_ptr<Backend> backend = client ? client() : nullptr;
    if (!backend) return nullptr;
    const std::optional<BackendUser> user = backend->CurrentUser();
    return user && user->IsAuthenticated() ? backend : nullptr;
}

void LogFault(const std::string& what, const std::string& error) {
    engine::Debug::Log(engine::OneLine("shared leaderboard: " + what + " failed: " + error));
}

std::string ShownName(const Backend& backend, const std::string& fallback) {
    try {
        const std::string name = backend.CurrentUser()->GetText("displayname");
        return name.empty() ? fallback : name;
    } catch (const BackendError&) {
        return fallback;  // a profile that has not been saved yet
    }
}

}  // namespace

SharedLeaderboard::SharedLeaderboard(Client client) : client_(std::move(client)) {}

bool SharedLeaderboard::Available() const { return LoggedIn(client_) != nullptr; }

void SharedLeaderboard::Submit(const std::string& board, std::int64_t score, const std::string& name) {
    {
        const std::lock_guard lock(state_->mutex);
        const auto waiting = state_->waiting.find(board);
        // One entry waits per board and only a strictly better score replaces it: with 50 waiting,
        // 40 is dropped and 70 takes its place together with its name.
        if (waiting == state_->waiting.end() || waiting->second.score < score) state_->waiting[board] = {score, name};
        // Tested and set under one lock, so a single chain runs at a time; a later score stays in
        // the map for that chain to pick up.
        if (state_->sending) return;
        state_->sending = true;
    }
    // Called after the lock is released, because SendNext locks the same non-recursive mutex.
    SendNext(state_, client_);
}

void SharedLeaderboard::SendNext(const std::shared_ptr<State>& state, const Client& client) {
    std::string board;
    Waiting next;
    {
        const std::lock_guard lock(state->mutex);
        if (state->waiting.empty()) {
            // Cleared under the lock that found the map empty: a Submit either adds its score
            // before this check or sees the flag down and starts a new chain.
            state->sending = false;
            return;
        }
        board = state->waiting.begin()->first;
        next = state->waiting.begin()->second;
        // Taken out before sending, so a score submitted for the same board meanwhile gets its own
        // entry and is sent afterwards.
        state->waiting.erase(state->waiting.begin());
    }
    const std::shared_ptr<Backend> backend = LoggedIn(client);
    if (!backend) {
        SendNext(state, client);  // logged out meanwhile: the score stays local
        return;
    }
    const BackendPointer me = backend->CurrentUser()->Pointer();
    const std::string name = ShownName(*backend, next.name);
    (void)backend->Query(kClass)
        .WhereEqualTo("userid", me)
        .FindAsync()
        .ContinueWith([=](const BackendTask<std::vector<BackendObject>>& mine) {
            // Each outcome of the lookup and the save ends here. Without the SendNext call
            // `sending` would stay set and later scores would only pile up.
            const auto sent = [=](const std::string& error) {
                if (!error.empty()) LogFault("sending a score of " + board, error);
                Read(state, backend, board);
                SendNext(state, client);
            };
            std::optional<BackendObject> record;
            try {
                // The query selects by player alone, so the board is matched here.
                for (const BackendObject& found : mine.Result())
                    if (found.GetText("board") == board) record = found;
                // An equal or better stored score needs no save: with 120 stored, 100 ends here,
                // and the board is still read again.
                if (record && record->GetLong("score") >= next.score) return sent("");
            } catch (const BackendError& e) {
                return sent(e.what());
            }
            if (!record) {
                // Only a new record needs its board and owner; an existing one gets just the score
                // and name below.
                record = backend->CreateObject(kClass);
                record->Set("board", board);
                record->Set("userid", me);
            }
            record->Set("score", next.score);
            record->Set("name", name);
            (void)record->SaveAsync().ContinueWith([sent](const BackendTask<Nothing>& save) { sent(save.Error()); });
        });
}

void SharedLeaderboard::Refresh(const std::string& board) {
    if (const std::shared_ptr<Backend> backend = LoggedIn(client_)) Read(state_, backend, board);
}

// Runs two independent queries, one for the top entries and one for the player's own record
// followed by a count, so a fault in one leaves the other's result standing.
void SharedLeaderboard::Read(const std::shared_ptr<State>& state, const std::shared_ptr<Backend>& backend,
                             const std::string& board) {
    const std::optional<BackendUser> user = backend->CurrentUser();
    if (!user) return;
    const std::string myId = user->ObjectId();
    // Held by every continuation of this read: the read has ended once the last of them is gone.
    const auto underWay = std::make_shared<ReadUnderWay>(state);
    // Runs `change` with the mutex held, so `change` must not lock it again. The first answer for
    // a board creates its standing.
    const auto keep = [state, board, underWay](const std::function<void(Standing&)>& change) {
        const std::lock_guard lock(state->mutex);
        change(state->standings[board]);
        ++state->revision;
    };
    (void)backend->Query(kClass)
        .WhereEqualTo("board", board)
        .OrderByDescending("score")
        .Limit(kTopCount)
        .FindAsync()
        .ContinueWith([keep, board, myId](const BackendTask<std::vector<BackendObject>>& task) {
            try {
                // Filled completely before it is kept, so a BackendError halfway leaves the
                // previous top in place.
                std::vector<Entry> top;
                for (const BackendObject& found : task.Result())
                    top.push_back(
                        {found.GetText("name"), found.GetLong("score"), found.GetPointer("userid").objectId == myId});
                keep([&](Standing& standing) { standing.top = std::move(top); });
            } catch (const BackendError& e) {
                LogFault("reading the top of " + board, e.what());
            }
        });
    (void)backend->Query(kClass)
        .WhereEqualTo("userid", user->Pointer())
        .FindAsync()
        .ContinueWith([keep, backend, board](const BackendTask<std::vector<BackendObject>>& task) {
            try {
                std::optional<std::int64_t> best;
                for (const BackendObject& found : task.Result())
                    if (found.GetText("board") == board) best = found.GetLong("score");
                keep([&](Standing& standing) {
                    standing.best = best;
                    // A rank means nothing without a best score, so an earlier one is cleared.
                    if (!best) standing.rank.reset();
                });
                // Otherwise the count's continuation copies `keep` while this one still holds it,
                // so `reading` cannot drop to 0 between the two requests.
                if (!best) return;
                (void)backend->Query(kClass)
                    .WhereEqualTo("board", board)
                    .WhereGreaterThan("score", *best)
                    .CountAsync()
                    .ContinueWith([keep, board](const BackendTask<std::int64_t>& count) {
                        if (count.IsFaulted()) return LogFault("counting the scores of " + board, count.Error());
                        // Equal scores share a rank: with 90, 80 and 80 on the board, one score is
                        // greater than 80, so both 80s are second.
                        keep([&](Standing& standing) { standing.rank = count.Result() + 1; });
                    });
            } catch (const BackendError& e) {
                LogFault("reading the player's scores", e.what());
            }
        });
}

// Returns a copy, taken under the lock. It can be partly filled while a read is under way, for
// instance with a top but no best yet.
std::optional<SharedLeaderboard::Standing> SharedLeaderboard::StandingOf(const std::string& board) const {
    const std::lock_guard lock(state_->mutex);
    const auto found = state_->standings.find(board);
    return found == state_->standings.end() ? std::nullopt : std::optional(found->second);
}

SharedLeaderboard::ReadUnderWay::ReadUnderWay(std::shared_ptr<State> state_) : state(std::move(state_)) {
    const std::lock_guard lock(state->mutex);
    ++state->reading;
}

// The guard unlocks at the end of the body, before the member `state` is released, so the mutex
// still exists even if this was its last owner.
SharedLeaderboard::ReadUnderWay::~ReadUnderWay() {
    const std::lock_guard lock(state->mutex);
    --state->reading;
}

// A finished send starts its Read before SendNext can clear `sending`, so there is no idle gap
// between the two.
bool SharedLeaderboard::Idle() const {
    const std::lock_guard lock(state_->mutex);
    return !state_->sending && state_->reading == 0;
}

std::uint64_t SharedLeaderboard::revision() const {
    const std::lock_guard lock(state_->mutex);
    return state_->revision;
}

}  // namespace zen::sdk
