#pragma once

#include <httplib.h>

#include <string>
#include <thread>

// The resolver headers under httplib define STATUS as a macro.
#undef STATUS

namespace engine_test {

// A real HTTP server on a free loopback port, listening on its own thread. Handlers are added
// to server() before start(); stop() (also on destruction) ends the listener.
class LoopbackServer {
  public:
    LoopbackServer() = default;
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    ~LoopbackServer();

    httplib::Server& server() { return server_; }
    // Returns once the server accepts connections.
    void start();
    void stop();
    // "http://127.0.0.1:<port>/".
    const std::string& url() const { return url_; }

    // The URL of a loopback port where nothing listens: bound once to learn a free number, then
    // closed.
    static std::string refusingUrl();

  private:
    httplib::Server server_;
    std::thread listener_;
    std::string url_;
};

}  // namespace engine_test
