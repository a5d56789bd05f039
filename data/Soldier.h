#pragma once

#include <string>

#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// Row lookups in the soldier tables: ordinary kinds (`soldier`) and large ones (`ssoldier`).
// A missing row gives an empty map.
class Soldier : public Singleton<Soldier> {
    friend class Singleton<Soldier>;

  public:
    static const char* const TABLE_SOLDIER;
    static const char* const TABLE_SSOLDIER;
    static const char* const DATA_SOLDIER;

    engine::VariantMap getSoldierByID(int sid);
    engine::VariantMap getBigSoldierByID(int sid);
    std::string getSoldierIcon(int sid);
    std::string getSoldierCsb(int sid);
    // Brings `soldier` up to date from its schema and seed file.
    void init();

  private:
    Soldier();

    DBSqlite* db_;
};

}  // namespace data
