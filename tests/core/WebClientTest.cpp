/*
 * Sends real HTTP requests from the web client to a server on loopback and checks the form
 * encoding, the order of events, failures and cookies. The server's handlers store or echo what
 * they received, and the client's results arrive while the test steps frames, so a test waits with
 * waitFor() before it reads them. The server URL is a static setting shared by all clients: SetUp
 * points it at the test server, some tests change it, and TearDown puts the built-in value back.
 */
#include "core/web/Client.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "support/Harness.h"
#include "support/LoopbackServer.h"

namespace {

using engine::Variant;
using engine::VariantMap;

// Each pair ends with "&", the last one included, and b given before a still comes out after it. A
// space becomes "+", so a real plus sign must be written %2B to stay distinct. Without escaping,
// "x&y=z" would read as two fields. The Chinese character is escaped as its three UTF-8 bytes.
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
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/brimel-webclient-XXXXXX";
        dir_ = mkdtemp(pattern);
        engine::FileUtils::getInstance()->setWritablePath(dir_);
        server_.server().Post("/echo",
                              [this](const httplib::Request& request, httplib::Response& reply) {
                                  // Keeps the raw body and one decoded field, so a test can check
                                  // the exact bytes as well as what a server makes of them.
                                  received_ = request.body;
                                  receivedCode_ = request.get_param_value("code");
                                  reply.set_content("got " + request.body, "text/plain");
                              });
        server_.server().Post("/zero", [](const httplib::Request&, httplib::Response& reply) {
            // The length is given because the text contains a zero byte: built from the literal
            // alone, the string would end after the colon. The ten bytes include that zero.
            reply.set_content(std::string("{\"a\":\0\"b\"}", 10), "application/json");
        });
        server_.server().Post("/fail", [](const httplib::Request&, httplib::Response& reply) {
            // The body looks like a normal answer on purpose, so just the status marks the request
            // as failed.
            reply.status = 503;
            reply.set_content("{\"code\":0}", "application/json");
        });
        server_.server().Post("/login", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_header("Set-Cookie", "session=s1; Path=/");
            reply.set_content("in", "text/plain");
        });
        server_.server().Post(
            "/whoami", [](const httplib::Request& request, httplib::Response& reply) {
                // Sends back the Cookie header, which shows the test what the client sent.
                reply.set_content(request.get_header_value("Cookie"), "text/plain");
            });
        server_.start();
        web::Client::setServerUrl(server_.url());
    }

    // The HTTP client goes before the server it talks to. The directory is removed last, so files
    // written during the teardown go with it.
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        server_.stop();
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
        // The caller owns the returned client until receive() releases it. The listeners hold a
        // reference to outcome, which must therefore outlive the request.
        auto* client = new web::Client();
        client->addListener(web::Client::STATUS, [&outcome](int status) {
            outcome.log.push_back("status " + std::to_string(status));
        });
        client->addListener(web::Client::ERR, [&outcome](const std::string& error) {
            outcome.log.push_back("event error");
            // Only checked for being there and not logged, so the expected logs do not depend on
            // its wording.
            EXPECT_FALSE(error.empty());
        });
        client->open(url(page));
        return client;
    }

    // Both callbacks set ended, so waitFor() returns on a failure as well and the log shows which
    // way it went.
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
        // Gives up the caller's reference while the request may still be running; the callbacks
        // must arrive all the same. The pointer must not be used after this call.
        client->release();
    }

    // Runs frames until `ended` is set, for a few seconds at most.
    void waitFor(const bool& ended) {
        // Takes ended by reference, because a callback changes it during the loop. 600 turns of 5
        // ms allow about three seconds plus the time of the frames.
        for (int frame = 0; frame < 600 && !ended; ++frame) {
            stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A failed ASSERT leaves just this helper, so the calling test carries on with its own
        // checks.
        ASSERT_TRUE(ended) << "no callback";
    }

    std::string url(const std::string& page) const { return web::Client::getServerUrl() + page; }

    engine_test::LoopbackServer server_;
    std::string dir_;
    std::string received_;
    std::string receivedCode_;
};

TEST_F(WebClient, PostsTheExactFormBodyAndReportsStatusFirst) {
    Outcome outcome;
    web::Client* client = loggedClient("echo", outcome);
    client->send(VariantMap{{"code", Variant("a&b=c d")}, {"exchange_code", Variant("XY9")}});
    receive(client, outcome);
    // No frame has run since receive(), so nothing may have been delivered yet, however fast the
    // server is.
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
    // No error callback is passed, so a failed request would show up as waitFor() running out of
    // time.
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
    // Listens on the central dispatcher for the same event name. Errors of a client must reach
    // that client's own listeners and not this one.
    custom::listen(web::Client::ERR, [&](const std::string&) { centralHeard = true; });

    Outcome refused;
    // Must come before loggedClient(), which builds the address from the current server URL.
    web::Client::setServerUrl(engine_test::LoopbackServer::refusingUrl());
    web::Client* unreachable = loggedClient("echo", refused);
    unreachable->send(VariantMap{{"a", Variant("1")}});
    receive(unreachable, refused);
    waitFor(refused.ended);
    // No response arrived, so there is no status.
    EXPECT_EQ(refused.log, (std::vector<std::string>{"event error", "error callback"}));

    web::Client::setServerUrl(server_.url());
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
    // Checked before any frame has run, so the error callback must be called inside
    // sendAndReceive() itself.
    EXPECT_EQ(error, "no game server configured (BRIMEL_SERVER_URL is empty)");
    // A few frames give a wrongly started request the chance to answer.
    stepFrames(3);
    EXPECT_FALSE(answered);
}

TEST_F(WebClient, KeepsCookiesBetweenRequests) {
    std::string reply;
    const auto post = [&](const std::string& page) {
        bool ended = false;
        // A string is sent as a finished form body, unlike a map, which is encoded first.
        web::Client::sendAndReceive(url(page), std::string("x=1&"), [&](const std::string& body) {
            reply = body;
            ended = true;
        });
        waitFor(ended);
    };
    post("login");
    post("whoami");
    // Just the name and value come back; the Path attribute is for the client and is not sent.
    EXPECT_EQ(reply, "session=s1");
}

}  // namespace
