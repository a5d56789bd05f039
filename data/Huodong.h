#pragma once

#include <string>

#include "core/Memories.h"
#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// The small records of the offers (first charge, novice pack, charge benefit), the first win of
// the day, and the two slot-machine prize tables with their symbol draw.
class Huodong : public Singleton<Huodong>, public custom::Memories {
    friend class Singleton<Huodong>;

  public:
    static const char* const TABLE_SHOUCHONGJIANGLI;
    static const char* const TABLE_XINSHOULIBAO;
    static const char* const TABLE_CHONGZHIFULI;
    static const char* const TABLE_SLOTMACHINE_NORMAL;
    static const char* const TABLE_SLOTMACHINE_HARD;
    static const char* const TABLE_BATTLE_FIRST;

    void setShouChongYuanbaoRev(int value);
    int getShouChongYuanbaoRevOrnot();
    void setShouChongJinbiRev(int value);
    int getShouChongJinbiRevOrnot();

    // Takes charge-bonus tier 1 or 2 at `now` (fourteen digits), as one unit: the tier's yuanbao
    // (tier 2 taken first also pays tier 1's and marks it), the tier marked taken and the claim
    // time stamped. The yuanbao credited; 0, with nothing changed, for a tier taken already or a
    // credit that cannot be stored.
    int takeChongZhiFuli(int tier, const std::string& now);
    // Takes the novice pack once, as one unit: its general and its gold. False, with nothing
    // changed, when it was taken already or cannot be stored.
    bool takeXinshouLibao();

    int getXinshouGid();
    int getXinshouCoin();
    void setXinShouRev(int value);
    int getXinShouRevOrnot();

    int getChongZhiFulili1();
    int getChongZhiFulili2();
    void setChongZhiFuli1Rev(int value);
    int getChongZhiFuli1RevOrnot();
    void setChongZhiFuli2Rev(int value);
    int getChongZhiFuli2RevOrnot();
    void setChongZhiFuliTime(const std::string& time);
    std::string getChongZhiFuliTime();
    // The charge benefit is taken once per calendar day: when the date of `now` (fourteen
    // digits, year to second) is later than the date of the stored claim time, both taken flags
    // are cleared. Returns whether they were.
    bool resetChongZhiFuliOnNewDay(const std::string& now);

    // The first row of user_battle_first: {"isfirst", "time"}.
    engine::Variant getAlldata();
    void setTime(const std::string& date);
    void setIsfirst(int value);
    // Whether a win on `today` (eight digits) is the first of its day: later than the stored
    // date, compared as text, so a clock set back never counts.
    bool isFirstWinOfDay(const std::string& today);

    engine::Variant getSlotMachineNormalValue(int id);
    engine::Variant getSlotMachineHardValue(int id);
    void setNormalFragmentGid1(int gid, const std::string& photo, int id);
    void setNormalFragmentGid2(int gid, const std::string& photo, int id);
    void setNormalFragmentGid3(int gid, const std::string& photo, int id);
    void setHardGeneralGid1(const std::string& photo, int id);
    void setHardGeneralGid2(const std::string& photo, int id);
    void setHardGeneralGid3(const std::string& photo, int id);
    // One symbol draw against the row's nine cumulative thresholds: the drawn symbol's picture,
    // empty when the draw is above every threshold or the row is missing.
    std::string getSlotMachineNormalRandomValue(int id);
    std::string getSlotMachineHardRandomValue(int id);
    // Column `name` of row `row` of slotmachine_normal; empty for a column the table lacks.
    std::string getSlotMachineNormalName(int row, const std::string& name);

    // Creates and fills `xinshoulibao` when it is missing (the loader does this for every table
    // at start).
    void initHuodong();

  private:
    Huodong();

    engine::Variant rowById(const char* table, int id);
    void setNormalSymbolGeneral(int symbol, int gid, const std::string& photo, int id);
    void setHardPhoto(int symbol, const std::string& photo, int id);
    std::string drawSymbol(const engine::VariantMap& row, const char* const thresholds[9]);

    DBSqlite* db_;
};

}  // namespace data
