// Load on the backend server over loopback: simulated players, each with its own client
// (RestObjectStore) and data folder, log in, create their record, push a win the way the game
// does ("Score", then "LastUnlockedLevel"), submit a score, and read both back. Prints each kind
// of request's p50 and p99 answer time as the client saw it, and whether every record read back
// holds what its player wrote.
//
//   scripts/backend.sh start
//   backend_load <connection file> [players (200)] [players at a time (20)]
//
// Without arguments it reads the connection file ZENTROVA_BACKEND names, as the tests labelled
// "backend" do, and without that it skips (exit 77), or fails in CI.
//
// The players' accounts are added to the server's accounts file for the run and taken out after.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/MainThread.h"
#include "platform/sdk/Backend.h"
#include "platform/sdk/RandomText.h"

namespace {

using namespace zen;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct Player {
    std::string id;
    std::string token;
    std::int32_t level = 0;
    std::int32_t score = 0;
};

/// Answer times by kind of request, in milliseconds.
class Timings {
public:
    void Add(const std::string& kind, double milliseconds) {
        const std::lock_guard lock(mutex_);
        samples_[kind].push_back(milliseconds);
    }
    void Print() {
        const std::lock_guard lock(mutex_);
        std::vector<double> all;
        for (auto& [kind, samples] : samples_) {
            Line(kind, samples);
            all.insert(all.end(), samples.begin(), samples.end());
        }
        Line("all", all);
    }

private:
    static void Line(const std::string& kind, std::vector<double>& samples) {
        std::sort(samples.begin(), samples.end());
        const auto at = [&](double q) {
            return samples[std::min(samples.size() - 1, std::size_t(q * samples.size()))];
        };
        std::printf("  %-16s %5zu requests  p50 %7.1f ms  p99 %7.1f ms  max %7.1f ms\n", kind.c_str(), samples.size(),
                    at(0.50), at(0.99), samples.back());
    }
    std::mutex mutex_;
    std::map<std::string, std::vector<double>> samples_;
};

/// Waits for `task` on this worker thread (the main thread hands its end over) and times it.
template <class T>
T Await(const sdk::BackendTask<T>& task, Clock::time_point start, const std::string& kind, Timings& timings) {
    while (!task.IsCompleted()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    timings.Add(kind, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    return task.Result();  // a fault throws, with the request's one-line reason
}

template <class Start>
auto Timed(const std::string& kind, Timings& timings, Start start) {
    const Clock::time_point begun = Clock::now();
    return Await(start(), begun, kind, timings);
}

/// One player's run; an empty answer when every record read back holds what was written.
std::string Play(const sdk::BackendSettings& settings, const fs::path& folder, const Player& player, Timings& timings) {
    const std::shared_ptr<sdk::Backend> backend = sdk::Backend::Initialize(settings, folder);
    const sdk::BackendUser user = Timed("login", timings, [&] {
        return backend->LogInWithSocialAsync(player.id, player.token,
                                             std::chrono::system_clock::now() + std::chrono::hours(1));
    });
    sdk::BackendObject record = backend->CreateObject("playerdata");
    record.Set("LastUnlockedLevel", player.level - 1);
    record.Set("Coins", 20);
    record.Set("Score", 0);
    record.Set("UserBoughtBalls", std::vector<std::int32_t>{0});
    record.Set("SelectedBall", 0);
    record.Set("fbid", player.id);
    record.Set("userid", user.Pointer());
    Timed("create record", timings, [&] { return record.SaveAsync(); });
    // A win pushes the score first, then the level it unlocked.
    record.Set("Score", player.score);
    Timed("push score", timings, [&] { return record.SaveAsync(); });
    record.Set("LastUnlockedLevel", player.level);
    Timed("push level", timings, [&] { return record.SaveAsync(); });
    sdk::BackendObject score = backend->CreateObject("score");
    score.Set("board", std::string("load"));
    score.Set("score", player.score);
    score.Set("name", player.id);
    score.Set("userid", user.Pointer());
    Timed("submit score", timings, [&] { return score.SaveAsync(); });

    const auto records = Timed("read record", timings, [&] {
        return backend->Query("playerdata").WhereEqualTo("userid", user.Pointer()).FindAsync();
    });
    if (records.size() != 1) return "finds " + std::to_string(records.size()) + " records";
    if (records[0].GetInt("LastUnlockedLevel") != player.level || records[0].GetInt("Score") != player.score ||
        records[0].GetInt("Coins") != 20 || records[0].GetText("fbid") != player.id)
        return "reads back another record than it wrote";
    const auto scores = Timed("read score", timings, [&] {
        return backend->Query("score").WhereEqualTo("userid", user.Pointer()).FindAsync();
    });
    if (scores.size() != 1 || scores[0].GetLong("score") != player.score || scores[0].GetText("board") != "load")
        return "reads back another score than it wrote";
    backend->Shutdown();
    return {};
}

void WriteAccounts(const fs::path& file, const nlohmann::json& accounts) {
    // Whole or not at all: the server reads the file at every login.
    const fs::path temporary = file.string() + ".load-" + sdk::RandomHex(8);
    std::ofstream(temporary) << accounts.dump() << "\n";
    fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write);
    fs::rename(temporary, file);
}

}  // namespace

int main(int argc, char** argv) {
    const char* named = argc > 1 ? argv[1] : std::getenv("ZENTROVA_BACKEND");
    if (!named || !*named) {
        std::fprintf(stderr,
                     "usage: backend_load <connection file> [players] [players at a time]\n"
                     "no backend server: run scripts/backend.sh start and name its connection file\n");
        return std::getenv("CI") ? 1 : 77;
    }
    std::ifstream in(named);
    const nlohmann::json connection = nlohmann::json::parse(in, nullptr, false);
    if (!connection.is_object() || !connection.contains("serverUrl") || !connection.contains("accountsFile")) {
        std::fprintf(stderr, "backend_load: %s is not a connection file of scripts/backend.sh\n", named);
        return 2;
    }
    const int players = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    const int atATime = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20;
    sdk::BackendSettings settings;
    settings.serverUrl = connection["serverUrl"].get<std::string>();
    settings.applicationId = connection.value("applicationId", "");
    const fs::path accountsFile = connection["accountsFile"].get<std::string>();

    const std::string run = sdk::RandomHex(8);
    std::vector<Player> cast;
    std::ifstream accountsIn(accountsFile);
    nlohmann::json accounts = nlohmann::json::parse(accountsIn, nullptr, false);
    if (!accounts.is_object()) {
        std::fprintf(stderr, "backend_load: the accounts file %s is not a JSON object\n", accountsFile.c_str());
        return 2;
    }
    for (int n = 0; n < players; ++n) {
        cast.push_back({"load-" + run + "-" + std::to_string(n), sdk::RandomHex(32), 2 + n % 97, 100 + 7 * n});
        accounts[cast.back().id] = cast.back().token;
    }
    WriteAccounts(accountsFile, accounts);
    const fs::path folders = fs::temp_directory_path() / ("backend_load-" + run);

    Timings timings;
    std::atomic<int> next = 0, correct = 0, running = atATime;
    std::mutex faultsMutex;
    std::vector<std::string> faults;
    const Clock::time_point begun = Clock::now();
    std::vector<std::thread> workers;
    for (int w = 0; w < atATime; ++w)
        workers.emplace_back([&] {
            for (int n = next++; n < players; n = next++) {
                std::string fault;
                try {
                    fault = Play(settings, folders / cast[n].id, cast[n], timings);
                } catch (const std::exception& e) {
                    fault = e.what();
                }
                if (fault.empty()) {
                    ++correct;
                    continue;
                }
                const std::lock_guard lock(faultsMutex);
                faults.push_back(cast[n].id + ": " + fault);
            }
            --running;
        });
    // The clients hand their tasks' ends to this thread, as to the game's main loop.
    while (running > 0) {
        engine::MainThread::Drain();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    for (std::thread& worker : workers) worker.join();
    engine::MainThread::Drain();
    const double seconds = std::chrono::duration<double>(Clock::now() - begun).count();

    // Read again: a test may have changed the file meanwhile.
    std::ifstream again(accountsFile);
    accounts = nlohmann::json::parse(again, nullptr, false);
    if (accounts.is_object()) {
        for (const Player& player : cast) accounts.erase(player.id);
        WriteAccounts(accountsFile, accounts);
    }
    std::error_code ignored;
    fs::remove_all(folders, ignored);

    std::printf("backend_load: %d players, %d at a time, %.1f s, against %s\n", players, atATime, seconds,
                settings.serverUrl.c_str());
    timings.Print();
    for (const std::string& fault : faults) std::printf("  wrong: %s\n", fault.c_str());
    std::printf("backend_load: %d of %d players read back every record as written\n", correct.load(), players);
    return correct == players ? 0 : 1;
}
