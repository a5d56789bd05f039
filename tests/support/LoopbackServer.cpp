/*
 * Runs an HTTP server on a background thread for tests, on a port the system picks, and can also
 * name a port that refuses connections.
 */
#include "support/LoopbackServer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace engine_test {

namespace {

std::string loopbackUrl(int port) {
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

}  // namespace

LoopbackServer::~LoopbackServer() {
    stop();
}

void LoopbackServer::start() {
    // Binding here, before the thread starts, makes the port known to the caller.
    const int port = server_.bind_to_any_port("127.0.0.1");
    listener_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    url_ = loopbackUrl(port);
}

void LoopbackServer::stop() {
    // Does nothing if the server never started or has already been stopped.
    if (listener_.joinable()) {
        server_.stop();
        listener_.join();
    }
}

std::string LoopbackServer::refusingUrl() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0, which asks the system for a free one; getsockname() then reads which it
    // chose.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return loopbackUrl(ntohs(address.sin_port));
}

}  // namespace engine_test
