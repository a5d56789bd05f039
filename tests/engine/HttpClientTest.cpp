/*
 * Runs HttpClient against a small HTTP server in the same process and checks what reaches the
 * caller. SetUp() starts the server on its own thread, with a route for each behaviour the tests
 * need: echo, failure, delay, binary data and cookies. post() sends a request and steps frames
 * until the response callback has run, because replies are delivered on the main thread during a
 * frame. The client is always shut down before the server it talks to.
 */
#include "engine/platform/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/platform/FileUtils.h"
#include "support/Harness.h"
#include "support/ScratchDir.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

// A real server on loopback and the client under test, with results pumped through frames.
class Http : public engine_test::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The client keeps its cookie file in the writable path, so this has to be the scratch
        // directory and not the user's own.
        engine::FileUtils::getInstance()->setWritablePath(dir);
        // Returns the body and the X-Test header joined by a bar, so one reply shows that both
        // arrived.
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body + "|" + req.get_header_value("X-Test"), "text/plain");
        });
        server.Post("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        server.Post("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Must stay well above the 0.3 second read timeout that one test sets, and above the
            // 100 ms another waits before shutting down.
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            res.set_content("late", "text/plain");
        });
        server.Post("/zero", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string("a\0b", 3), "application/octet-stream");
        });
        server.Post("/login", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "session=abc123; Path=/");
            res.set_content("in", "text/plain");
        });
        server.Post("/whoami", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Cookie"), "text/plain");
        });
        // Binding is separate from listening so that the port is known before the thread starts;
        // the system picks a free one, which lets test runs overlap.
        port = server.bind_to_any_port("127.0.0.1");
        listener = std::thread([this] { server.listen_after_bind(); });
        // The thread needs a moment to start. Until the server runs, a short test could reach
        // stop() too early.
        while (!server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void TearDown() override {
        HttpClient::destroyInstance();
        // stop() makes the listening call return; without it join() would wait forever.
        server.stop();
        listener.join();
        HeadlessTest::TearDown();
    }

    struct Result {
        bool called = false;
        bool onMainThread = false;
        bool succeed = false;
        // -1 shows that no callback ran; 0 is what the client reports when no HTTP status arrived.
        long code = -1;
        std::string body;
        std::string error;
    };

    // Sends a POST and runs frames until its callback has run (at most a few seconds).
    Result post(const std::string& path, const std::string& body,
                const std::vector<std::string>& headers = {}) {
        auto* request = new HttpRequest();
        // rfind() with position 0 tests for a prefix: a path that begins with "http" is taken as a
        // whole address, and anything else is put behind the test server's.
        request->setUrl(path.rfind("http", 0) == 0 ? path : base() + path);
        request->setRequestType(HttpRequest::Type::POST);
        request->setRequestData(body.data(), body.size());
        request->setHeaders(headers);
        Result result;
        const std::thread::id mainThread = std::this_thread::get_id();
        request->setResponseCallback([&](HttpClient*, HttpResponse* response) {
            // Checked before the flag is set, so a second delivery of the same request fails here.
            EXPECT_FALSE(result.called) << "called twice";
            result.called = true;
            result.onMainThread = std::this_thread::get_id() == mainThread;
            result.succeed = response->isSucceed();
            result.code = response->getResponseCode();
            // Copied by its range and not as a C string, so zero bytes in the reply are kept.
            result.body.assign(response->getResponseData().begin(),
                               response->getResponseData().end());
            result.error = response->getErrorBuffer();
        });
        HttpClient::getInstance()->send(request);
        // Gives up the reference that came with new. The request is not touched again here, and
        // the client has to hold it while it is in flight.
        request->release();
        // No frame has run yet, so a callback by now would mean that send() called it directly.
        EXPECT_FALSE(result.called) << "delivered inside send";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!result.called && std::chrono::steady_clock::now() < deadline) {
            stepFrames(1);
            // The short sleep leaves the server and the transfer time to work between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Two more frames give a mistaken second delivery the chance to show up.
        stepFrames(2);
        EXPECT_TRUE(result.called);
        EXPECT_TRUE(result.onMainThread);
        return result;
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port); }

    engine_test::ScratchDir scratch;
    const std::string dir = scratch.path();
    httplib::Server server;
    int port = 0;
    std::thread listener;
};

