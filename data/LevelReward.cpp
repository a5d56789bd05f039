/*
 * Works out and stores what a won stage gives, reading the stage's row of barrier_list.
 * getLevelReward rolls the drops and credits them through User, Goods and Fragment inside one
 * database transaction, so a refused part takes the others back with it. Only after that are the
 * gold and drops copied to the members the getters read, and the gold reported to analytics.
 */
#include "data/LevelReward.h"

#include <limits>
#include <string>

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/Random.h"
#include "data/Fragment.h"
#include "data/Goods.h"
#include "data/Level.h"
#include "data/Shared.h"
#include "data/Skillenhance.h"
#include "data/User.h"
#include "sdk/MobClickCpp.h"

namespace data {

const char* const LevelReward::TABLE_LEVEL_REWARD = "barrier_list";

LevelReward::LevelReward() : db_(DBConnector::getInstance()->open("", false, false)) {
    custom::Random::seedFromClock();
}

int LevelReward::scaledGold(int base) {
    const float c = Skillenhance::getInstance()->getPlayerCoe(GOLD_SKILL);
    // The float product is widened to double so that it compares exactly with the largest int.
    // Base 150 with coefficient 0.25 gives 187.5, returned as 187; the negated test below also
    // catches NaN.
    const double gold = static_cast<float>(base) * (1.0f + c);
    // A result no balance can hold is no reward at all; the grant then refuses it.
    if (!(gold >= 0.0) || gold > std::numeric_limits<int>::max()) {
        return -1;
    }
    return static_cast<int>(gold);
}

bool LevelReward::drops(int chance) {
    // The draw stays below 100, so chance 0 never drops and 100 always does.
    return custom::Random::below(100) < chance;
}

engine::VariantMap LevelReward::getTips(int stageId) {
    return rowWhere(db_, TABLE_LEVEL_REWARD, "num", stageId);
}

void LevelReward::takeStamina(int cost) {
    // Short stamina is refused and the win stays free; a write that fails undoes the unit.
    User::getInstance()->FoldPlus(-cost);
}

bool LevelReward::getLevelReward(int difficulty, int stageId) {
    engine::VariantMap tips = getTips(stageId);
    User* user = User::getInstance();
    int gold = 0;
    engine::VariantVector reward;
    const bool granted = db_->transaction([&] {
        if (difficulty != 0) {
            gold = scaledGold(tips["out2_gold"].asInt());
            if (gold < 0 || !user->goldPlus(gold)) {
                return false;
            }
            const int goodsId = tips["out2_goods_id"].asInt();
            if (drops(tips["out2_goods_p"].asInt())) {
                if (!Goods::getInstance()->UserGoodsPlus(goodsId, 1)) {
                    return false;
                }
                reward.emplace_back(goodsId);
            }
            takeStamina(Level::HARD_FOLD_COST);
            return true;
        }
        for (int k = 1; k <= 3; ++k) {
            // Slot 1 reads out_gid1 for the general and out_gid1_p for its percentage. The three
            // slots roll independently, so zero to three fragments can drop.
            const std::string slot = "out_gid" + std::to_string(k);
            const int gid = tips[slot].asInt();
            if (drops(tips[slot + "_p"].asInt())) {
                if (!Fragment::getInstance()->insertFragment(gid, 1)) {
                    return false;
                }
                reward.emplace_back(gid);
            }
        }
        gold = scaledGold(tips["out_gold"].asInt());
        takeStamina(Level::NORMAL_FOLD_COST);
        // A gold of -1 is caught here, and the fragments and stamina above are undone with it.
        return gold >= 0 && user->goldPlus(gold);
    });
    // A failed grant also clears the previous reward, so the getters do not show an older win's
    // values.
    gold_ = granted ? gold : 0;
    reward_ = granted ? std::move(reward) : engine::VariantVector();
    if (granted) {
        umeng::MobClickCpp::eventWithAttributesString("get_gold", "", gold_);
    }
    return granted;
}

engine::Variant LevelReward::getGeneralDataBybid(int bid) {
    engine::VariantVector rows;
    for (engine::Variant& row :
         sortedBy(rowsWhere(db_, TABLE_LEVEL_REWARD, {{"bid", bid}}), "num")) {
        if (cellOf(row.asVariantMap(), "out_num").asInt() != 0) {
            rows.push_back(std::move(row));
        }
    }
    if (rows.empty()) {
        return engine::Variant::Null;
    }
    return rows[custom::Random::below(static_cast<long>(rows.size()))];
}

}  // namespace data
