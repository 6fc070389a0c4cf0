// The browser's fetch through emscripten's libfetch. Every fetch starts and ends on the browser's
// main thread while the calling worker waits:
// - a synchronous fetch on the worker itself would need no main thread, but emscripten sets no
//   time-out on a synchronous request, so a silent server would hold the worker for good;
// - an asynchronous one on the worker ends in the worker's event loop, which never runs while
//   the worker waits in C++;
// - libfetch's fetch ids are not thread-safe, and closing a fetch in flight frees what its
//   callbacks still write to, so a fetch is only closed once it ended.
// The worker keeps its own deadline; the browser's, a second later, only ends a request the worker
// has given up on, and one it gave up on before it started is never sent. The main thread gets to
// the start and the end once a frame, when the game loop yields to the browser.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>
#include <emscripten/threading.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/sdk/HttpTransfer.h"
#include "platform/sdk/WebAddress.h"

namespace zen::sdk {

namespace {

constexpr std::chrono::milliseconds kBrowserGrace{1000};

// One request between the waiting worker and the main thread; each holds a reference.
struct Exchange {
    HttpRequest request;
    std::vector<const char*> headers;  // name, value, ..., nullptr, into `request`
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool abandoned = false;  // the worker gave up before the main thread got to start it
    HttpResponse response;
};
using ExchangeRef = std::shared_ptr<Exchange>;

void End(ExchangeRef* exchange, HttpResponse response) {
    {
        std::lock_guard lock((*exchange)->mutex);
        (*exchange)->response = std::move(response);
        (*exchange)->done = true;
    }
    (*exchange)->ended.notify_all();
    delete exchange;
}

// Main thread: the fetch ended, with an answer of any status or with none.
void Finished(emscripten_fetch_t* fetch) {
    HttpResponse response;
    if (fetch->status != 0) {
        response.outcome = HttpResponse::Outcome::answered;
        response.status = fetch->status;
        response.body.assign(fetch->data ? fetch->data : "", static_cast<std::size_t>(fetch->numBytes));
    } else {
        // The browser says no more than this, on purpose.
        response.problem =
            "no answer: the server is unreachable, or the browser refused the request (cross-origin rules)";
    }
    End(static_cast<ExchangeRef*>(fetch->userData), std::move(response));
    emscripten_fetch_close(fetch);
}

// Main thread.
void Start(void* argument) {
    auto* exchange = static_cast<ExchangeRef*>(argument);
    // A request its caller already counts as failed is not sent late: a late POST would still
    // create what the caller may send again.
    bool abandoned = false;
    {
        std::lock_guard lock((*exchange)->mutex);
        abandoned = (*exchange)->abandoned;
    }
    if (abandoned) {
        delete exchange;
        return;
    }
    const HttpRequest& request = (*exchange)->request;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "%s", request.method.c_str());
    // REPLACE: straight to the network, never through libfetch's IndexedDB cache.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.requestHeaders = (*exchange)->headers.data();
    if (!request.body.empty()) {
        attr.requestData = request.body.data();
        attr.requestDataSize = request.body.size();
    }
    attr.timeoutMSecs = static_cast<unsigned long>((request.timeout + kBrowserGrace).count());
    attr.userData = exchange;
    attr.onsuccess = Finished;
    attr.onerror = Finished;
    if (!emscripten_fetch(&attr, request.url.c_str()))
        End(exchange, HttpResponse::Failed("the browser could not start a request"));
}

// Why the address may not be fetched; empty when it may.
std::string Refusal(const HttpRequest& request) {
    const std::optional<WebAddress> address = WebAddress::Parse(request.url);
    if (!address) return "the address is not a web address";
    if (address->scheme == "https" || (request.plainHttp && address->scheme == "http")) return {};
    return "the scheme " + address->scheme + " is not allowed for this request";
}

}  // namespace

HttpResponse TransferHttp(const HttpRequest& request) {
    if (emscripten_is_main_browser_thread())
        return HttpResponse::Failed("a request on the browser's main thread would freeze the page");
    if (std::string refusal = Refusal(request); !refusal.empty()) return HttpResponse::Failed(std::move(refusal));

    auto exchange = std::make_shared<Exchange>();
    exchange->request = request;
    exchange->request.timeout = std::max(exchange->request.timeout, std::chrono::milliseconds(1));
    for (const auto& [name, value] : exchange->request.headers) {
        exchange->headers.push_back(name.c_str());
        exchange->headers.push_back(value.c_str());
    }
    exchange->headers.push_back(nullptr);

    emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, Start, new ExchangeRef(exchange));
    std::unique_lock lock(exchange->mutex);
    // Said as libcurl says it, so that both builds log a time-out alike.
    if (!exchange->ended.wait_for(lock, exchange->request.timeout, [&] { return exchange->done; })) {
        exchange->abandoned = true;
        return {HttpResponse::Outcome::timedOut, 0, {}, "Timeout was reached"};
    }
    return exchange->response;
}

}  // namespace zen::sdk
