#pragma once

#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// Fragment requirements and prices per general quality.
class FragmentPrice : public Singleton<FragmentPrice> {
    friend class Singleton<FragmentPrice>;

  public:
    static const char* const TABLE_GENERALFRAGMENT_PRICE;

    // The whole row of a quality; empty when there is none.
    engine::VariantMap getPriceDataByQuality(int quality);
    // Each 0 when the quality has no row.
    int getComposePriceByquality(int quality);
    int getFragmentPriceByQuality(int quality);
    int getGeneralPrice(int quality);

    // Creates and seeds the table when missing (the loader does this at start).
    void initGeneralFragment();

  private:
    FragmentPrice();

    int column(const char* name, int quality);

    DBSqlite* db_;
};

}  // namespace data
