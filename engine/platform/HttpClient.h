#pragma once

#include <memory>
#include <string>

#include "engine/platform/HttpRequest.h"
#include "engine/platform/HttpResponse.h"

namespace engine {

class BackgroundWorker;

// HTTP on libcurl. Requests run one after another on a worker thread; each callback runs on
// the main thread through the director's scheduler, in a later frame. Every request ends in
// its callback: a response, or a failure (refused, timed out, non-2xx status).
class HttpClient {
  public:
    static HttpClient* getInstance();
    // Aborts the exchange in flight and drops what has not been delivered; the director does
    // this before its scheduler goes.
    static void destroyInstance();

    // Cookies received are kept in this file and sent back on later requests; null or empty
    // picks "cookies.txt" in the writable directory. The file is readable by the user only.
    void enableCookies(const char* cookieFile);
    const std::string& getCookieFilename() const { return cookieFile_; }

    void setTimeoutForConnect(float seconds) { connectTimeout_ = seconds; }
    float getTimeoutForConnect() const { return connectTimeout_; }
    // The whole exchange, connecting included.
    void setTimeoutForRead(float seconds) { totalTimeout_ = seconds; }
    float getTimeoutForRead() const { return totalTimeout_; }

    void send(HttpRequest* request);

  private:
    struct Settings {
        std::string cookieFile;
        long connectMs;
        long totalMs;
    };

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Worker thread: fills the response.
    static void perform(HttpResponse* response, const Settings& settings);

    std::string cookieFile_;
    float connectTimeout_ = 10.0f;
    float totalTimeout_ = 30.0f;
    std::unique_ptr<BackgroundWorker> worker_;
};

}  // namespace engine
