#pragma once
// A tiny HTTP server on 127.0.0.1 for the tests of real network calls: it answers every request
// with one canned reply, or accepts and never answers (a server that hangs). With replies added
// by Then, it answers the n-th request with the n-th reply, and the rest with the last.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zen::test {

class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        bool hang = false;  ///< read the request and keep the connection open, silent
    };

    explicit LoopbackHttpServer(Reply reply);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    /// The address of its one resource.
    [[nodiscard]] std::string url() const;
    /// The reply to the request after those the replies so far answer.
    void Then(Reply reply);
    /// Requests read so far.
    [[nodiscard]] int requests() const { return requests_.load(); }
    /// The request line and the headers of the last request read.
    [[nodiscard]] std::string lastRequest() const;

private:
    void Serve();
    void Answer(int connection);

    std::vector<Reply> replies_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::string last_;
    std::vector<int> held_;  // connections of a hanging server, closed at the end
    std::thread thread_;
};

}  // namespace zen::test
