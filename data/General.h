#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/Memories.h"
#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// The generals: the catalogue (`general`), the titles of fighting-capacity values
// (`generaltitle`), the player's own generals (`user_general`, one row per owned copy, named by
// its `id`) and the general selected on the growth screens (`user_selectedgeneralid`).
// Catalogue rows are enriched with the general's skill, quality coefficients, fragment prices
// and drop stages and kept for the whole run; owned generals are always read afresh.
class General : public Singleton<General>, public custom::Memories {
    friend class Singleton<General>;

  public:
    static const char* const TABLE_GENERAL;
    static const char* const TABLE_GENERAL_TITLE;
    static const char* const TABLE_USER_GENERAL;
    static const char* const TABLE_USER_SELECTEDGENERALID;
    // A table name kept with the others; no such table is packaged and nothing reads it.
    static const char* const TABLE_GENERAL_DATA;
    // Levels never pass this.
    static constexpr int MAX_LEVEL = 100;

    // Catalogue.
    // The `general` row plus "fallinglevel", "skill", "generalcoefficient" and "fragmentprice";
    // a gid without a row gives the four added keys only.
    engine::VariantMap getGeneralByGID(int gid);
    // The same row as kept, without a copy: valid for the run (catalogue rows never change).
    const engine::VariantMap& generalRow(int gid);
    engine::VariantMap getSoldierByID(int sid);
    int getGeneralQuality(int gid);
    // The general's `skillid2`: the combination skill that strengthens its skill.
    int getSkillid(int gid);
    // The title of the range holding the value (minvalue <= value < maxvalue); empty when none.
    std::string getGeneralTitle(int value);
    // The lottery's draw pool of a quality: rows holding only "gid", gid at most 40.
    engine::VariantVector getAllGeneralGidByQuality(int quality);
    // Catalogue rows sharing `skillid2` with another general.
    engine::VariantVector getGeneralDataBySkillId(int skillid, int gid);

    // Owned generals. Each addition returns the new owned-general id (0 when not stored).
    int UserGeneralPlus(int gid);
    int UserGeneralPlus(int gid, int soldier);
    void UserGeneralReduce(int id);
    // One column of one owned general; 0 when the id does not exist.
    int getGeneralLevel(int id);
    // True when the owned general's row was written.
    bool setGeneralLevel(int id, int level);
    int getSoldierById(int id);
    int getGidbyID(int id);
    int getGeneralNumbyGid(int gid);
    // getGeneralNumbyGid of every gid the player owns, in one read.
    std::unordered_map<int, int> ownedCounts();
    int samegidGeneralNum(int gid);
    bool isHaveGeneralByGid(int gid);

    // Owned generals, main general and assistants 1 and 2 first, then gid and level descending.
    engine::VariantVector updateUserGeneralList();
    // [0] the line-up members in slot order, [1] the other generals grouped by gid, highest
    // level first in each group.
    engine::VariantVector updateUserGeneralList1();
    // The highest-level owned general of the gid; among equal levels the last in list order.
    engine::VariantMap HighestLevel(int gid);
    engine::VariantVector sameGeneralVec(int gid);
    // The generals of the gid outside the line-up, highest level first: one stack of the growth
    // list, as updateUserGeneralList1 groups them.
    engine::VariantVector stackOf(int gid);

    // Draws the soldier type of a new general of that gid and appends it to the drawn list.
    int getSoldiertype(int gid);
    std::vector<int> getAllSoldierId() const { return soldierIds_; }
    void clearAllSoldierId() { soldierIds_.clear(); }

    // Level-ups: refused at the highest level; a direct level-up stops at it.
    void setGeneralUpgrade(int id);
    void setGeneralDirectUpgrade(int id, int levels);
    // A level-up bought for gold: takes `gold` and raises owned general `id` by `levels` (not past
    // the highest level) as one unit, then announces it as the level-ups do. False, changing
    // nothing, for a general not owned or already at the highest level, no levels, or gold short.
    bool buyUpgrade(int id, int levels, int gold);

    // Sells up to `count` fragments (never more than held) for gold.
    void saleUserGeneralFragment(int gid, int count);
    // What an owned general sells for: its quality's general price plus the gold of every level
    // it has gained; 0 for an id not owned.
    int getSalePrice(int id);
    // Sells an owned general outside the line-up: removes it and pays getSalePrice(id) gold as
    // one unit. False, changing nothing, for a general not owned, in the line-up, or a sale that
    // cannot be stored.
    bool saleGeneral(int id);
    // Takes the fragments (a negative delta) and the gold and adds one general of the gid, as
    // one unit: nothing changes unless all three are stored.
    void composeUserGeneralFragment(int gid, int fragmentDelta, int gold);

    void setSelectedGeneral(int id);
    int getSelectedGeneral();

    // A random general sharing the skill of owned general `id`, preferring those of at least its
    // quality; the null Variant when there is none.
    engine::Variant getCurrentGeneral(int id);
    // Fills the two partner lists as getCurrentGeneral does.
    void highorlowgeneral(int id);

    void setUserGeneralUid(int uid);
    // Brings `user_general` and `general` up to date from their schema and seed files.
    void initSystemGeneral();

    // Reply parsers of game-server actions that no request issues; each returns false when it
    // refused the reply, which then changes nothing and sends no event. Events keep the payload
    // kinds their listeners read: the upgrade names the selected general, the compose a map
    // {"num", "gold"}; a sale reply carries no general id, so it is not announced (a listener
    // would remove the general whose id equals the gold).
    bool updateUserGeneralListCallback(const std::string& body);
    bool setGeneralUpgradeCallback(const std::string& body);
    // Appends each {"gid", "num"} (texts) to the fragment records.
    bool updateUserGeneralFragmentCallback(const std::string& body);
    bool composeUserGeneralFragmentCallback(const std::string& body);
    bool saleUserGeneralFragmentCallback(const std::string& body);
    bool saleGeneralCallback(const std::string& body);
    bool deleteAGeneralCallback(const std::string& body);
    bool setUserGeneralFragmentCallback(const std::string& body);
    engine::VariantVector getUserGeneralFragmentList() const { return fragmentRecords_; }

  private:
    General();

    // The owned rows in list order: the given line-up ids first, in that order.
    engine::VariantVector ownedRows(const std::vector<int>& firstIds, int gid);
    engine::VariantMap enrichOwned(const engine::VariantMap& owned);
    std::vector<int> lineupIds(int slots);
    int ownedColumn(const char* column, int id);
    bool writeLevel(int id, int level);
    void reportCount(int count);

    DBSqlite* db_;
    std::vector<int> soldierIds_;
    engine::VariantVector atLeastPartners_;
    engine::VariantVector lowerPartners_;
    engine::VariantVector fragmentRecords_;
};

}  // namespace data
