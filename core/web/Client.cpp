/*
 * Sends one HTTP request per client and reports its outcome through events and callbacks. The
 * static helpers create a client, open the URL, add a body if there is one, then call receive and
 * drop their own reference. From there the client keeps itself alive by a retain that onResponse
 * undoes. A successful body travels as a COMPLETE event to the listener set in receive, which
 * passes it to the callback; failures go through fail().
 */
#include "core/web/Client.h"

#include <cctype>

#include "core/EventNames.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/HttpResponse.h"

namespace web {

namespace {

std::string& serverUrl() {
    // Set from the build setting on first use, then shared by the getter and the setter.
    static std::string url = BRIMEL_SERVER_URL;
    return url;
}

// application/x-www-form-urlencoded.
void appendEncoded(std::string& out, const std::string& text) {
    static const char* const hex = "0123456789ABCDEF";
    for (const char c : text) {
        // isalnum needs a value in the unsigned char range, and a plain char may be negative. The
        // text "a b&" becomes "a+b%26": the byte 0x26 gives the digits 2 and 6.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '*' || c == '-' || c == '.' || c == '_') {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
}

}  // namespace

const std::string& Client::getServerUrl() {
    return serverUrl();
}

void Client::setServerUrl(const std::string& url) {
    serverUrl() = url;
}

std::string Client::formBody(const engine::VariantMap& values) {
    std::string body;
    for (const auto& [key, value] : values) {
        appendEncoded(body, key);
        body += '=';
        appendEncoded(body, value.asString());
        body += '&';
    }
    return body;
}

void Client::sendAndReceive(const std::string& url, const engine::VariantMap& values,
                            Callback callback, ErrorCallback onError) {
    sendAndReceive(url, formBody(values), std::move(callback), std::move(onError));
}

void Client::sendAndReceive(const std::string& url, const std::string& text, Callback callback,
                            ErrorCallback onError) {
    auto* client = new Client();
    client->open(url);
    client->send(text);
    client->receive(std::move(callback), std::move(onError));
    // Gives up the creator's reference. A request handed to the engine is still covered by the
    // retain in receive; after an early failure nothing else holds the client.
    client->release();
}

void Client::sendAndReceive(const std::string& url, Callback callback, ErrorCallback onError) {
    auto* client = new Client();
    client->open(url);
    client->receive(std::move(callback), std::move(onError));
    client->release();
}

void Client::sendAndReceive(const std::string& url) {
    auto* client = new Client();
    client->open(url);
    client->close();
    client->release();
}

void Client::sendAndReceive(const std::string& url, const engine::VariantMap& values) {
    auto* client = new Client();
    client->open(url);
    client->send(values);
    client->close();
    client->release();
}

Client::Client() : request_(new engine::HttpRequest()), dispatcher_(new engine::EventDispatcher()) {
    engine::HttpClient::getInstance()->enableCookies(nullptr);
    dispatcher_->setEnabled(true);
}

Client::~Client() {
    close();
    dispatcher_->release();
}

void Client::open(const std::string& url) {
    if (request_) {
        request_->setUrl(url);
    }
}

void Client::send(const std::string& text) {
    if (request_) {
        request_->setRequestType(engine::HttpRequest::Type::POST);
        request_->setRequestData(text.data(), text.size());
    }
}

void Client::send(const engine::VariantMap& values) {
    send(formBody(values));
}

void Client::receive(Callback callback, ErrorCallback onError) {
    callback_ = std::move(callback);
    onError_ = std::move(onError);
    // Callbacks and listener are set before the checks below, so an early fail() already reaches
    // onError_. Call receive once per client, as each call adds another listener.
    addListener(COMPLETE, [this](const std::string& body) { onComplete(body); });
    if (getServerUrl().empty()) {
        fail("no game server configured (BRIMEL_SERVER_URL is empty)");
        return;
    }
    if (!request_) {
        fail("the request was closed before it was sent");
        return;
    }
    // Held until the exchange has ended; the caller keeps no pointer.
    retain();
    // The lambda holds a bare this, kept valid by the retain above until onResponse releases it.
    request_->setResponseCallback(
        [this](engine::HttpClient*, engine::HttpResponse* response) { onResponse(response); });
    engine::HttpClient::getInstance()->send(request_);
}

void Client::onComplete(const std::string& body) {
    if (callback_) {
        callback_(body);
    }
}

void Client::close() {
    if (request_) {
        request_->release();
        // Null marks the request as closed: open and send then do nothing, and a second close,
        // such as the destructor's, has no effect.
        request_ = nullptr;
    }
}

void Client::onResponse(engine::HttpResponse* response) {
    if (response == nullptr) {
        fail("no response");
    } else {
        int status = static_cast<int>(response->getResponseCode());
        // 0: the exchange failed before any response arrived.
        if (status != 0) {
            custom::send(dispatcher_, STATUS, status);
        }
        if (response->isSucceed()) {
            const std::vector<char>& data = response->getResponseData();
            // Built from the byte range, so a zero byte does not cut the body short.
            std::string body(data.begin(), data.end());
            custom::send(dispatcher_, COMPLETE, body);
            close();
        } else {
            fail(response->getErrorBuffer());
        }
    }
    // Balances the retain in receive and may destroy this object, so no member may be used after
    // it.
    release();
}

void Client::fail(std::string error) {
    custom::send(dispatcher_, ERR, error);
    if (onError_) {
        onError_(error);
    }
}

}  // namespace web
