// A game-server reply, handed to one of the game's reply handlers (picked by the first byte)
// on a save brought up to date from the packaged tables.
#include <functional>
#include <string>

#include "FuzzSupport.h"
#include "core/DBConnector.h"
#include "core/Table.h"
#include "data/Chariot.h"
#include "data/Exchange.h"
#include "data/Game.h"
#include "data/General.h"
#include "data/Level.h"
#include "data/Lottery.h"
#include "data/Mail.h"
#include "data/Mission.h"
#include "data/Skillenhance.h"
#include "data/User.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"

namespace {

using Handler = std::function<void(const std::string& body)>;

// Wraps a member function as a Handler; T is deduced from the pointer's class. The singleton is
// looked up at the call, not here, so building the table at start-up creates no data object. The
// handler's bool result is dropped.
template <class T>
Handler of(bool (T::*handle)(const std::string&)) {
    return [handle](const std::string& body) { (T::getInstance()->*handle)(body); };
}

// The order is part of the input format: adding, removing or moving an entry changes which handler
// a stored input reaches.
const Handler kHandlers[] = {
    of(&data::Chariot::updateUserChariotListCallback),
    of(&data::Chariot::setChariotDevelopCallback),
    of(&data::Chariot::setChariotUpgradeCallback),
    of(&data::Exchange::updateUserExchangeCallback),
    of(&data::Game::BuyTiliCallback),
    of(&data::Game::BuyYuanbaoCallback),
    of(&data::Game::deductUserGoodsCallback),
    of(&data::Game::updateUserAllGoodsCallback),
    of(&data::General::updateUserGeneralListCallback),
    of(&data::General::setGeneralUpgradeCallback),
    of(&data::General::updateUserGeneralFragmentCallback),
    of(&data::General::composeUserGeneralFragmentCallback),
    of(&data::General::saleUserGeneralFragmentCallback),
    of(&data::General::saleGeneralCallback),
    of(&data::General::deleteAGeneralCallback),
    of(&data::General::setUserGeneralFragmentCallback),
    of(&data::Level::startBattleCallback),
    of(&data::Level::endBattleCallback),
    of(&data::Level::getWebLevelInfoCallback),
    of(&data::Lottery::updateLotteryResultsCallback),
    of(&data::Mail::updateUserMailCallback),
    of(&data::Mission::addGoldCallback),
    of(&data::Mission::addYuanBaoCallback),
    of(&data::Skillenhance::updateAllSkillEnhanceCallback),
    of(&data::Skillenhance::setUpgradeSkillEnhanceCallback),
    of(&data::Skillenhance::updateUpgradeConditionsCallback),
    of(&data::User::createAccountCallback),
    of(&data::User::loginCallback),
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once, on the first input. The scene comes first because it sets up the scratch
    // directory as the writable path; the resource root must then be known before the tables are
    // upgraded from it. Later inputs meet the data that earlier replies left behind.
    static const bool ready = [] {
        fuzz::scene();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(BRIMEL_RES_DIR);
        Table::getInstance()->upgradeAll(DBConnector::getInstance()->open());
        return true;
    }();
    (void)ready;
    // Without a first byte there is nothing to pick a handler with. A single byte is enough: the
    // handler then gets an empty body.
    if (size == 0) {
        return 0;
    }
    // The remainder keeps any byte inside the table: with 28 entries, byte 30 picks entry 2, the
    // chariot upgrade.
    const Handler& handle = kHandlers[data[0] % (sizeof kHandlers / sizeof kHandlers[0])];
    handle(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    // Events of the handlers hand objects to the pool.
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
