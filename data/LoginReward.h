#pragma once

#include <string>

#include "core/LibDate.h"
#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// The daily login rewards: the reward rows with their states (0 open, 1 claimed, 2 not yet
// open) and the record of how many were claimed and on which date the last one was.
class LoginReward : public Singleton<LoginReward>, public custom::LibDate {
    friend class Singleton<LoginReward>;

  public:
    static const char* const TABLE_LOGINREWARD;
    static const char* const TABLE_LOGINREWARDTIME;

    // Brings `loginreward` up to date from its schema and seed file, keeping the rows' states
    // (the loader does this for every table at start).
    virtual void init();

    // Every reward row in table order.
    engine::VariantVector getAllLoginReward();
    engine::Variant getRowLoginReward(int id);

    void setisRevOrnot(int id, int state);
    int getisRevOrnot(int id);
    // The number of rewards claimed so far.
    void setparaDate(int count);
    int getparaDate();
    // The date of the last claim, eight digits.
    void setgetDateTime(const std::string& date);
    std::string getgetDateTime();

    // 1-based position of the first row whose logintime is `count`; 0 when none.
    int isequalLogintime(int count);
    // 1-based position of the first open row; 0 when none.
    int getparaIsrev();

    // The player's claim of open row `id` (1-based), as one unit: the row becomes claimed, the
    // count of claims grows by one, `today` (eight digits) becomes the last claim's date, and
    // the row's gold and yuanbao and one fragment of `fragmentGid` (none when 0) are credited.
    // False, with nothing changed, for a row that is not open or a credit that cannot be stored.
    bool claimReward(int id, const std::string& today, int fragmentGid);

    // The opening on a new day: when `today` (eight digits) is later than the last claim's date,
    // the row that follows the claimed ones opens. Returns its position, 0 when none opened.
    int openNewDayReward(const std::string& today);

  private:
    LoginReward();

    int firstPosition(const char* column, int value);

    DBSqlite* db_;
};

}  // namespace data
