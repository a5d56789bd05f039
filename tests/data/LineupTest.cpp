/*
 * Checks reads and writes of the player's lineup row: five general slots, a chariot and two slot
 * states. Tests start from the same known row, call Lineup and compare the stored row as well as
 * the messages sent. Through setLineup a set announces 1 and a swap 0, while a refused name
 * changes nothing and sends nothing. Slots hold the ids of owned generals, which getLineupMapData
 * turns into the generals' data.
 */
#include <string>
#include <vector>

#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "data/General.h"
#include "data/Lineup.h"
#include "support/DataFixture.h"

namespace {

using data::Lineup;
using data_test::EventRecorder;

// Main, assistants 1 to 4, chariot.
using Slots = std::vector<int>;

class LineupTest : public data_test::DataFixture {
  protected:
    void SetUp() override {
        DataFixture::SetUp();
        arrange();
        events.listen(SET_LINEUP_SUCCESS);
    }

    // Mixes filled and empty slots, and the filled ids differ, so a swap or a misplaced write
    // shows in the stored row.
    void arrange() {
        db()->query(
            "UPDATE `user_lineup` SET `maingeneralid` = 12, `assistant1generalid` = 0, "
            "`assistant2generalid` = 7, `assistant3generalid` = 40, `assistant4generalid` = 0, "
            "`chariot_id` = 1, `ug1_status` = 0, `ug2_status` = 0");
    }

    Slots stored() {
        engine::VariantMap row = db()->getRow("SELECT * FROM `user_lineup`").asVariantMap();
        return {row["maingeneralid"].asInt(),       row["assistant1generalid"].asInt(),
                row["assistant2generalid"].asInt(), row["assistant3generalid"].asInt(),
                row["assistant4generalid"].asInt(), row["chariot_id"].asInt()};
    }
};

// An empty payloads list means that the call is refused without a message.
struct LineupCase {
    const char* name;
    std::string slotA;
    std::string slotB;  // empty: set slotA to id
    int id;
    Slots after;
    std::vector<int> payloads;
};

TEST_F(LineupTest, SetsAndSwapsWriteOnlyKnownSlotsAndAnnounceTheirKind) {
    const Slots start = {12, 0, 7, 40, 0, 1};
    // LINEUP_CHARIOT_ID is accepted where the plain column name is not, and the chariot can be set
    // but not swapped. A swap rewrites the row only if the earlier slot is named first; in the
    // other order, or with the same slot twice, the row stays while 0 is still sent. A name must
    // match a known slot as a whole.
    const LineupCase cases[] = {
        {"set a slot", ASSISTANT1GENERALID, "", 9, {12, 9, 7, 40, 0, 1}, {1}},
        {"empty a slot", ASSISTANT3GENERALID, "", 0, {12, 0, 7, 0, 0, 1}, {1}},
        {"set the chariot", LINEUP_CHARIOT_ID, "", 3, {12, 0, 7, 40, 0, 3}, {1}},
        {"set an unknown slot", "chariot_id", "", 3, start, {}},
        {"set a column that is no slot", "uid", "", 5, start, {}},
        {"swap, earlier slot first",
         MAINGENERALID,
         ASSISTANT3GENERALID,
         0,
         {40, 0, 7, 12, 0, 1},
         {0}},
        {"swap with an empty slot",
         ASSISTANT2GENERALID,
         ASSISTANT4GENERALID,
         0,
         {12, 0, 0, 40, 7, 1},
         {0}},
        {"swap, later slot first", ASSISTANT3GENERALID, MAINGENERALID, 0, start, {0}},
        {"swap a slot with itself", ASSISTANT2GENERALID, ASSISTANT2GENERALID, 0, start, {0}},
        {"swap with an unknown slot", MAINGENERALID, "assistant5generalid", 0, start, {}},
        {"swap with the chariot", MAINGENERALID, LINEUP_CHARIOT_ID, 0, start, {}},
        {"swap with a quote in the name", "maingeneralid` = 1 --", MAINGENERALID, 0, start, {}},
    };
    for (const LineupCase& c : cases) {
        SCOPED_TRACE(c.name);
        arrange();
        events.clear();
        // The two overloads differ in the second argument: a number sets a slot, a name swaps two.
        if (c.slotB.empty()) {
            Lineup::getInstance()->setLineup(c.slotA, c.id);
        } else {
            Lineup::getInstance()->setLineup(c.slotA, c.slotB);
        }
        EXPECT_EQ(stored(), c.after);
        std::vector<int> payloads;
        for (const EventRecorder::Record& record : events.of(SET_LINEUP_SUCCESS)) {
            payloads.push_back(record.value.asInt());
        }
        EXPECT_EQ(payloads, c.payloads);
    }
}

TEST_F(LineupTest, ReadsGiveSlotIdsAndOtherWritesSendNothing) {
    Lineup* lineup = Lineup::getInstance();
    EXPECT_EQ(lineup->getLineup(MAINGENERALID), 12);
    EXPECT_EQ(lineup->getLineup(ASSISTANT3GENERALID), 40);
    // The chariot is stored as 1 but reads as 0, because getLineup answers for the general slots
    // and gives 0 for other names.
    EXPECT_EQ(lineup->getLineup(LINEUP_CHARIOT_ID), 0);
    EXPECT_EQ(lineup->getLineup("uid"), 0);

    // setLineup2 writes the chariot even under a name that is no slot, so 4 turns up in the last
    // position.
    lineup->setLineup2("anything", 4);
    lineup->setUgStatus(UG2_STATUS, 1);
    lineup->setUgStatus("ug5_status", 1);
    // A real column that is no slot state is ignored too; otherwise the chariot would end at 1
    // rather than 4.
    lineup->setUgStatus("chariot_id", 1);
    EXPECT_EQ(stored(), (Slots{12, 0, 7, 40, 0, 4}));
    engine::VariantMap row = lineup->getLineupInfomation();
    EXPECT_EQ(row["ug1_status"].asInt(), 0);
    EXPECT_EQ(row["ug2_status"].asInt(), 1);
    EXPECT_EQ(row["uid"].asInt(), 10001);
    EXPECT_TRUE(events.records().empty());
}

TEST_F(LineupTest, MapDataHoldsTheGeneralOfEachSlotAndTheSlotStates) {
    data::General* general = data::General::getInstance();
    const int owned = general->UserGeneralPlus(3, 1);
    // The slot takes the owned id that UserGeneralPlus returned, while the map is compared by gid
    // 3, so the id has to be resolved on the way.
    Lineup::getInstance()->setLineup(ASSISTANT2GENERALID, owned);
    Lineup::getInstance()->setUgStatus(UG1_STATUS, 1);

    engine::VariantMap map = Lineup::getInstance()->getLineupMapData();
    EXPECT_EQ(map["u2"].asVariantMap(), general->getGeneralByGID(3));
    EXPECT_EQ(map["u2"].asVariantMap().at("gid").asInt(), 3);
    // An empty slot (owned id 0) holds what the generals give for gid 0.
    EXPECT_EQ(map["u1"].asVariantMap(), general->getGeneralByGID(0));
    EXPECT_EQ(map["ug1_status"], engine::Variant(1));
    EXPECT_EQ(map["ug2_status"], engine::Variant(0));
    EXPECT_EQ(map.size(), 9u);
}

}  // namespace
