/*
 * Loads the pictures and the database behind the loading scene and reports by events how far it
 * is. The constructor only reads the picture list; load() then sets the tick total, queues the
 * pictures and upgrades the tables. Picture callbacks and table ticks meet in loadingCallback(),
 * where one counter serves both and triggers the final data read and the completion event. The
 * total must be set before the first tick arrives, which fixes the order of the two steps in
 * load().
 */
#include "app/Loader.h"

#include <algorithm>
#include <utility>

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/Table.h"
#include "data/Battle.h"
#include "data/Chariot.h"
#include "data/Coefficient.h"
#include "data/Dialogue.h"
#include "data/Fallinglevel.h"
#include "data/Fragment.h"
#include "data/FragmentPrice.h"
#include "data/Game.h"
#include "data/General.h"
#include "data/Goods.h"
#include "data/Huodong.h"
#include "data/JinBiJiangLi.h"
#include "data/Level.h"
#include "data/Lineup.h"
#include "data/LoginReward.h"
#include "data/Mail.h"
#include "data/Mission.h"
#include "data/Skill.h"
#include "data/Skillenhance.h"
#include "data/Soldier.h"
#include "data/User.h"
#include "engine/base/Variant.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"

namespace {

// The picture groups of "pic.xml", each with the folder and extension of its pictures.
struct PictureGroup {
    // Key of the group in the list file; it need not match the folder path, as "shibingsucai"
    // shows.
    const char* name;
    // Ends in a slash, because the path is made by plain joining: folder, name, extension.
    const char* folder;
    const char* extension;
};

constexpr PictureGroup PICTURE_GROUPS[] = {
    {"battlebg", "battlebg/", ".jpg"},
    {"battletips", "battletips/battletips/", ".png"},
    {"effects", "effects/", ".png"},
    {"GeneralIcon", "GeneralIcon/", ".png"},
    {"other", "other/", ".png"},
    {"pd", "pd/", ".png"},
    {"skilleffect", "skilleffect/", ".png"},
    {"shibingsucai", "studioRes/shibing/shibingsucai/", ".png"},
    {"ui", "studioRes/ui/", ".png"},
};

// The tables with a seed file, one tick each, in this order.
const char* const SEEDED_TABLES[] = {
    data::Soldier::TABLE_SOLDIER,
    data::Soldier::TABLE_SSOLDIER,
    data::Battle::TABLE_BATTLE_NORMAL,
    data::Battle::TABLE_BATTLE_HARD,
    data::Battle::TABLE_BATTLE_NEW_NORMAL,
    data::Battle::TABLE_BATTLE_NEW_HARD,
    data::Battle::TABLE_BATTLE_SETTING,
    data::Chariot::TABLE_CHARIOT,
    data::Chariot::TABLE_CHARIOT_DATA,
    data::Chariot::TABLE_USER_CHARIOT,
    data::General::TABLE_USER_GENERAL,
    data::General::TABLE_GENERAL,
    data::Level::TABLE_DATA_TEST,
    data::Level::TABLE_USER_BARRIER,
    data::Level::TABLE_LEVEL,
    data::Level::TABLE_BARRIER_LIST,
    data::Lineup::TABLE_USER_LINEUP,
    data::Mission::TABLE_MISSION,
    data::Mission::TABLE_MISSION_PROGRESS,
    data::Skill::TABLE_SKILL,
    data::Skill::TABLE_SKILL_DATA,
    data::Skill::TABLE_SKILL_ENEMY,
    data::Skillenhance::TABLE_USER_SKILL_ENHANCE,
    data::Skillenhance::TABLE_SKILLENHANCE,
    data::LoginReward::TABLE_LOGINREWARD,
    data::LoginReward::TABLE_LOGINREWARDTIME,
    data::User::USER_NEWHAND,
    data::User::NEWHAND,
    data::Skillenhance::TABLE_SKILLENHANCE_GENERAL,
    data::User::USER_ZHANLI,
    data::General::TABLE_USER_SELECTEDGENERALID,
    data::Coefficient::TABLE_GENERAL_COEFFICIENT,
    data::Fallinglevel::TABLE_GENERALFRAGMENT_FALLING,
    data::FragmentPrice::TABLE_GENERALFRAGMENT_PRICE,
    data::Mail::TABLE_USER_REVMAIL_TIME,
    data::Dialogue::TABLE_DIALOGUE_NORMAL,
    data::Dialogue::TABLE_DIALOGUE_HARD,
    data::Dialogue::TABLE_DIALOGUE_BOSS_NORMAL,
    data::Dialogue::TABLE_DIALOGUE_BOSS_HARD,
    data::Dialogue::TABLE_DIALOGUE_NEWHAND,
    data::Skillenhance::TABLE_SKILLENHANCE_NAME,
    data::Goods::TABLE_USER_GOODS,
    data::Goods::TABLE_GOODS,
    data::Chariot::TABLE_USER_SELECTEDCHARIOTID,
    data::Chariot::TABLE_USER_CHARIOTBUYORNOT,
    data::General::TABLE_GENERAL_TITLE,
    data::Chariot::TABLE_USER_UPDEVECHARIOTID,
    data::JinBiJiangLi::TABLE_JINBIJIANGLI,
    data::JinBiJiangLi::TABLE_JINBIJIANGLI2,
    data::User::CHUZHENG_BUYCHARIOT,
    data::User::USER_FIRST_INQIANGHUA,
    data::Huodong::TABLE_SHOUCHONGJIANGLI,
    data::Huodong::TABLE_XINSHOULIBAO,
    data::Huodong::TABLE_CHONGZHIFULI,
    data::Huodong::TABLE_SLOTMACHINE_NORMAL,
    data::Huodong::TABLE_SLOTMACHINE_HARD,
    data::Huodong::TABLE_BATTLE_FIRST,
};
// The total counts TABLE_TICKS while the ticking loop counts this array. Were the array shorter, a
// short picture list would leave the count below the total and loading would not complete.
static_assert(std::size(SEEDED_TABLES) == Loader::TABLE_TICKS);

// Tables without a seed file; they tick not.
const char* const UNSEEDED_TABLES[] = {
    data::Mail::TABLE_USER_REVMAIL_CONTENTS,
    data::Mail::TABLE_USER_REVMAIL_ATTACHEMENTCONTENTS,
    data::Fragment::TABLE_USER_GENERAL_FRAGMENT,
};

}  // namespace

