/*
 * Sends one SOAP body by POST through libcurl's blocking easy interface and gathers the answer in
 * an HttpReply. PostSoap hands libcurl a Receiver on its own stack and the caller's cancel flag;
 * Receive and CheckCancel use them while the transfer runs, and either can stop it. Afterwards a
 * failure becomes an error text and the body is emptied. An HTTP error status is no failure here,
 * so the caller has to look at status as well.
 */
#include "xfcc/http_post.h"

#include <curl/curl.h>

#include <mutex>

namespace qor::xfcc {

namespace {

// body points into the reply that PostSoap is filling, and limit counts bytes. overflowed tells a
// reply cut off for its size from other write errors, which libcurl reports with the same code.
struct Receiver {
    std::string* body;
    std::size_t limit;
    bool overflowed = false;
};

std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto& receiver = *static_cast<Receiver*>(user);
    const std::size_t bytes = size * count;
    // Tested before appending, so the body never grows past the limit; a reply of exactly limit
    // bytes is still taken.
    if (receiver.body->size() + bytes > receiver.limit) {
        receiver.overflowed = true;
        return 0;  // makes libcurl stop with a write error
    }
    receiver.body->append(data, bytes);
    return bytes;
}

int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel->load() ? 1 : 0;  // non-zero makes libcurl stop
}

void StartCurl() {
    static std::once_flag once;
    // call_once also holds back other threads until the global set-up has finished.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// "15 s", "0.3 s".
std::string DurationText(long milliseconds) {
    std::string text = std::to_string(milliseconds / 1000);
    if (const long rest = milliseconds % 1000; rest != 0) {
        // Adding 1000 keeps leading zeros: for 2050 ms the rest 50 gives "1050", then "050", then
        // "05", and the text is "2.05 s".
        std::string fraction = std::to_string(1000 + rest).substr(1);
        while (fraction.back() == '0')
            fraction.pop_back();
        text += "." + fraction;
    }
    return text + " s";
}

std::string TransferError(CURLcode code, std::string_view url, const TransportOptions& options,
                          const char* detail) {
    std::string text;
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            text = "the server did not answer in time (" + DurationText(options.connectTimeoutMs) +
                   " to connect, " + DurationText(options.totalTimeoutMs) + " in all)";
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
            text = "the server's name could not be found";
            break;
        case CURLE_COULDNT_CONNECT:
            text = "the server could not be reached";
            break;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
            text = "the secure connection failed";
            break;
        case CURLE_ABORTED_BY_CALLBACK:
            // Returned bare, without detail or address, so it equals the text of a cancel noticed
            // before the transfer.
            return kCancelledError;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            text = "the address is not an http or https address";
            break;
        default:
            text = "the exchange with the server failed";
    }
    text += " (";
    // The error buffer is more exact than the code's general text, but libcurl may leave it empty.
    text += detail != nullptr && *detail != '\0' ? detail : curl_easy_strerror(code);
    text += ") at ";
    text += url;
    return text;
}

}  // namespace

HttpReply PostSoap(std::string_view url, std::string_view soapAction, std::string_view body,
                   const TransportOptions& options) {
    StartCurl();
    HttpReply reply;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        reply.error = "the network library could not be started";
        return reply;
    }
    const std::string address(url);
    const std::string action = "SOAPAction: " + std::string(soapAction);
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: text/xml; charset=utf-8");
    headers = curl_slist_append(headers, action.c_str());
    Receiver receiver{&reply.body, options.maxReplyBytes};
    char detail[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl does not copy these bytes, so body must stay alive until the transfer is over. The
    // size is given because a string_view need not end in a null.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &receiver);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "QOR Chess");
    if (!options.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options.caFile.c_str());
    if (options.cancel != nullptr) {
        // A cancel set beforehand ends here, before any connection is made.
        if (options.cancel->load()) {
            curl_slist_free_all(headers);
            curl_easy_cleanup(curl);
            reply.error = kCancelledError;
            return reply;
        }
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckCancel);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA,
                         const_cast<std::atomic<bool>*>(options.cancel));
        // libcurl calls the progress function only while NOPROGRESS is off.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    // Redirects are not followed (the request carries the password); where the server
    // points is told instead.
    if (char* location = nullptr;
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
        location != nullptr)
        reply.redirect = location;
    // Only after the queries above: the redirect text belongs to the handle and must be copied
    // first.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    // Tested before code, because an overflow also comes back as a libcurl error and would get the
    // general text. The shift turns bytes into megabytes: 32u << 20 is told as 32.
    if (receiver.overflowed) {
        reply.error = "the server's reply is larger than " +
                      std::to_string(options.maxReplyBytes >> 20) + " MB and was not read";
        reply.body.clear();
    } else if (code != CURLE_OK) {
        reply.error = TransferError(code, url, options, detail);
        reply.body.clear();
    }
    return reply;
}

}  // namespace qor::xfcc
