/*
 * Serves canned HTTP replies on a loopback port from a background thread, one connection at a
 * time. The test adds replies and reads the last request while the thread answers, so both sides
 * reach the reply list and the request text under one mutex.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace zen::test {

LoopbackHttpServer::LoopbackHttpServer(Reply reply) : replies_{std::move(reply)} {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::runtime_error("socket() failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // any free port
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on loopback");
    // With port 0 the system picks the port at bind, and getsockname reads it back for url(). The
    // socket already listens before the thread starts, so an early client waits in the backlog.
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

// Joining comes first: after it no other thread touches the held connections or the listener.
LoopbackHttpServer::~LoopbackHttpServer() {
    stop_ = true;
    thread_.join();
    for (const int connection : held_) ::close(connection);
    ::close(listener_);
}

std::string LoopbackHttpServer::url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/remote_config"; }

std::string LoopbackHttpServer::lastRequest() const {
    std::lock_guard lock(mutex_);
    return last_;
}

void LoopbackHttpServer::Then(Reply reply) {
    std::lock_guard lock(mutex_);
    replies_.push_back(std::move(reply));
}

void LoopbackHttpServer::Serve() {
    while (!stop_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 20 ms timeout lets an idle loop notice the stop flag.
        if (::poll(&waiting, 1, 20) <= 0) continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) Answer(connection);
    }
}

void LoopbackHttpServer::Answer(int connection) {
    std::string request;
    char buffer[4096];
    // Reads up to the blank line that ends the headers; a request body is not waited for.
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = ::read(connection, buffer, sizeof buffer);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    Reply reply;
    {
        std::lock_guard lock(mutex_);
        last_ = request.substr(0, request.find("\r\n\r\n"));
        // The last reply repeats once the list runs out: with two replies, requests 0, 1, 2 and 3
        // get replies 0, 1, 1 and 1.
        reply = replies_[std::min<std::size_t>(std::size_t(requests_++), replies_.size() - 1)];
    }
    // A hanging reply sends nothing and keeps the connection open until the destructor, so the
    // client sees silence and not a closed socket.
    if (reply.hang) {
        held_.push_back(connection);
        return;
    }
    const std::string answer =
        "HTTP/1.1 " + std::to_string(reply.status) +
        " Canned\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(reply.body.size()) +
        "\r\nConnection: close\r\n\r\n" + reply.body;
    // A write may take only part of the answer, so the loop goes on from what was sent.
    for (std::size_t sent = 0; sent < answer.size();) {
        const ssize_t put = ::write(connection, answer.data() + sent, answer.size() - sent);
        if (put <= 0) break;
        sent += static_cast<std::size_t>(put);
    }
    ::close(connection);
}

}  // namespace zen::test
