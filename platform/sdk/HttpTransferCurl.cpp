/*
 * Carries out one HTTP request with a libcurl easy handle and blocks until it ends. Each call
 * makes its own handle and header list, so workers can send at the same time; only the global
 * start-up is shared. The body gathers in the response while the transfer runs, and is kept only
 * if the transfer completes.
 */
#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/sdk/HttpTransfer.h"

namespace zen::sdk {

namespace {

// libcurl calls this for each piece of the body as it arrives. Returning any number other than the
// bytes received would make it abort the transfer.
std::size_t Collect(char* bytes, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(bytes, size * count);
    return size * count;
}

}  // namespace

HttpResponse TransferHttp(const HttpRequest& request) {
    // Once per process, before any worker makes a handle.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpResponse response;
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        response.problem = "libcurl could not start a request";
        return response;
    }
    // libcurl does not copy this list, so it has to live until the transfer is over.
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        [&] {
            curl_slist* out = nullptr;
            for (const auto& [name, value] : request.headers)
                out = curl_slist_append(out, (name + ": " + value).c_str());
            return out;
        }(),
        curl_slist_free_all);
    // libcurl reads a time-out of 0 as none at all.
    const long timeout = std::max(1L, static_cast<long>(request.timeout.count()));

    curl_easy_setopt(curl.get(), CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, request.plainHttp ? "http,https" : "https");
    curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    if (!request.body.empty()) {
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, request.body.c_str());
        // The explicit size lets a body hold zero bytes; without it libcurl would measure the text
        // with strlen. The body itself is not copied, so the request must outlive the transfer.
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);  // no SIGALRM for time-outs: we are on a worker
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &response.body);
    if (const CURLcode result = curl_easy_perform(curl.get()); result != CURLE_OK) {
        response.outcome =
            result == CURLE_OPERATION_TIMEDOUT ? HttpResponse::Outcome::timedOut : HttpResponse::Outcome::failed;
        response.problem = curl_easy_strerror(result);
        // Drops whatever part of the body arrived before the failure.
        response.body.clear();
        return response;
    }
    // A status such as 404 or 500 also ends here: libcurl reports it as a completed transfer.
    response.outcome = HttpResponse::Outcome::answered;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &response.status);
    return response;
}

}  // namespace zen::sdk
