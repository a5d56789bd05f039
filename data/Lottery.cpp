/*
 * Runs lottery draws that give whole generals or fragments. beginLottery goes either to
 * guideLottery, a fixed list without a price, or to paidLottery, which charges yuanbao and has
 * draw, pick and the grant methods turn each roll into a stored gain. Results gather in a local
 * list and join results_ only once the transaction has succeeded, followed by the event. The
 * counters live in the player's row; lotteryNum_ is a working copy that getLotteryNum must refresh
 * before a paid run.
 */
#include "data/Lottery.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "data/Fragment.h"
#include "data/GameServer.h"
#include "data/General.h"
#include "data/ServerReply.h"
#include "data/Shared.h"
#include "data/User.h"
#include "sdk/MobClickCpp.h"

namespace data {

const std::array<int, 13> Lottery::LotteryPurple = {3,  11, 20, 24, 29, 39, 49,
                                                    54, 62, 72, 80, 85, 94};

namespace {

// What a draw of 0 to 99 gives: bands up to `top`, a whole general (fragments 0) or that many
// fragments of a general of the quality.
struct Band {
    int top;
    int quality;
    int fragments;
};

// The tops must rise and end at 99, because draw takes the first band that reaches the roll and
// does not check for a miss. A roll of 50 passes 24 and 42 and stops at 57: a whole general of
// quality 1. Only a roll of 99 gives six fragments of quality 5.
const Band kBands[] = {{24, 1, 2}, {42, 2, 3}, {57, 1, 0}, {70, 3, 4}, {80, 2, 0},
                       {88, 4, 5}, {93, 3, 0}, {98, 5, 2}, {99, 5, 6}};
// Both markers lie above 99, so no roll can be mistaken for them.
const int kPurpleBand = 200;
const int kOrangeBand = 300;

const int kGuideSingleGid = 7;
const int kGuideTenGids[10] = {11, 3, 9, 7, 6, 5, 4, 1, 22, 31};

}  // namespace

Lottery::Lottery() {
    custom::Random::seedFromClock();
    db_ = DBConnector::getInstance()->open("", false, false);
    // The counters live in the player's row, which the player record creates.
    User::getInstance();
}

void Lottery::beginLottery(int count, bool newhand, int /*flag*/) {
    if (newhand) {
        guideLottery(count);
    } else {
        paidLottery(count);
    }
}

void Lottery::guideLottery(int count) {
    General* generals = General::getInstance();
    std::vector<std::pair<int, bool>> draws;
    if (count == 1) {
        draws.emplace_back(kGuideSingleGid, true);
    } else {
        for (int gid : kGuideTenGids) {
            // The is_new mark is fixed by the list here, not taken from what the player owns.
            draws.emplace_back(gid, gid == 1 || gid == 6);
        }
    }
    engine::VariantVector results;
    const bool granted = db_->transaction([&] {
        for (const auto& [gid, isNew] : draws) {
            if (generals->UserGeneralPlus(gid) == 0) {
                return false;
            }
            results.push_back(engine::VariantMap{{"is_new", isNew}, {"gid", gid}, {"num", 1}});
        }
        return true;
    });
    if (!granted) {
        return;
    }
    results_.insert(results_.end(), results.begin(), results.end());
    announce(count == 1 ? GET_LOTTERY_RESULTS : GET_SHICI_LOTTERY_RESULTS);
}

void Lottery::paidLottery(int count) {
    // Any count but 1 and 10 has no price and ends the call without an event.
    const int price = count == 1 ? SINGLE_PRICE : count == 10 ? TEN_PRICE : 0;
    if (price == 0 || User::getInstance()->getYuanbao() < price) {
        return;
    }
    Pools pools;
    for (int quality = 1; quality <= 5; ++quality) {
        pools[quality - 1] = General::getInstance()->getAllGeneralGidByQuality(quality);
    }
    if (std::all_of(pools.begin(), pools.end(), [](const auto& pool) { return pool.empty(); })) {
        return;
    }

    // Paid, counted and granted as one unit: a draw whose grant cannot be stored takes nothing
    // and lists nothing.
    const long phase = custom::Random::below(10);
    engine::VariantVector results;
    const bool drawn = User::getInstance()->payYuanbao(price, [&] {
        bool guarantee = false;
        if (count == 10) {
            TenLotteryNumPlus();
            guarantee = orangeGuarantee();
        }
        getLotteryNum();
        for (int i = 0; i < count; ++i) {
            const long g = custom::Random::next();
            // The counter moves before it is compared, so a stored 2 makes this draw number 3,
            // which is in LotteryPurple.
            if (LotteryNumPlus(1) == 0) {
                return false;
            }
            const bool purple = std::find(LotteryPurple.begin(), LotteryPurple.end(),
                                          lotteryNum_) != LotteryPurple.end();
            int band = purple ? kPurpleBand : static_cast<int>(g % 100);
            // phase is a random index from 0 to 9, so the guaranteed general can land anywhere in
            // the ten; it replaces even a quality 4 hit.
            if (guarantee && i == phase) {
                band = kOrangeBand;
            }
            if (!draw(band, pools, results)) {
                return false;
            }
        }
        return true;
    });
    if (!drawn) {
        // The working counter follows the stored one again.
        getLotteryNum();
        return;
    }
    results_.insert(results_.end(), results.begin(), results.end());
    for (const engine::Variant& result : results) {
        const engine::VariantMap& fields = result.asVariantMap();
        if (fields.count("gid") != 0) {
            umeng::MobClickCpp::eventWithAttributesString(
                "lottery_general_num", gradeAttributes(1, fields.at("gid").asInt()).c_str(), 0);
        }
    }
    announce(count == 1 ? GET_LOTTERY_RESULTS : GET_SHICI_LOTTERY_RESULTS);
}

// Runs for ten-draws only: a single draw neither uses nor moves the quality-5 guarantee.
bool Lottery::orangeGuarantee() {
    // Ten-draws are counted in groups of twenty, and a set flag means the guarantee is spent. Say
    // the flag is set at ten-draw 41: 41 % 20 is 1, so the flag clears and a slot is picked, for
    // example 7. Ten-draw 47 then matches, sets the flag and returns true, and nothing more is due
    // until 61. A picked slot of 1 first matches at 61, because the draw that picks it returns
    // false.
    const int tenDraws = getTenLotteryNum();
    if (isGetOrange()) {
        if (tenDraws % 20 == 1) {
            const long r = custom::Random::next();
            setGetOrange(0);
            setShuldOrange(static_cast<int>(r % 20));
        }
        return false;
    }
    if (getShuldOrange() == tenDraws % 20) {
        setGetOrange(1);
        return true;
    }
    return false;
}

bool Lottery::draw(int band, const Pools& pools, engine::VariantVector& results) {
    if (band == kOrangeBand) {
        return grantGeneral(pick(pools, 5), results);
    }
    if (band == kPurpleBand) {
        return grantGeneral(pick(pools, 4), results);
    }
    const Band* found = std::find_if(std::begin(kBands), std::end(kBands),
                                     [band](const Band& b) { return band <= b.top; });
    const int gid = pick(pools, found->quality);
    if (found->fragments == 0) {
        return grantGeneral(gid, results);
    }
    return grantFragments(gid, found->fragments, results);
}

// A gid of the quality's pool. An empty pool falls back to the nearest lower quality that has
// generals, then to the nearest higher one (the caller made sure one pool is not empty).
int Lottery::pick(const Pools& pools, int quality) {
    // Both loops test the pool chosen so far and step on only while it is empty. With quality 3
    // wanted and pools 3 and 2 empty, chosen goes 3, 2, 1 and the second loop does nothing; if
    // pool 1 is empty too, it goes on to 4 and then 5.
    int chosen = quality;
    for (int q = quality; q >= 1 && pools[chosen - 1].empty(); --q) {
        chosen = q;
    }
    for (int q = quality + 1; q <= 5 && pools[chosen - 1].empty(); ++q) {
        chosen = q;
    }
    const engine::VariantVector& pool = pools[chosen - 1];
    const long index = custom::Random::below(static_cast<long>(pool.size()));
    const engine::VariantMap& row = pool[index].asVariantMap();
    auto gid = row.find("gid");
    return gid == row.end() ? 0 : gid->second.asInt();
}

bool Lottery::grantGeneral(int gid, engine::VariantVector& results) {
    General* generals = General::getInstance();
    // Read before the grant, which would make the general owned. The is_new entry is therefore 1
    // when the player already had the general.
    const int owned = generals->isHaveGeneralByGid(gid) ? 1 : 0;
    if (generals->UserGeneralPlus(gid) == 0) {
        return false;
    }
    results.push_back(engine::VariantMap{{"gid", gid}, {"is_new", owned}, {"num", 1}});
    return true;
}

bool Lottery::grantFragments(int gid, int num, engine::VariantVector& results) {
    Fragment* fragments = Fragment::getInstance();
    // Here is_new carries the number of fragments held before this grant, so it has to be read
    // first.
    const int held = fragments->getFragmentNumByGid(gid);
    if (!fragments->insertFragment(gid, num)) {
        return false;
    }
    results.push_back(engine::VariantMap{{"gfid", gid}, {"is_new", held}, {"num", num}});
    return true;
}

int Lottery::userValue(const char* column) {
    return playerValue(db_, User::TABLE_USER, column).asInt();
}

// True only when exactly one row was updated, so a missing player row counts as a failure.
bool Lottery::setUserValue(const char* column, int value) {
    return setPlayerValue(db_, User::TABLE_USER, column, std::to_string(value)) &&
           db_->changes() == 1;
}

int Lottery::getLotteryNum() {
    const int stored = userValue("lotterynum");
    // A stored 105 is worked with as 5, while the caller gets 105. Within a ten-draw the number
    // can pass 99; it is folded only by the next call.
    lotteryNum_ = stored > 99 ? stored % 100 : stored;
    return stored;
}

void Lottery::setLotteryNum(int n) {
    lotteryNum_ = n;
    setUserValue("lotterynum", n);
}

int Lottery::LotteryNumPlus(int d) {
    // Summed in 64 bits so that the range check can see an overflow; the working copy follows only
    // after the write has succeeded.
    const int64_t sum = int64_t{lotteryNum_} + d;
    if (sum < 0 || sum > std::numeric_limits<int>::max() ||
        !setUserValue("lotterynum", static_cast<int>(sum))) {
        return 0;
    }
    lotteryNum_ = static_cast<int>(sum);
    return 1;
}

int Lottery::getTenLotteryNum() {
    return userValue("tenlotterynum");
}

void Lottery::TenLotteryNumPlus() {
    setUserValue("tenlotterynum", getTenLotteryNum() + 1);
}

bool Lottery::isGetOrange() {
    return userValue("isgetOrigin") != 0;
}

void Lottery::setGetOrange(int flag) {
    setUserValue("isgetOrigin", flag);
}

int Lottery::getShuldOrange() {
    return userValue("getOriginnum");
}

void Lottery::setShuldOrange(int n) {
    setUserValue("getOriginnum", n);
}

namespace {

const char* const GASHAPON = "lottery.php?ac=gashapon";

}  // namespace

void Lottery::updateLotteryResults(int num) {
    GameServer::post(GASHAPON, {{"num", num}}, [](const std::string& body) {
        getInstance()->updateLotteryResultsCallback(body);
    });
}

bool Lottery::updateLotteryResultsCallback(const std::string& body) {
    ServerReply reply(body, GASHAPON);
    if (!reply.hasData()) {
        return reply.ok();
    }
    engine::VariantVector draws;
    for (const ServerReply::Value& element : reply.array(reply.root(), "data").GetArray()) {
        const ServerReply::Value& entry = reply.element(element);
        const char* kind = reply.has(entry, "gfid") ? "gfid" : "gid";
        if (reply.has(entry, kind)) {
            draws.push_back(engine::VariantMap{{kind, reply.integer(entry, kind)},
                                               {"num", reply.integer(entry, "num")},
                                               {"is_new", reply.integer(entry, "is_new")}});
        }
    }
    // Asked again after the entries are read, so a reply refused partway adds none of its draws.
    if (reply.ok()) {
        results_.insert(results_.end(), draws.begin(), draws.end());
        announce(GET_LOTTERY_RESULTS);
    }
    return reply.ok();
}

}  // namespace data
