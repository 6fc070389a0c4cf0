#pragma once
// The leaderboards every player of one backend server shares. The game-services stand-in hands
// each score it keeps locally to this too, and its leaderboard screen reads from here each board's
// top ten and the player's own rank. A player's best on a board is one "score" record
// {"board", "score", "name", "userid"}: everybody reads it, only the user "userid" points at writes.
//
// It works while the client it is given has a logged-in user; without one nothing is sent and the
// boards stay local. Requests run as backend tasks; what they find is kept here, behind a lock,
// and `revision` goes up whenever it changes.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/Backend.h"

namespace zen::sdk {

class SharedLeaderboard {
public:
    static constexpr std::size_t kTopCount = 10;

    struct Entry {
        std::string name;
        std::int64_t score = 0;
        bool mine = false;  ///< the logged-in player's own
        bool operator==(const Entry&) const = default;
    };
    struct Standing {
        std::vector<Entry> top;            ///< best first, at most kTopCount
        std::optional<std::int64_t> best;  ///< the player's best, once read; none before a first score
        std::optional<std::int64_t> rank;  ///< 1 + how many have a better score than `best`
    };
    /// The backend client to use now, or null when the boards are to stay local.
    using Client = std::function<std::shared_ptr<Backend>()>;

    explicit SharedLeaderboard(Client client);

    /// Whether a client with a logged-in user is there.
    [[nodiscard]] bool Available() const;
    /// Keeps `score` as the player's best on `board` when it beats the best kept, under the social
    /// profile's display name or else `name`; then reads the board again. Scores submitted while
    /// one is under way wait for it, so a player never gets two records on one board.
    void Submit(const std::string& board, std::int64_t score, const std::string& name);
    /// Reads the board's top ten and the player's rank again.
    void Refresh(const std::string& board);
    /// What was last read of `board`; none before a first read.
    [[nodiscard]] std::optional<Standing> StandingOf(const std::string& board) const;
    /// Whether nothing is under way: no score waiting or being sent, no board being read.
    [[nodiscard]] bool Idle() const;
    [[nodiscard]] std::uint64_t revision() const;

private:
    struct Waiting {
        std::int64_t score = 0;
        std::string name;
    };
    struct State {
        mutable std::mutex mutex;
        std::map<std::string, Standing> standings;
        std::map<std::string, Waiting> waiting;  // by board: the best submitted and not yet sent
        bool sending = false;
        int reading = 0;  // reads of a board under way
        std::uint64_t revision = 0;
    };
    /// One read under way, for as long as a request of it may still answer.
    struct ReadUnderWay {
        explicit ReadUnderWay(std::shared_ptr<State> state);
        ~ReadUnderWay();
        ReadUnderWay(const ReadUnderWay&) = delete;
        ReadUnderWay& operator=(const ReadUnderWay&) = delete;
        const std::shared_ptr<State> state;
    };
    /// Sends one waiting score, and when it has been answered the next; ends when none waits.
    static void SendNext(const std::shared_ptr<State>& state, const Client& client);
    static void Read(const std::shared_ptr<State>& state, const std::shared_ptr<Backend>& backend,
                     const std::string& board);

    Client client_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace zen::sdk
