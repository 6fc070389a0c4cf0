/*
 * Makes one synchronous HTTP request per fetch and turns the response into a ConfigAnswer: the
 * body for a 2xx status, otherwise a short problem text for the log.
 */
#include "services/HttpConfigSource.h"

#include <cmath>

#include "platform/sdk/HttpClient.h"

namespace zen {

// Rounds to whole milliseconds: 2.5 s becomes 2500, and 0.0004 s becomes 0.
HttpConfigSource::HttpConfigSource(std::string url, double timeoutSeconds)
    : url_(std::move(url)), timeout_(std::lround(timeoutSeconds * 1000.0)) {}

ConfigAnswer HttpConfigSource::Fetch() const {
    sdk::HttpRequest request;
    request.url = url_;
    request.timeout = timeout_;
    request.plainHttp = true;
    sdk::HttpResponse response = sdk::SendHttpRequest(request);
    if (response.outcome != sdk::HttpResponse::Outcome::answered) return {false, {}, std::move(response.problem)};
    if (response.status < 200 || response.status > 299)
        return {false, {}, "HTTP status " + std::to_string(response.status)};
    return {true, std::move(response.body), {}};
}

}  // namespace zen
