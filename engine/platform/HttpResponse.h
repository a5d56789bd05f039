#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/HttpRequest.h"

namespace engine {

// The outcome of one request. Succeeded means the exchange completed with a 2xx status; a
// failure carries the error text, and the status and body when a response arrived.
class HttpResponse : public Ref {
  public:
    explicit HttpResponse(HttpRequest* request) : request_(request) { request_->retain(); }
    ~HttpResponse() override { request_->release(); }

    HttpRequest* getHttpRequest() const { return request_; }
    bool isSucceed() const { return succeed_; }
    // 0 when no response arrived.
    long getResponseCode() const { return responseCode_; }
    // All bytes of the body, zero bytes included.
    const std::vector<char>& getResponseData() const { return data_; }
    const std::string& getErrorBuffer() const { return error_; }

  private:
    friend class HttpClient;

    HttpRequest* request_;
    bool succeed_ = false;
    long responseCode_ = 0;
    std::vector<char> data_;
    std::string error_;
};

}  // namespace engine
