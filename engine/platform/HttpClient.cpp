/*
 * Carries each request to a worker thread, runs it there as a blocking libcurl transfer, and
 * brings the outcome back for the callback. send() wraps the request in a response and copies the
 * settings, perform() fills that response, and the worker's deliver() passes it on to the
 * callback. The response keeps its request alive all the way. Shutdown raises a shared atomic flag
 * that the transfer's progress callback polls.
 */
#include "engine/platform/HttpClient.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <memory>

#include "engine/platform/BackgroundWorker.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

HttpClient* instance = nullptr;
// Read by the transfer's progress callback: aborts the exchange in flight at shutdown.
std::atomic<bool> aborting{false};

// libcurl calls this once per piece of the body, so pieces of 1000 and 500 bytes leave 1500 in the
// vector. Returning any other count than was offered would make libcurl abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<std::vector<char>*>(target);
    body->insert(body->end(), data, data + size * count);
    return size * count;
}

// A non-zero result makes curl_easy_perform() stop with an error.
int progress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return aborting.load() ? 1 : 0;
}

// The cookie jar holds session secrets: user-only, also after curl rewrote it.
void restrictToUser(const std::string& path) {
    // Without O_TRUNC the cookies already in the file survive. The mode given to open() applies
    // only to a file it creates, so fchmod() handles one that exists.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
}

}  // namespace

// Takes no lock, so the first call must not race with another. libcurl's global setup is done
// before the worker that uses it exists.
HttpClient* HttpClient::getInstance() {
    if (instance == nullptr) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        instance = new HttpClient();
    }
    return instance;
}

void HttpClient::destroyInstance() {
    delete instance;
    instance = nullptr;
}

HttpClient::HttpClient() : worker_(new BackgroundWorker(Director::getInstance()->getScheduler())) {}

HttpClient::~HttpClient() {
    // The flag must be up before the worker is torn down, or shutdown could wait out the
    // transfer's timeout. It is lowered again so that a later instance can transfer.
    aborting = true;
    worker_.reset();
    aborting = false;
}

// Affects requests sent from now on; those already queued carry their own copy of the file name.
void HttpClient::enableCookies(const char* cookieFile) {
    cookieFile_ = cookieFile != nullptr && cookieFile[0] != '\0'
                      ? cookieFile
                      : FileUtils::getInstance()->getWritablePath() + "cookies.txt";
    restrictToUser(cookieFile_);
}

void HttpClient::send(HttpRequest* request) {
    if (request == nullptr) {
        return;
    }
    // Owned by the task and then by its result, so it is released on the main thread.
    std::shared_ptr<HttpResponse> response(new HttpResponse(request),
                                           [](HttpResponse* done) { done->release(); });
    // Copied on the calling thread, so later setter calls do not touch a queued request. Seconds
    // become milliseconds: 10.0 gives 10000.
    Settings settings{cookieFile_, static_cast<long>(connectTimeout_ * 1000),
                      static_cast<long>(totalTimeout_ * 1000)};
    BackgroundWorker* worker = worker_.get();
    worker->post([this, worker, response, settings]() mutable {
        perform(response.get(), settings);
        // The lambda is mutable so that the response can be moved out of it, leaving the worker's
        // closure without a reference.
        worker->deliver([this, response = std::move(response)] {
            const HttpRequest::Callback& callback =
                response->getHttpRequest()->getResponseCallback();
            if (callback) {
                callback(this, response.get());
            }
        });
    });
}

void HttpClient::perform(HttpResponse* response, const Settings& settings) {
    const HttpRequest* request = response->getHttpRequest();
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        response->error_ = "cannot start a transfer";
        return;
    }
    char error[CURL_ERROR_SIZE] = "";
    curl_slist* headers = nullptr;
    for (const std::string& header : request->getHeaders()) {
        headers = curl_slist_append(headers, header.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_URL, request->getUrl().c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    // Keeps libcurl from using signals for timeouts, which is unsuitable off the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, settings.connectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, settings.totalMs);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response->data_);
    // libcurl calls the progress function only when this is 0.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    if (request->getRequestType() == HttpRequest::Type::POST) {
        const std::vector<char>& body = request->getRequestData();
        // The explicit size lets the body contain zero bytes. libcurl does not copy the body, so
        // the request must outlive the transfer. An empty vector may have a null data(), which
        // would make libcurl ask a read callback for the body, hence "".
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.empty() ? "" : body.data());
    }
    if (!settings.cookieFile.empty()) {
        // COOKIEFILE loads stored cookies and switches cookie handling on; COOKIEJAR names where
        // they are saved.
        curl_easy_setopt(curl, CURLOPT_COOKIEFILE, settings.cookieFile.c_str());
        curl_easy_setopt(curl, CURLOPT_COOKIEJAR, settings.cookieFile.c_str());
    }
    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response->responseCode_);
    if (code != CURLE_OK) {
        // Some failures leave the buffer empty, so the generic text stands in. Status 204
        // succeeds; 404 fails but keeps its body, and so does 301, as redirects are not followed.
        response->error_ = error[0] != '\0' ? error : curl_easy_strerror(code);
    } else if (response->responseCode_ < 200 || response->responseCode_ > 299) {
        response->error_ = "HTTP status " + std::to_string(response->responseCode_);
    } else {
        response->succeed_ = true;
    }
    curl_slist_free_all(headers);
    // The jar is written here.
    curl_easy_cleanup(curl);
    if (!settings.cookieFile.empty()) {
        restrictToUser(settings.cookieFile);
    }
}

}  // namespace engine
