#include "engine/platform/HttpClient.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <memory>

#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/sched/Scheduler.h"

namespace engine {

namespace {

HttpClient* instance = nullptr;
// Counts instances, so a delivery queued by a client that is gone is dropped (main thread).
unsigned generation = 0;
// Read by the transfer's progress callback: aborts the exchange in flight at shutdown.
std::atomic<bool> aborting{false};

size_t collect(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<std::vector<char>*>(target);
    body->insert(body->end(), data, data + size * count);
    return size * count;
}

int progress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return aborting.load() ? 1 : 0;
}

// The cookie jar holds session secrets: user-only, also after curl rewrote it.
void restrictToUser(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
}

// Releases on the main thread whatever a queued delivery still holds when it is dropped.
struct Delivery {
    HttpResponse* response;
    ~Delivery() { response->release(); }
};

}  // namespace

HttpClient* HttpClient::getInstance() {
    if (instance == nullptr) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        instance = new HttpClient(Director::getInstance()->getScheduler());
    }
    return instance;
}

void HttpClient::destroyInstance() {
    delete instance;
    instance = nullptr;
    ++generation;
}

HttpClient::HttpClient(Scheduler* scheduler) : scheduler_(scheduler) {}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        aborting = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
    aborting = false;
    for (Job& job : jobs_) {
        job.response->release();
    }
}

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
    auto* response = new HttpResponse(request);
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back({response, cookieFile_, static_cast<long>(connectTimeout_ * 1000),
                     static_cast<long>(totalTimeout_ * 1000), generation});
    if (!worker_.joinable()) {
        worker_ = std::thread(&HttpClient::work, this);
    }
    wake_.notify_one();
}

void HttpClient::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) {
                return;
            }
            job = jobs_.front();
            jobs_.pop_front();
        }
        perform(job);
        // The queued function is the delivery's only owner, so the release happens on the
        // main thread, whether the function runs or is dropped.
        std::shared_ptr<Delivery> delivery(new Delivery{job.response});
        scheduler_->performFunctionInMainThread(
            [this, delivery = std::move(delivery), sent = job.generation] {
                if (sent != generation) {
                    return;
                }
                HttpResponse* response = delivery->response;
                const HttpRequest::Callback& callback =
                    response->getHttpRequest()->getResponseCallback();
                if (callback) {
                    callback(this, response);
                }
            });
    }
}

void HttpClient::perform(const Job& job) const {
    HttpResponse* response = job.response;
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
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, job.connectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, job.totalMs);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response->data_);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    if (request->getRequestType() == HttpRequest::Type::POST) {
        const std::vector<char>& body = request->getRequestData();
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.empty() ? "" : body.data());
    }
    if (!job.cookieFile.empty()) {
        curl_easy_setopt(curl, CURLOPT_COOKIEFILE, job.cookieFile.c_str());
        curl_easy_setopt(curl, CURLOPT_COOKIEJAR, job.cookieFile.c_str());
    }
    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response->responseCode_);
    if (code != CURLE_OK) {
        response->error_ = error[0] != '\0' ? error : curl_easy_strerror(code);
    } else if (response->responseCode_ < 200 || response->responseCode_ > 299) {
        response->error_ = "HTTP status " + std::to_string(response->responseCode_);
    } else {
        response->succeed_ = true;
    }
    curl_slist_free_all(headers);
    // The jar is written here.
    curl_easy_cleanup(curl);
    if (!job.cookieFile.empty()) {
        restrictToUser(job.cookieFile);
    }
}

}  // namespace engine
