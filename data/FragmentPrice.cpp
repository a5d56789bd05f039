/*
 * Looks up what fragments and generals cost per quality in the table generalfragment_price,
 * keeping no copy in this class. The single-value getters pass their column name to column, while
 * getPriceDataByQuality returns the whole row; the table must exist first, which
 * initGeneralFragment sees to.
 */
#include "data/FragmentPrice.h"

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "data/Shared.h"

namespace data {

const char* const FragmentPrice::TABLE_GENERALFRAGMENT_PRICE = "generalfragment_price";

FragmentPrice::FragmentPrice() : db_(DBConnector::getInstance()->open("", false, false)) {}

engine::VariantMap FragmentPrice::getPriceDataByQuality(int quality) {
    return rowWhere(db_, TABLE_GENERALFRAGMENT_PRICE, "quality", quality);
}

int FragmentPrice::column(const char* name, int quality) {
    return valueWhere(db_, TABLE_GENERALFRAGMENT_PRICE, name, "quality", quality).asInt();
}

int FragmentPrice::getComposePriceByquality(int quality) {
    return column("composeprice", quality);
}

int FragmentPrice::getFragmentPriceByQuality(int quality) {
    return column("fragmentprice", quality);
}

int FragmentPrice::getGeneralPrice(int quality) {
    return column("generalprice", quality);
}

void FragmentPrice::initGeneralFragment() {
    // An existing table is left as it is, so repeated calls do no further work.
    if (!db_->exist(TABLE_GENERALFRAGMENT_PRICE)) {
        upgradeTable(db_, TABLE_GENERALFRAGMENT_PRICE);
    }
}

}  // namespace data