TEST_F(Http, PostsTheBodyAndHeadersAndDeliversTheReply) {
    // The escapes and the trailing "&" must come back unchanged: the body is sent as it is,
    // without being encoded again.
    Result r = post("/echo", "exchange_code=AB%26C&", {"X-Test: yes"});
    EXPECT_TRUE(r.succeed);
    EXPECT_EQ(r.code, 200);
    EXPECT_EQ(r.body, "exchange_code=AB%26C&|yes");
    EXPECT_EQ(r.error, "");
}

TEST_F(Http, BodyWithAZeroByteArrivesWhole) {
    Result r = post("/zero", "");
    EXPECT_TRUE(r.succeed);
    EXPECT_EQ(r.body, std::string("a\0b", 3));
}

TEST_F(Http, FailuresAreDeliveredOnceWithTheirReason) {
    // A 500 counts as a failure, yet its status and body are still handed over, unlike the two
    // cases below, where no reply arrives.
    const Result error = post("/fail", "x");
    EXPECT_FALSE(error.succeed);
    EXPECT_EQ(error.code, 500);
    EXPECT_EQ(error.body, "broken");
    EXPECT_EQ(error.error, "HTTP status 500");

    HttpClient::getInstance()->setTimeoutForRead(0.3f);
    const auto start = std::chrono::steady_clock::now();
    const Result late = post("/slow", "x");
    // 900 ms is below the route's one second sleep, so this holds only if the client gave up by
    // itself.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_FALSE(late.succeed);
    EXPECT_EQ(late.code, 0);
    EXPECT_NE(late.error.find("timed out"), std::string::npos) << late.error;

    // A port nobody listens on.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at zero, so bind() takes a free one and getsockname() reads back which.
    // Nothing ever listens on it and the socket is closed, so a connection there is refused.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    const Result refused =
        post("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x", "x");
    EXPECT_FALSE(refused.succeed);
    EXPECT_EQ(refused.code, 0);
    EXPECT_FALSE(refused.error.empty());
}

TEST_F(Http, CookiesAreKeptInAUserOnlyFileAcrossRequests) {
    // With a null name the client picks the file itself: cookies.txt in the writable path.
    HttpClient::getInstance()->enableCookies(nullptr);
    const std::string jar = HttpClient::getInstance()->getCookieFilename();
    EXPECT_EQ(jar, dir + "/cookies.txt");
    EXPECT_TRUE(post("/login", "").succeed);
    // Only the name and value go back to the server; the Path attribute from /login is not part of
    // the Cookie header.
    EXPECT_EQ(post("/whoami", "").body, "session=abc123");
    struct stat info;
    ASSERT_EQ(::stat(jar.c_str(), &info), 0);
    // The mask leaves the permission bits: read and write for the owner, nothing for group and
    // others.
    EXPECT_EQ(info.st_mode & 0777, 0600);
}

TEST_F(Http, ShutdownDropsWhatIsStillInFlight) {
    bool called = false;
    auto* request = new HttpRequest();
    request->setUrl(base() + "/slow");
    request->setRequestType(HttpRequest::Type::POST);
    request->setResponseCallback([&](HttpClient*, HttpResponse*) { called = true; });
    HttpClient::getInstance()->send(request);
    request->release();
    // Gives the request time to reach the server, so that the shutdown meets a transfer under way
    // and not one still waiting to start.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = std::chrono::steady_clock::now();
    HttpClient::destroyInstance();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    // The callback could only run in a frame, so a few are stepped before checking that it did
    // not.
    stepFrames(3);
    EXPECT_FALSE(called);
}

}  // namespace
