#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/web/Client.h"
#include "engine/platform/Director.h"
#include "engine/platform/HttpClient.h"
#include "support/DataFixture.h"
#include "support/LoopbackServer.h"

namespace data_test {

// A data test case with a game server on loopback: every POST is recorded and answered with the
// next scripted reply (200 "{}" when none is left).
class GameServerFixture : public DataFixture {
  protected:
    struct Reply {
        int status;
        std::string body;
    };
    struct Request {
        std::string target;  // page and query, e.g. "/offline.php?ac=exchange_code"
        std::string body;
    };

    void SetUp() override {
        DataFixture::SetUp();
        server_.server().Post(".*",
                              [this](const httplib::Request& request, httplib::Response& response) {
                                  std::lock_guard<std::mutex> lock(mutex_);
                                  Reply reply{200, "{}"};
                                  if (request.path != "/sentinel") {
                                      requests_.push_back({request.target, request.body});
                                      if (!replies_.empty()) {
                                          reply = replies_.front();
                                          replies_.pop_front();
                                      }
                                  }
                                  response.status = reply.status;
                                  response.set_content(reply.body, "application/json");
                              });
        server_.start();
        web::Client::setServerUrl(server_.url());
    }

    void TearDown() override {
        engine::HttpClient::destroyInstance();
        server_.stop();
        web::Client::setServerUrl(BRIMEL_SERVER_URL);
        DataFixture::TearDown();
    }

    void script(Reply reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        replies_.push_back(std::move(reply));
    }

    std::vector<Request> requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

    // Points the game at a loopback port where nothing listens.
    void refuseConnections() {
        web::Client::setServerUrl(engine_test::LoopbackServer::refusingUrl());
    }

    // Runs frames until every request sent so far has been answered and handled: requests run
    // one after another and are delivered in order, so a last request to the live server ends
    // after them.
    void settle() {
        bool ended = false;
        web::Client::sendAndReceive(
            server_.url() + "sentinel", engine::VariantMap{},
            [&ended](const std::string&) { ended = true; },
            [&ended](const std::string&) { ended = true; });
        for (int frame = 0; frame < 1000 && !ended; ++frame) {
            engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(ended) << "the game server's replies never arrived";
    }

  private:
    engine_test::LoopbackServer server_;
    std::mutex mutex_;
    std::deque<Reply> replies_;
    std::vector<Request> requests_;
};

}  // namespace data_test
