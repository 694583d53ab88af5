// One HTTP or HTTPS POST through libcurl, with time limits and a cap on the reply's size.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace qor::xfcc {

struct TransportOptions {
    long connectTimeoutMs = 15000;
    long totalTimeoutMs = 60000;
    std::size_t maxReplyBytes = 32u << 20;
    // A certificate file to trust besides the system's (a test server's own); empty for none.
    std::string caFile;
    // Set from another thread to give up the exchange (the window's Cancel); checked about
    // every second while waiting. The error then says it was cancelled.
    const std::atomic<bool>* cancel = nullptr;
};

// The error of an exchange given up through TransportOptions::cancel.
inline constexpr const char* kCancelledError = "cancelled; the server's answer was not awaited";

struct HttpReply {
    long status = 0;  // the HTTP status, 0 when no answer came
    std::string body;
    std::string redirect;  // where a redirecting server points to, if it does
    std::string error;     // in words; empty when the exchange completed (whatever the status)
};

HttpReply PostSoap(std::string_view url, std::string_view soapAction, std::string_view body,
                   const TransportOptions& options);

}  // namespace qor::xfcc
