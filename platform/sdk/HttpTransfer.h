#pragma once
// What each build implements behind SendHttpRequest: HttpTransferCurl.cpp on the desktop,
// HttpTransferFetch.cpp on the web (platform/CMakeLists.txt picks one). The request's headers
// are checked already.
#include "platform/sdk/HttpClient.h"

namespace zen::sdk {

[[nodiscard]] HttpResponse TransferHttp(const HttpRequest& request);

}  // namespace zen::sdk
