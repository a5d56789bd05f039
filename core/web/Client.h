#pragma once

#include <functional>
#include <string>

#include "core/Event.h"
#include "core/EventNames.h"
#include "engine/base/Ref.h"
#include "engine/base/Variant.h"

namespace engine {
class EventDispatcher;
class HttpRequest;
class HttpResponse;
}  // namespace engine

namespace web {

// One request to the game server: posts a form body to a URL through the engine's HTTP client
// and hands the response body, as text, to the caller's callback on the main thread.
//
// Every exchange ends in exactly one of the two callbacks: the response callback when a 2xx
// response arrived, the error callback (when given) otherwise. Its events go to a private
// dispatcher: STATUS (the status) for every response, before COMPLETE (the body) or ERR (the
// error text).
class Client : public engine::Ref {
  public:
    static constexpr custom::EventName<int> STATUS = WEB_CLIENT_STATUS;
    static constexpr custom::EventName<std::string> COMPLETE = WEB_CLIENT_COMPLETE;
    static constexpr custom::EventName<std::string> ERR = WEB_CLIENT_ERROR;
    static constexpr custom::EventName<> CLOSE = NODEJS_CLIENT_CLOSE;

    using Callback = std::function<void(const std::string& body)>;
    using ErrorCallback = std::function<void(const std::string& error)>;

    // The game server's base address, from the build setting; empty means there is no server,
    // and then every request fails at once. Tests point it at their own server.
    static const std::string& getServerUrl();
    static void setServerUrl(const std::string& url);

    // Creates a client, posts the values and keeps it alive until the exchange has ended.
    static void sendAndReceive(const std::string& url, const engine::VariantMap& values,
                               Callback callback, ErrorCallback onError = nullptr);
    static void sendAndReceive(const std::string& url, const std::string& text, Callback callback,
                               ErrorCallback onError = nullptr);
    // No body; the request type is the engine's default.
    static void sendAndReceive(const std::string& url, Callback callback,
                               ErrorCallback onError = nullptr);
    // Build the request and close it without sending.
    static void sendAndReceive(const std::string& url);
    static void sendAndReceive(const std::string& url, const engine::VariantMap& values);

    // key=value& for every entry in map order, the last "&" included, keys and values
    // percent-encoded as an HTML form.
    static std::string formBody(const engine::VariantMap& values);

    // Uses the engine client's default cookie file.
    Client();
    ~Client() override;

    void open(const std::string& url);
    // A POST of the text's bytes.
    void send(const std::string& text);
    void send(const engine::VariantMap& values);
    // Hands the request to the engine. With no server configured the error callback and ERR run
    // before this returns.
    void receive(Callback callback, ErrorCallback onError = nullptr);
    void onComplete(const std::string& body);
    // Drops the request.
    void close();

    // A typed listener on the client's own dispatcher.
    template <class P, class F>
    engine::EventListenerCustom* addListener(const custom::EventName<P>& name, F listener) {
        return custom::listen(dispatcher_, name, std::move(listener));
    }

  private:
    void onResponse(engine::HttpResponse* response);
    void fail(std::string error);

    engine::HttpRequest* request_;
    engine::EventDispatcher* dispatcher_;
    Callback callback_;
    ErrorCallback onError_;
};

}  // namespace web
