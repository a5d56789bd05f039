#include "data/LevelReward.h"

#include <string>

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/Random.h"
#include "data/Fragment.h"
#include "data/Goods.h"
#include "data/Level.h"
#include "data/Skillenhance.h"
#include "data/User.h"
#include "sdk/MobClickCpp.h"

namespace data {

const char* const LevelReward::TABLE_LEVEL_REWARD = "barrier_list";

LevelReward::LevelReward() : db_(DBConnector::getInstance()->open("", false, false)) {
    custom::Random::seedFromClock();
}

int LevelReward::scaledGold(int base) {
    Skillenhance* skills = Skillenhance::getInstance();
    const float c = skills->getSkillenhanceCoe(GOLD_SKILL, skills->getLevelBySkillSeid(GOLD_SKILL));
    return static_cast<int>(static_cast<float>(base) * (1.0f + c));
}

bool LevelReward::drops(int chance) {
    return custom::Random::below(100) < chance;
}

engine::VariantMap LevelReward::getTips(int stageId) {
    return db_
        ->getRow(std::string("SELECT * FROM `") + TABLE_LEVEL_REWARD +
                 "` WHERE `num` = " + std::to_string(stageId))
        .asVariantMap();
}

void LevelReward::getLevelReward(int difficulty, int stageId) {
    reward_.clear();
    engine::VariantMap tips = getTips(stageId);
    User* user = User::getInstance();
    db_->transaction([&] {
        if (difficulty != 0) {
            gold_ = scaledGold(tips["out2_gold"].asInt());
            user->goldPlus(gold_);
            const int goodsId = tips["out2_goods_id"].asInt();
            if (drops(tips["out2_goods_p"].asInt())) {
                Goods::getInstance()->UserGoodsPlus(goodsId, 1);
                reward_.emplace_back(goodsId);
            }
            user->FoldPlus(-Level::HARD_FOLD_COST);
        } else {
            for (int k = 1; k <= 3; ++k) {
                const std::string slot = "out_gid" + std::to_string(k);
                const int gid = tips[slot].asInt();
                if (drops(tips[slot + "_p"].asInt())) {
                    Fragment::getInstance()->insertFragment(gid, 1);
                    reward_.emplace_back(gid);
                }
            }
            gold_ = scaledGold(tips["out_gold"].asInt());
            user->FoldPlus(-Level::NORMAL_FOLD_COST);
            user->goldPlus(gold_);
        }
        return true;
    });
    umeng::MobClickCpp::eventWithAttributesString("get_gold", "", gold_);
}

engine::Variant LevelReward::getGeneralDataBybid(int bid) {
    engine::VariantVector rows;
    for (const engine::Variant& row :
         db_->getAll(std::string("SELECT * FROM `") + TABLE_LEVEL_REWARD +
                     "` WHERE `bid` = " + std::to_string(bid) + " ORDER BY `num`")
             .asVariantVector()) {
        engine::VariantMap fields = row.asVariantMap();
        if (fields["out_num"].asInt() != 0) {
            rows.push_back(row);
        }
    }
    if (rows.empty()) {
        return engine::Variant::Null;
    }
    return rows[custom::Random::below(static_cast<long>(rows.size()))];
}

}  // namespace data
