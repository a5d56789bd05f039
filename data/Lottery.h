#pragma once

#include <array>
#include <string>

#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// The general lottery: a single draw for 30 yuanbao or a ten-draw for 270, each draw a whole
// general or fragments of one by fixed bands over the five qualities, with a whole quality-4
// general at fixed counter positions and one quality-5 general in one ten-draw of each twenty.
// The first-run guide uses two scripted draws instead.
class Lottery : public Singleton<Lottery> {
    friend class Singleton<Lottery>;

  public:
    static const int SINGLE_PRICE = 30;
    static const int TEN_PRICE = 270;
    // Counter values at which a draw gives a whole quality-4 general.
    static const std::array<int, 13> LotteryPurple;

    // count 1 or 10 draws; newhand selects the guide's scripted draws, which cost nothing.
    // A draw is one unit, paid before anything is granted: with too few yuanbao, or a grant
    // that cannot be stored, nothing is taken, granted, listed or announced.
    void beginLottery(int count, bool newhand, int flag);

    engine::VariantVector getLotteryResultsList() const { return results_; }
    void clearLotteryResultsList() { results_.clear(); }

    // The stored counter; the working counter takes it, reduced modulo 100 above 99.
    int getLotteryNum();
    void setLotteryNum(int n);
    // Adds d to the working counter and stores it; refused (0) when the sum would leave
    // 0 .. INT_MAX or is not stored.
    int LotteryNumPlus(int d);
    int getTenLotteryNum();
    void TenLotteryNumPlus();
    bool isGetOrange();
    void setGetOrange(int flag);
    int getShuldOrange();
    void setShuldOrange(int n);

    // The server's draw, which no screen issues: the reply's draws are appended to the result
    // list as {"gid" or "gfid", "num", "is_new"}, then "GET_LOTTERY_RESULTS". The handler
    // returns false when it refused the reply; a refused reply appends nothing.
    void updateLotteryResults(int num);
    bool updateLotteryResultsCallback(const std::string& body);

  private:
    using Pools = std::array<engine::VariantVector, 5>;

    Lottery();

    void guideLottery(int count);
    void paidLottery(int count);
    bool orangeGuarantee();
    // Each grant adds its result to `results`; false when the grant could not be stored.
    bool draw(int band, const Pools& pools, engine::VariantVector& results);
    bool grantGeneral(int gid, engine::VariantVector& results);
    bool grantFragments(int gid, int num, engine::VariantVector& results);
    static int pick(const Pools& pools, int quality);

    int userValue(const char* column);
    bool setUserValue(const char* column, int value);

    DBSqlite* db_;
    engine::VariantVector results_;
    int lotteryNum_ = 0;
};

}  // namespace data
