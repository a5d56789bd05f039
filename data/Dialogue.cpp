/*
 * Fetches battle and guide texts from the dialogue tables. Conversations come as rows, while
 * chariot lines and end lines are single cells of one row per stage. The methods for the current
 * battle take stage and difficulty from Level at each call, so Level must already be set to that
 * stage.
 */
#include "data/Dialogue.h"

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "data/Level.h"
#include "data/Shared.h"

namespace data {

const char* const Dialogue::TABLE_DIALOGUE_NORMAL = "dialogue_normal";
const char* const Dialogue::TABLE_DIALOGUE_HARD = "dialogue_hard";
const char* const Dialogue::TABLE_DIALOGUE_BOSS_NORMAL = "dialogue_boss_normal";
const char* const Dialogue::TABLE_DIALOGUE_BOSS_HARD = "dialogue_boss_hard";
const char* const Dialogue::TABLE_DIALOGUE_NEWHAND = "dialogue_newhand";

Dialogue::Dialogue() : db_(DBConnector::getInstance()->open("", false, false)) {}

engine::VariantVector Dialogue::getDialogueByLevel(int stageId, int difficulty) {
    const char* table = difficulty == 0 ? TABLE_DIALOGUE_NORMAL : TABLE_DIALOGUE_HARD;
    // The query asks for no order, so the sort on `id` is what puts the lines in sequence.
    return sortedBy(rowsWhere(db_, table, {{"level", stageId}}), "id");
}

engine::VariantVector Dialogue::getDialogueThisLevel() {
    Level* level = Level::getInstance();
    return getDialogueByLevel(level->getLevelNum(), level->getDifficulty());
}

std::string Dialogue::currentBossText(const std::string& column) {
    Level* level = Level::getInstance();
    const char* table =
        level->getDifficulty() == 0 ? TABLE_DIALOGUE_BOSS_NORMAL : TABLE_DIALOGUE_BOSS_HARD;
    return valueWhere(db_, table, column.c_str(), "level", level->getLevelNum()).asString();
}

// The number becomes part of a column name: 3 reads `g3`. Checking the range first means 0 or 5
// returns empty text without naming a column outside g1 to g4.
std::string Dialogue::getBossDialogueByNum(int n) {
    if (n < 1 || n > BOSS_LINE_COUNT) {
        return "";
    }
    return currentBossText("g" + std::to_string(n));
}

// Both endings are columns of the same stage row that holds the chariot lines.
std::string Dialogue::getEndDialogue(bool win) {
    return currentBossText(win ? "win" : "lose");
}

std::string Dialogue::getNewHandDialogueByID(int id) {
    return valueWhere(db_, TABLE_DIALOGUE_NEWHAND, "dialogue", "id", id).asString();
}

void Dialogue::init() {
    for (const char* table : {TABLE_DIALOGUE_NORMAL, TABLE_DIALOGUE_HARD,
                              TABLE_DIALOGUE_BOSS_NORMAL, TABLE_DIALOGUE_BOSS_HARD}) {
        upgradeTable(db_, table);
    }
}

}  // namespace data