// The shared pointer owns only a small cell that holds this address, not the loader itself. When
// the loader is destroyed the cell goes with it, and the weak copies held by picture callbacks can
// no longer be locked.
Loader::Loader() : self_(std::make_shared<Loader*>(this)) {
    readPictureList();
    pictureBaseCount_ = PICTURE_BASE_COUNT;
}

void Loader::readPictureList() {
    // A missing list or group lists no picture; the file utilities log the missing file.
    const engine::VariantMap groups =
        engine::FileUtils::getInstance()->getVariantMapFromFile(PICTURE_LIST);
    for (const PictureGroup& group : PICTURE_GROUPS) {
        auto found = groups.find(group.name);
        if (found == groups.end()) {
            continue;
        }
        for (const engine::Variant& name : found->second.asVariantVector()) {
            // A name "a" in group "ui" becomes "studioRes/ui/a.png", so the list holds names
            // without folder or extension.
            pictures_.push_back(group.folder + name.asString() + group.extension);
        }
    }
}

void Loader::load(int) {
    if (started_) {
        return;
    }
    // Set before the work starts and not cleared again, so a second call returns above without
    // doubling the ticks.
    started_ = true;
    // Must precede createTable(): it resets the counter and sets the total, so table ticks sent
    // earlier would be wiped out.
    uiPreload();
    createTable();
}

void Loader::uiPreload() {
    const int listed = static_cast<int>(TABLE_TICKS + pictures_.size());
    // With 300 pictures, 357 ticks are possible and the total is 150 + 100 = 250, so loading
    // completes while 107 pictures are still on the way. With 100 pictures the total is 57 + 100 =
    // 157, and all of them are waited for.
    tickTotal_ = std::min(pictureBaseCount_ + 100, listed);
    tickCount_ = 0;
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    std::weak_ptr<Loader*> self = self_;
    // Textures are smoothed when scaled by default, so nothing is set on them here.
    for (const std::string& path : pictures_) {
        cache->addImageAsync(path, [self](engine::Texture* texture) {
            if (std::shared_ptr<Loader*> loader = self.lock()) {
                (*loader)->loadingCallback(texture);
            }
        });
    }
}

void Loader::createTable() {
    DBSqlite* db = DBConnector::getInstance()->open("", false, false);
    Table* tables = Table::getInstance();
    // Each table stays its own unit inside; one commit for them all spares a disk sync per table.
    db->transaction([&] {
        for (const char* name : SEEDED_TABLES) {
            db->upgrade(name, tables->getTableByName(name), tables->getCSVByName(name));
        }
        for (const char* name : UNSEEDED_TABLES) {
            db->upgrade(name, tables->getTableByName(name));
        }
        return true;
    });
    // Follows the transaction, so the mission tables are up to date, and precedes the ticks,
    // because the last of them may complete the loading.
    data::Mission::getInstance()->refreshDailyTasksData();
    // The ticks come once every table is there, so that completion, which may come with the
    // last of them, finds the whole database.
    for (size_t i = 0; i < std::size(SEEDED_TABLES); ++i) {
        loadingCallback(nullptr);
    }
}

// The texture is ignored, so a picture that could not be read counts like the rest and cannot hold
// loading up.
void Loader::loadingCallback(engine::Texture*) {
    ++tickCount_;
    progress({reserved_, tickCount_, tickTotal_});
    // Equality, not "at least", makes this happen once: later pictures push the counter past the
    // total and only send progress. The data is read before the event goes out, so listeners find
    // it ready.
    if (tickCount_ == tickTotal_) {
        getMainData();
        complete(reserved_);
    }
}

void Loader::getMainData() {
    data::General::getInstance()->updateUserGeneralList1();
    data::Chariot::getInstance()->getUserChariot();
    data::Skillenhance::getInstance()->getSkillenhanceName();
    data::Game::getInstance()->updateUserRoleInfo();
    data::Lineup::getInstance()->getLineupMapData();
    data::Goods::getInstance()->getUserGoods();
    data::Huodong* huodong = data::Huodong::getInstance();
    // Strictly later: a loader made at the very time stored leaves both flags as they are.
    if (datetime("", "", "", true) > huodong->getChongZhiFuliTime()) {
        huodong->setChongZhiFuli1Rev(0);
        huodong->setChongZhiFuli2Rev(0);
    }
}

void Loader::progress(const std::array<int, 3>& data) {
    custom::send(LOAD_PROGRESS, data);
}

void Loader::complete(int data) {
    custom::send(LOAD_COMPLETE, data);
}
