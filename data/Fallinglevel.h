#pragma once

#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// The stages where each general's fragments drop.
class Fallinglevel : public Singleton<Fallinglevel> {
    friend class Singleton<Fallinglevel>;

  public:
    static const char* const TABLE_GENERALFRAGMENT_FALLING;

    // Every drop-stage row of the general, whole, in table order.
    engine::VariantVector getFragmentFallinglevelByGid(int gid);
    // The same rows holding only "barrier".
    engine::VariantVector getBarrierByGid(int gid);
    // `stage` / `round` of the general's first row; 0 when it has none.
    int getFragmentStageByGid(int gid);
    int getFragmentRoundByGid(int gid);

    // Creates and seeds the table when missing (the loader does this at start).
    void initGeneralFragment();

  private:
    Fallinglevel();

    int firstOf(const char* column, int gid);

    DBSqlite* db_;
};

}  // namespace data
