/*
 * Keeps the login rewards' states and the player's claim record, and moves a reward from open to
 * claimed. openNewDayReward uses the number of claims to find the next row and sets its state to
 * 0; claimReward later turns that 0 into 1, credits the contents and advances the count and date
 * on which the next opening depends. Positions from firstPosition are used as ids there, so the
 * ids must run from 1 without gaps.
 */
#include "data/LoginReward.h"

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/SqlQuote.h"
#include "data/Fragment.h"
#include "data/Shared.h"
#include "data/User.h"

namespace data {

const char* const LoginReward::TABLE_LOGINREWARD = "loginreward";
const char* const LoginReward::TABLE_LOGINREWARDTIME = "loginrewardtime";

LoginReward::LoginReward() : db_(DBConnector::getInstance()->open("", false, false)) {}

void LoginReward::init() {
    upgradeTable(db_, TABLE_LOGINREWARD);
}

engine::VariantVector LoginReward::getAllLoginReward() {
    return db_->getAll(std::string("SELECT * FROM `") + TABLE_LOGINREWARD + "` ORDER BY `id`")
        .asVariantVector();
}

engine::Variant LoginReward::getRowLoginReward(int id) {
    return db_->getRow(std::string("SELECT * FROM `") + TABLE_LOGINREWARD +
                       "` WHERE `id` = " + std::to_string(id));
}

void LoginReward::setisRevOrnot(int id, int state) {
    db_->query(std::string("UPDATE `") + TABLE_LOGINREWARD +
               "` SET `isrev` = " + std::to_string(state) + " WHERE `id` = " + std::to_string(id));
}

int LoginReward::getisRevOrnot(int id) {
    return db_
        ->getOne(std::string("SELECT `isrev` FROM `") + TABLE_LOGINREWARD +
                 "` WHERE `id` = " + std::to_string(id))
        .asInt();
}

void LoginReward::setparaDate(int count) {
    setPlayerValue(db_, TABLE_LOGINREWARDTIME, "date", std::to_string(count));
}

int LoginReward::getparaDate() {
    return playerValue(db_, TABLE_LOGINREWARDTIME, "date").asInt();
}

void LoginReward::setgetDateTime(const std::string& date) {
    // The value goes into the statement as SQL text, so a string has to be quoted, unlike the
    // count above.
    setPlayerValue(db_, TABLE_LOGINREWARDTIME, "get_time", custom::sqlQuote(date));
}

std::string LoginReward::getgetDateTime() {
    return playerValue(db_, TABLE_LOGINREWARDTIME, "get_time").asString();
}

bool LoginReward::claimReward(int id, const std::string& today, int fragmentGid) {
    return db_->transaction([&] {
        db_->query(std::string("UPDATE `") + TABLE_LOGINREWARD +
                   "` SET `isrev` = 1 WHERE `isrev` = 0 AND `id` = " + std::to_string(id));
        // The UPDATE matches only an open row, so a second claim or an unopened row changes
        // nothing and stops here. The number of changes must be read before another write replaces
        // it.
        if (db_->changes() != 1) {
            return false;
        }
        engine::VariantMap row = getRowLoginReward(id).asVariantMap();
        setgetDateTime(today);
        setparaDate(getparaDate() + 1);
        const int gold = row["jinbi"].asInt();
        const int yuanbao = row["yuanbao"].asInt();
        // A reward only ever credits.
        return gold >= 0 && yuanbao >= 0 && User::getInstance()->goldPlus(gold) &&
               User::getInstance()->yuanbaoPlus(yuanbao) &&
               (fragmentGid == 0 || Fragment::getInstance()->insertFragment(fragmentGid, 1));
    });
}

int LoginReward::firstPosition(const char* column, int value) {
    const engine::VariantVector rows = getAllLoginReward();
    for (size_t i = 0; i < rows.size(); ++i) {
        auto found = rows[i].asVariantMap().find(column);
        if (found != rows[i].asVariantMap().end() && found->second.asInt() == value) {
            // Index 0 is reported as 1, which leaves 0 free to mean that no row matched.
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

int LoginReward::isequalLogintime(int count) {
    return firstPosition("logintime", count);
}

int LoginReward::getparaIsrev() {
    return firstPosition("isrev", 0);
}

int LoginReward::openNewDayReward(const std::string& today) {
    // Digit strings of equal length compare as text just as their numbers do. Until the opened row
    // is claimed, the stored date and count stay put, so repeated calls open the same row again;
    // after a claim made today they return 0.
    if (!(today > getgetDateTime())) {
        return 0;
    }
    const int position = isequalLogintime(getparaDate());
    if (position != 0) {
        setisRevOrnot(position, 0);
    }
    return position;
}

}  // namespace data
