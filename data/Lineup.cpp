/*
 * Reads and writes the player's row of user_lineup, building its statements from column
 * assignments and the ofPlayer() suffix. Slot names become column names in the SQL text, so those
 * from callers must pass slotIndex or isUgSlot first. The constructor opens the connection through
 * init, which the other methods rely on. Both setLineup forms send the same event, whose number
 * separates a direct placement (1) from a swap request (0).
 */
#include "data/Lineup.h"

#include <algorithm>
#include <iterator>

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "data/General.h"
#include "data/Shared.h"

namespace data {

namespace {

// The general slots in line-up order; a swap names the earlier one first.
const char* const GENERAL_SLOTS[] = {MAINGENERALID, ASSISTANT1GENERALID, ASSISTANT2GENERALID,
                                     ASSISTANT3GENERALID, ASSISTANT4GENERALID};
const char* const UG_SLOTS[] = {UG1_STATUS, UG2_STATUS, UG3_STATUS, UG4_STATUS};

// The position of a general slot, or -1 for any other name.
int slotIndex(const std::string& name) {
    // The array holds C strings but name is a std::string, so the search compares text, not
    // pointers.
    const auto* found = std::find(std::begin(GENERAL_SLOTS), std::end(GENERAL_SLOTS), name);
    return found == std::end(GENERAL_SLOTS) ? -1
                                            : static_cast<int>(found - std::begin(GENERAL_SLOTS));
}

bool isUgSlot(const std::string& name) {
    return std::find(std::begin(UG_SLOTS), std::end(UG_SLOTS), name) != std::end(UG_SLOTS);
}

std::string assign(const std::string& column, int value) {
    return "`" + column + "` = " + std::to_string(value);
}

}  // namespace

const char* const Lineup::TABLE_USER_LINEUP = "user_lineup";

Lineup::Lineup() {
    init();
}

void Lineup::init() {
    db_ = DBConnector::getInstance()->open("", false, false);
    // This already writes through db_, so the connection has to be opened first.
    setLineupUid(PLAYER_UID);
}

bool Lineup::write(const std::string& assignments) {
    return db_->query("UPDATE `user_lineup` SET " + assignments + ofPlayer());
}

engine::VariantMap Lineup::getLineupInfomation() {
    return db_->getRow("SELECT * FROM `user_lineup`" + ofPlayer() + " LIMIT 1").asVariantMap();
}

engine::VariantMap Lineup::getLineupMapData() {
    engine::VariantMap row = getLineupInfomation();
    General* general = General::getInstance();
    engine::VariantMap data;
    for (int k = 0; k < 5; ++k) {
        // The slot holds an owned-general id, which is first turned into a gid because the general
        // row is looked up by gid.
        data["u" + std::to_string(k)] =
            general->getGeneralByGID(general->getGidbyID(row[GENERAL_SLOTS[k]].asInt()));
    }
    for (const char* ug : UG_SLOTS) {
        data[ug] = row[ug].asInt();
    }
    return data;
}

int Lineup::getLineup(const std::string& slotName) {
    if (slotIndex(slotName) < 0) {
        return 0;
    }
    return db_->getOne("SELECT `" + slotName + "` FROM `user_lineup`" + ofPlayer() + " LIMIT 1")
        .asInt();
}

void Lineup::setLineup(const std::string& slotName, int id) {
    // The chariot's slot name differs from its column, chariot_id, so it is mapped here and is not
    // part of GENERAL_SLOTS.
    if (slotName == LINEUP_CHARIOT_ID) {
        write(assign("chariot_id", id));
    } else if (slotIndex(slotName) >= 0) {
        write(assign(slotName, id));
    } else {
        return;
    }
    int changed = 1;
    announce(SET_LINEUP_SUCCESS, changed);
}

void Lineup::setLineup(const std::string& slotA, const std::string& slotB) {
    const int a = slotIndex(slotA);
    const int b = slotIndex(slotB);
    if (a < 0 || b < 0) {
        return;
    }
    // Only an earlier slot named first swaps; the same slot twice or the later one first
    // leaves the line-up as it is.
    if (a < b) {
        // Both ids are read before the single UPDATE, so neither is lost and the row is never half
        // swapped: 12 and 30 become 30 and 12.
        const int idA = getLineup(slotA);
        const int idB = getLineup(slotB);
        write(assign(slotA, idB) + ", " + assign(slotB, idA));
    }
    int swapped = 0;
    // Sent even when the order check above left the row alone.
    announce(SET_LINEUP_SUCCESS, swapped);
}

void Lineup::setLineup2(const std::string&, int chariotId) {
    write(assign("chariot_id", chariotId));
}

void Lineup::setUgStatus(const std::string& name, int value) {
    if (isUgSlot(name)) {
        write(assign(name, value));
    }
}

void Lineup::setLineupUid(int uid) {
    write("`uid` = " + std::to_string(uid));
}

}  // namespace data
