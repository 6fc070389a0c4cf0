#include "services/HttpConfigSource.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace zen {

namespace {

std::size_t Collect(char* bytes, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(bytes, size * count);
    return size * count;
}

}  // namespace

HttpConfigSource::HttpConfigSource(std::string url, double timeoutSeconds)
    // libcurl reads a time-out of 0 as none at all.
    : url_(std::move(url)), timeoutMilliseconds_(std::max(1L, std::lround(timeoutSeconds * 1000.0))) {
    // Once per process, before any worker makes a handle.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

ConfigAnswer HttpConfigSource::Fetch() const {
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return {false, {}, "libcurl could not start a request"};
    std::string body;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);  // no SIGALRM for time-outs: we are on a worker
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, timeoutMilliseconds_);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
    if (const CURLcode result = curl_easy_perform(curl.get()); result != CURLE_OK)
        return {false, {}, curl_easy_strerror(result)};
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) return {false, {}, "HTTP status " + std::to_string(status)};
    return {true, std::move(body), {}};
}

}  // namespace zen
