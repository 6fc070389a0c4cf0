#include "platform/sdk/HttpClient.h"

#include <algorithm>

#include "platform/sdk/HttpTransfer.h"

namespace zen::sdk {

namespace {

bool HasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

}  // namespace

HttpResponse SendHttpRequest(const HttpRequest& request) {
    for (const auto& [name, value] : request.headers) {
        // Values come from settings and from server answers (a session token): a line break in
        // one would add headers of the server's choosing, and the browser throws on it.
        if (name.empty() || HasControlCharacter(name) || HasControlCharacter(value))
            return HttpResponse::Failed("a header has no name or holds a control character; the request is not sent");
    }
    return TransferHttp(request);
}

}  // namespace zen::sdk
