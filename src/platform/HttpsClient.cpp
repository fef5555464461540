// SPDX-License-Identifier: MIT
#include "platform/HttpsClient.h"

#include <curl/curl.h>
#include <mutex>

namespace Lumo {

namespace {

/// The longest a request waits for the server without looking at its Stop (a wake-up ends it sooner).
constexpr int kWaitStepMs = 1000;

// Holds the reply body as it arrives; mTooLarge lets Send tell a transfer cut off by the size
// bound from one that failed on the network.
struct Sink {
    std::string mBody;
    bool mTooLarge = false;
};

// libcurl's write callback: returning 0 instead of the byte count makes libcurl abort the transfer
// with an error, so with 1,048,000 bytes kept, a further chunk of 1,000 (total over 1,048,576)
// ends it.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t bytes = size * count;
    if (sink->mBody.size() + bytes > HttpsClient::kMaxReplyBytes) {
        sink->mTooLarge = true;
        return 0;
    }
    sink->mBody.append(data, bytes);
    return bytes;
}

/// The host part of url after its scheme (up to the port or the path), lower case.
std::string HostOf(const std::string& url, size_t schemeLength) {
    std::string rest = url.substr(schemeLength);
    rest = rest.substr(0, rest.find('/'));
    // A bracketed IPv6 host keeps its brackets and is not lowered; without a ']' find gives npos,
    // npos + 1 wraps to 0, and the host comes back empty.
    if (!rest.empty() && rest[0] == '[')
        return rest.substr(0, rest.find(']') + 1);
    rest = rest.substr(0, rest.find(':'));
    for (char& c : rest)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return rest;
}

} // namespace

bool HttpsClient::IsAllowedURL(const std::string& url) {
    if (url.size() > kMaxURLLength)
        return false;
    // Any byte outside '!'..'~' (space, control characters, bytes above 127) refuses the whole
    // URL.
    for (const char c : url)
        if (c <= ' ' || c > '~')
            return false;
    const std::string https = "https://";
    const std::string http = "http://";
    // rfind(prefix, 0) == 0 is a starts-with test; the scheme must be lower case.
    if (url.rfind(https, 0) == 0)
        return !HostOf(url, https.size()).empty();
    if (url.rfind(http, 0) != 0)
        return false;
    const std::string host = HostOf(url, http.size());
    return host == "localhost" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

void HttpsClient::Stop::Request() {
    std::lock_guard lock(mMutex);
    mRequested = true;
    // Done under the mutex, so Send cannot clear mWaiting and free the transfer set between the
    // check and the wake-up, which ends its curl_multi_poll at once.
    if (mWaiting != nullptr)
        curl_multi_wakeup(static_cast<CURLM*>(mWaiting));
}

bool HttpsClient::Stop::IsRequested() {
    std::lock_guard lock(mMutex);
    return mRequested;
}

HttpsClient::Reply HttpsClient::Get(const std::string& url, Stop* stop) { return Send(url, nullptr, stop); }

HttpsClient::Reply HttpsClient::PostJson(const std::string& url, const std::string& body, Stop* stop) {
    return Send(url, &body, stop);
}

HttpsClient::Reply HttpsClient::Send(const std::string& url, const std::string* body, Stop* stop) {
    Reply reply;
    if (!IsAllowedURL(url)) {
        reply.mError = "not an address the game sends scores to";
        return reply;
    }
    static std::once_flag initialized;
    // curl_global_init runs once, even when the first requests start on several threads together.
    std::call_once(initialized, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        reply.mError = "out of memory";
        return reply;
    }
    Sink sink;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Only http and https, no redirects followed, and no signals used for time-outs, which matters
    // when requests run on worker threads.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    if (body != nullptr) {
        // The JSON header is sent only with a body; the list is made either way and freed at the
        // end.
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body->size()));
    }
    // A transfer set of one, so that a Stop can wake the wait for the server at once.
    CURLcode result = CURLE_FAILED_INIT;
    bool stopped = false;
    CURLM* multi = curl_multi_init();
    if (multi != nullptr && curl_multi_add_handle(multi, curl) == CURLM_OK) {
        // A Stop requested before this request began is seen here, so the loop never runs;
        // registering the set lets a later Request wake it.
        if (stop != nullptr) {
            std::lock_guard lock(stop->mMutex);
            stopped = stop->mRequested;
            stop->mWaiting = multi;
        }
        int running = 1;
        // curl_multi_perform drives the transfer; the poll waits at most kWaitStepMs, or less when
        // the socket is ready or a Stop wakes it.
        while (!stopped && curl_multi_perform(multi, &running) == CURLM_OK && running > 0) {
            curl_multi_poll(multi, nullptr, 0, kWaitStepMs, nullptr);
            stopped = stop != nullptr && stop->IsRequested();
        }
        int left = 0;
        // result stays CURLE_FAILED_INIT when no DONE message came, as after a stop.
        while (CURLMsg* message = curl_multi_info_read(multi, &left))
            if (message->msg == CURLMSG_DONE && message->easy_handle == curl)
                result = message->data.result;
        // Cleared before the set is freed below, so a Request arriving later finds nullptr.
        if (stop != nullptr) {
            std::lock_guard lock(stop->mMutex);
            stop->mWaiting = nullptr;
        }
        curl_multi_remove_handle(multi, curl);
    }
    if (multi != nullptr)
        curl_multi_cleanup(multi);
    // A stop wins over whatever the transfer reached.
    if (stopped) {
        reply.mError = kStoppedError;
    } else if (result == CURLE_OK) {
        reply.mReached = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.mStatus);
        reply.mBody = std::move(sink.mBody);
    } else {
        // A reply refused by Collect shows as a write error, so the size reason replaces libcurl's
        // message.
        reply.mError = sink.mTooLarge ? "the answer is too large" : curl_easy_strerror(result);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return reply;
}

} // namespace Lumo
