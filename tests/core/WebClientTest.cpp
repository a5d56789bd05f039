#include "core/web/Client.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "support/Harness.h"

// The resolver headers under httplib define STATUS as a macro.
#undef STATUS

namespace {

using engine::Variant;
using engine::VariantMap;

// A loopback port that refuses connections: bound once to learn a free number, then closed.
int refusingPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

TEST(WebClientForm, EncodesKeysAndValuesAsAnHtmlForm) {
    const std::pair<VariantMap, std::string> cases[] = {
        {{}, ""},
        {{{"exchange_code", Variant("AB12cd")}}, "exchange_code=AB12cd&"},
        {{{"b", Variant(2)}, {"a", Variant("1.5")}}, "a=1.5&b=2&"},
        {{{"code", Variant("x&y=z")}}, "code=x%26y%3Dz&"},
        {{{"a b", Variant("c+d e")}}, "a+b=c%2Bd+e&"},
        {{{"k", Variant("-_.*~%/")}}, "k=-_.*%7E%25%2F&"},
        {{{"name", Variant("赵")}}, "name=%E8%B5%B5&"},
    };
    for (const auto& [values, body] : cases) {
        EXPECT_EQ(web::Client::formBody(values), body);
    }
}

// A real server on loopback; the client's results are pumped through frames.
class WebClient : public engine_test::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        char pattern[] = "/tmp/brimel-webclient-XXXXXX";
        dir_ = mkdtemp(pattern);
        engine::FileUtils::getInstance()->setWritablePath(dir_);
        server_.Post("/echo", [this](const httplib::Request& request, httplib::Response& reply) {
            received_ = request.body;
            receivedCode_ = request.get_param_value("code");
            reply.set_content("got " + request.body, "text/plain");
        });
        server_.Post("/zero", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content(std::string("{\"a\":\0\"b\"}", 10), "application/json");
        });
        server_.Post("/fail", [](const httplib::Request&, httplib::Response& reply) {
            reply.status = 503;
            reply.set_content("{\"code\":0}", "application/json");
        });
        server_.Post("/login", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_header("Set-Cookie", "session=s1; Path=/");
            reply.set_content("in", "text/plain");
        });
        server_.Post("/whoami", [](const httplib::Request& request, httplib::Response& reply) {
            reply.set_content(request.get_header_value("Cookie"), "text/plain");
        });
        const int port = server_.bind_to_any_port("127.0.0.1");
        listener_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        serverUrl_ = "http://127.0.0.1:" + std::to_string(port) + "/";
        web::Client::setServerUrl(serverUrl_);
    }

    void TearDown() override {
        engine::HttpClient::destroyInstance();
        server_.stop();
        listener_.join();
        web::Client::setServerUrl(BRIMEL_SERVER_URL);
        HeadlessTest::TearDown();
        std::filesystem::remove_all(dir_);
    }

    struct Outcome {
        std::vector<std::string> log;  // callbacks and events in the order they came
        bool ended = false;
    };

    // A client whose events, response and error are all logged.
    web::Client* loggedClient(const std::string& page, Outcome& outcome) {
        auto* client = new web::Client();
        client->addListener(web::Client::STATUS, [&outcome](engine::EventCustom* event) {
            outcome.log.push_back("status " +
                                  std::to_string(*static_cast<int*>(event->getUserData())));
        });
        client->addListener(web::Client::ERR, [&outcome](engine::EventCustom* event) {
            outcome.log.push_back("event error");
            EXPECT_FALSE(static_cast<std::string*>(event->getUserData())->empty());
        });
        client->open(url(page));
        return client;
    }

    void receive(web::Client* client, Outcome& outcome) {
        client->receive(
            [&outcome](const std::string& body) {
                outcome.log.push_back("body " + body);
                outcome.ended = true;
            },
            [&outcome](const std::string&) {
                outcome.log.push_back("error callback");
                outcome.ended = true;
            });
        client->release();
    }

    // Runs frames until `ended` is set, for a few seconds at most.
    void waitFor(const bool& ended) {
        for (int frame = 0; frame < 600 && !ended; ++frame) {
            stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(ended) << "no callback";
    }

    std::string url(const std::string& page) const { return web::Client::getServerUrl() + page; }

    httplib::Server server_;
    std::thread listener_;
    std::string dir_;
    std::string serverUrl_;
    std::string received_;
    std::string receivedCode_;
};

