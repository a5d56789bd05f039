#include "data/GameServer.h"

#include "core/web/Client.h"
#include "engine/base/Log.h"

namespace data {

void GameServer::post(const std::string& action, const engine::VariantMap& values, Reply onReply,
                      Failure onFailure) {
    // The error text names the transport's trouble only; the posted values (which may hold the
    // login) are never logged.
    web::Client::sendAndReceive(web::Client::getServerUrl() + action, values, std::move(onReply),
                                [action, onFailure](const std::string& error) {
                                    engine::log("%s: request failed: %s", action.c_str(),
                                                error.c_str());
                                    if (onFailure) {
                                        onFailure();
                                    }
                                });
}

}  // namespace data
