#pragma once
// One HTTP request and its answer, the same on every build: libcurl on the desktop, the browser's
// fetch on the web (HttpTransfer.h). A request blocks its caller until the answer, the time-out or
// a failure, so it is made on a worker thread; on the web, a call from the browser's main thread
// fails at once instead of freezing the page.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace zen::sdk {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  ///< name, value
    std::string body;                                          ///< sent when not empty
    std::chrono::milliseconds timeout{10000};                  ///< for the whole exchange; at least 1 ms
    bool plainHttp = false;                                    ///< http:// besides https://
};

struct HttpResponse {
    enum class Outcome { answered, timedOut, failed };
    Outcome outcome = Outcome::failed;
    long status = 0;      ///< answered: the HTTP status, whatever it is
    std::string body;     ///< answered: the body
    std::string problem;  ///< not answered: one line on why, never the address (it may hold a secret)

    [[nodiscard]] static HttpResponse Failed(std::string why) { return {Outcome::failed, 0, {}, std::move(why)}; }
};

/// Sends `request` and waits for its end. A header name or value with a line break or another
/// control character is not sent (it would split the header): the request fails.
[[nodiscard]] HttpResponse SendHttpRequest(const HttpRequest& request);

}  // namespace zen::sdk