TEST_F(WebClient, PostsTheExactFormBodyAndReportsStatusFirst) {
    Outcome outcome;
    web::Client* client = loggedClient("echo", outcome);
    client->send(VariantMap{{"code", Variant("a&b=c d")}, {"exchange_code", Variant("XY9")}});
    receive(client, outcome);
    EXPECT_TRUE(outcome.log.empty()) << "delivered inside receive";
    waitFor(outcome.ended);

    EXPECT_EQ(received_, "code=a%26b%3Dc+d&exchange_code=XY9&");
    // The server reads the typed text back as one value: no field was added.
    EXPECT_EQ(receivedCode_, "a&b=c d");
    EXPECT_EQ(outcome.log, (std::vector<std::string>{
                               "status 200", "body got code=a%26b%3Dc+d&exchange_code=XY9&"}));
}

TEST_F(WebClient, SendAndReceiveDeliversBodiesWithZeroBytesWhole) {
    std::string body;
    bool ended = false;
    web::Client::sendAndReceive(url("zero"), VariantMap{{"exchange_code", Variant("1")}},
                                [&](const std::string& reply) {
                                    body = reply;
                                    ended = true;
                                });
    waitFor(ended);
    EXPECT_EQ(body, std::string("{\"a\":\0\"b\"}", 10));
}

TEST_F(WebClient, FailuresReachTheErrorPathOnly) {
    bool centralHeard = false;
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        web::Client::ERR, [&](engine::EventCustom*) { centralHeard = true; });

    Outcome refused;
    web::Client::setServerUrl("http://127.0.0.1:" + std::to_string(refusingPort()) + "/");
    web::Client* unreachable = loggedClient("echo", refused);
    unreachable->send(VariantMap{{"a", Variant("1")}});
    receive(unreachable, refused);
    waitFor(refused.ended);
    // No response arrived, so there is no status.
    EXPECT_EQ(refused.log, (std::vector<std::string>{"event error", "error callback"}));

    web::Client::setServerUrl(serverUrl_);
    Outcome rejected;
    web::Client* client = loggedClient("fail", rejected);
    client->send(VariantMap{{"a", Variant("1")}});
    receive(client, rejected);
    waitFor(rejected.ended);
    // A 503 with a body is still a failure: the body never reaches the response callback.
    EXPECT_EQ(rejected.log,
              (std::vector<std::string>{"status 503", "event error", "error callback"}));
    EXPECT_FALSE(centralHeard);
}

TEST_F(WebClient, WithoutAServerEveryRequestFailsAtOnce) {
    web::Client::setServerUrl("");
    std::string error;
    bool answered = false;
    web::Client::sendAndReceive(
        "offline.php?ac=exchange_code", VariantMap{{"exchange_code", Variant("X")}},
        [&](const std::string&) { answered = true; },
        [&](const std::string& text) { error = text; });
    EXPECT_EQ(error, "no game server configured (BRIMEL_SERVER_URL is empty)");
    stepFrames(3);
    EXPECT_FALSE(answered);
}

TEST_F(WebClient, KeepsCookiesBetweenRequests) {
    std::string reply;
    const auto post = [&](const std::string& page) {
        bool ended = false;
        web::Client::sendAndReceive(url(page), std::string("x=1&"), [&](const std::string& body) {
            reply = body;
            ended = true;
        });
        waitFor(ended);
    };
    post("login");
    post("whoami");
    EXPECT_EQ(reply, "session=s1");
}

}  // namespace
