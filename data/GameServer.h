#pragma once

#include <functional>
#include <string>

#include "engine/base/Variant.h"

namespace data {

// The game server's actions: a POST of the values as a form to the server's base address (a
// build setting) followed by the action's page and query, e.g. "offline.php?ac=exchange_code".
class GameServer {
  public:
    using Reply = std::function<void(const std::string& body)>;
    using Failure = std::function<void()>;

    // `onReply` gets the body of a 2xx reply on the main thread; on any other outcome only
    // `onFailure` runs, when given. Handlers look their singleton up when they run, so a reply
    // never reaches a destroyed one.
    static void post(const std::string& action, const engine::VariantMap& values, Reply onReply,
                     Failure onFailure = nullptr);
};

}  // namespace data
