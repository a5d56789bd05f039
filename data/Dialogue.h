#pragma once

#include <string>

#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// The texts spoken in battles and in the new-player guide. A missing row or column reads as an
// empty list or empty text.
class Dialogue : public Singleton<Dialogue> {
    friend class Singleton<Dialogue>;

  public:
    static const char* const TABLE_DIALOGUE_NORMAL;
    static const char* const TABLE_DIALOGUE_HARD;
    static const char* const TABLE_DIALOGUE_BOSS_NORMAL;
    static const char* const TABLE_DIALOGUE_BOSS_HARD;
    static const char* const TABLE_DIALOGUE_NEWHAND;

    // Enemy chariots 1 to this many have an entering line (columns g1 ...).
    static constexpr int BOSS_LINE_COUNT = 4;

    // The stage's opening conversation in line order; difficulty 0 normal, else hard.
    engine::VariantVector getDialogueByLevel(int stageId, int difficulty);
    engine::VariantVector getDialogueThisLevel();
    // The line enemy chariot n says when it enters the current stage.
    std::string getBossDialogueByNum(int n);
    std::string getEndDialogue(bool win);
    std::string getNewHandDialogueByID(int id);
    // Brings the four battle dialogue tables up to date from their schemas and seed files.
    void init();

  private:
    Dialogue();

    std::string currentBossText(const std::string& column);

    DBSqlite* db_;
};

}  // namespace data
