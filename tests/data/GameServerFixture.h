#pragma once

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

// The resolver headers under httplib define STATUS as a macro.
#undef STATUS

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
        server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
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
        const int port = server_.bind_to_any_port("127.0.0.1");
        listener_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        liveUrl_ = "http://127.0.0.1:" + std::to_string(port) + "/";
        web::Client::setServerUrl(liveUrl_);
    }

    void TearDown() override {
        engine::HttpClient::destroyInstance();
        server_.stop();
        listener_.join();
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
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        close(fd);
        web::Client::setServerUrl("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) +
                                  "/");
    }

    // Runs frames until every request sent so far has been answered and handled: requests run
    // one after another and are delivered in order, so a last request to the live server ends
    // after them.
    void settle() {
        bool ended = false;
        web::Client::sendAndReceive(
            liveUrl_ + "sentinel", engine::VariantMap{},
            [&ended](const std::string&) { ended = true; },
            [&ended](const std::string&) { ended = true; });
        for (int frame = 0; frame < 1000 && !ended; ++frame) {
            engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(ended) << "the game server's replies never arrived";
    }

  private:
    httplib::Server server_;
    std::thread listener_;
    std::string liveUrl_;
    std::mutex mutex_;
    std::deque<Reply> replies_;
    std::vector<Request> requests_;
};

}  // namespace data_test
