#pragma once

#include <string>

#include "core/Event.h"
#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// The player's line-up: the main general, four assistants (owned-general ids), the chariot taken
// into battle and which assistant slots are open. Slot names come from callers and name
// columns, so only the known names are accepted: any other name writes nothing and sends no
// event.
class Lineup : public Singleton<Lineup>, public custom::Event {
    friend class Singleton<Lineup>;

  public:
    static const char* const TABLE_USER_LINEUP;

    // The whole row, text values.
    engine::VariantMap getLineupInfomation();
    // "u0" … "u4": the enriched general row of the main general and of assistants 1 to 4;
    // "ug1_status" … "ug4_status": the slot states as integers.
    engine::VariantMap getLineupMapData();
    // The owned-general id in a general slot; 0 for any other name.
    int getLineup(const std::string& slotName);
    // Writes one general slot, or the chariot with "lineup_chariot_id"; "SET_LINEUP_SUCCESS"
    // with 1.
    void setLineup(const std::string& slotName, int id);
    // Swaps two general slots when slotA comes before slotB; "SET_LINEUP_SUCCESS" with 0.
    void setLineup(const std::string& slotA, const std::string& slotB);
    // Writes the chariot, whatever the name; no event.
    void setLineup2(const std::string& name, int chariotId);
    // "ug1_status" … "ug4_status" only; no event.
    void setUgStatus(const std::string& name, int value);
    void setLineupUid(int uid);

  private:
    Lineup();
    // Opens the shared database connection and settles the row's player id.
    void init();

    bool write(const std::string& assignments);

    DBSqlite* db_ = nullptr;
};

}  // namespace data
