#pragma once

#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// Per-quality numbers of generals (table `generalcoefficient`): the coefficients of the
// attribute formula and the cumulative thresholds by which a new general's soldier type is drawn.
class Coefficient : public Singleton<Coefficient> {
    friend class Singleton<Coefficient>;

  public:
    static const char* const TABLE_GENERAL_COEFFICIENT;

    // The whole row of that quality; an empty map when the quality has none.
    engine::VariantMap getCoeDataByQuality(int quality);
    // One column of that quality read as an integer (a decimal coefficient keeps its whole part).
    int getSkillCDTByquality(int quality);
    int getBloodcoeByQuality(int quality);
    int getAttackcoeByQuality(int quality);
    // Creates and fills the table when it does not exist.
    void initGeneralFragment();

  private:
    Coefficient();

    int readInt(const char* column, int quality);

    DBSqlite* db_;
};

}  // namespace data
