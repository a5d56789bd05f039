/*
 * Checks that the seeded stage tables agree with each other and with the generals, soldiers,
 * skills, chariots and goods they name, and that the fights they describe are balanced. The first
 * tests compare columns read by plain SQL. The balance tests go through the Battle and Level
 * singletons instead, so they see the enemy values as the game computes them. Those singletons
 * remember the selected stage, so a stage has to be selected before its row or its generals are
 * read.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/DBSqlite.h"
#include "data/Battle.h"
#include "data/Level.h"
#include "data/NumericalHelp.h"
#include "support/DataFixture.h"

namespace {

using engine::Variant;
using engine::VariantMap;

std::string str(int v) {
    return std::to_string(v);
}

class SeedStageTest : public data_test::DataFixture {
  protected:
    // A stage id is chapter * 100 + n, with n from 1 to 10: chapter 1 has 101 to 110 and chapter 5
    // has 501 to 510, fifty ids in all.
    static std::set<int> stageIds() {
        std::set<int> ids;
        for (int chapter = 1; chapter <= 5; ++chapter) {
            for (int n = 1; n <= 10; ++n) {
                ids.insert(chapter * 100 + n);
            }
        }
        return ids;
    }

    // Uses the first entry of each row's map, so the query must select a single column. The set
    // hides order and repeats.
    std::set<int> ints(const std::string& sql) {
        std::set<int> found;
        for (const Variant& row : db()->getAll(sql).asVariantVector()) {
            found.insert(row.asVariantMap().begin()->second.asInt());
        }
        return found;
    }

    // Table and key are pasted into the SQL between backquotes, so they must be plain names, as
    // the constants passed by the tests are. The rows are returned as separate maps, ordered by
    // key so that failures appear in stage order.
    std::vector<VariantMap> rows(const std::string& table, const std::string& key) {
        std::vector<VariantMap> found;
        for (const Variant& row :
             db()->getAll("SELECT * FROM `" + table + "` ORDER BY `" + key + "`")
                 .asVariantVector()) {
            found.push_back(row.asVariantMap());
        }
        return found;
    }

    // Enemy generals of a stage row, in order (the battle stops at the first empty one).
    static int generalCount(VariantMap& row) {
        int k = 0;
        // The bound is tested first, so no g5 column is ever asked for. A row with g1_id 0 gives
        // 0; ids 7, 9, 0, 4 give 2, because counting ends at the gap.
        while (k < 4 && row["g" + str(k + 1) + "_id"].asInt() != 0) {
            ++k;
        }
        return k;
    }

    // Enemy general k of a stage, as the battle reads it.
    VariantMap enemyGeneral(int stage, int difficulty, int k) {
        // The second call takes only k, so it relies on the stage selected by the first; keep them
        // together and in this order. Battle still has this stage selected after the return. k
        // counts from 1, like the g1 to g4 columns.
        data::Battle::getInstance()->getBattleByID(stage, difficulty);
        return data::Battle::getInstance()->getLevelGeneralById(k);
    }

    // Total hit points of a stage's enemy chariots (before the first-fight strengthening).
    int bossHitPoints(int stage, int difficulty) {
        data::Battle::getInstance()->getBattleByID(stage, difficulty);
        VariantMap row = data::Battle::getInstance()->getCurrentData();
        int total = 0;
        for (int k = 1; k <= generalCount(row); ++k) {
            const int blood = enemyGeneral(stage, difficulty, k)["blood"].asInt();
            // A general counts with its blood multiplied by its blood_time: a blood of 500 with a
            // blood_time of 3 adds 1500. The blood comes from Battle, the multiplier straight from
            // the stage row.
            total += row["g" + str(k) + "_blood_time"].asInt() * blood;
        }
        return total;
    }
};

// Indexed by difficulty, 0 for normal and 1 for hard, the same numbers that getBattleByID takes.
// Both arrays must keep this order.
const char* const STAGE_TABLES[2] = {"battle_normal", "battle_hard"};
const char* const GROUP_TABLES[2] = {"battle_new_normal", "battle_new_hard"};

TEST_F(SeedStageTest, EveryStageHasOneRowInEachStageTable) {
    // The stage id column has a different name from table to table, so each table is listed with
    // its own.
    const std::pair<const char*, const char*> tables[] = {
        {"battle_normal", "id"},    {"battle_hard", "id"}, {"battle_new_normal", "lid"},
        {"battle_new_hard", "lid"}, {"level", "lid"},      {"barrier_list", "num"},
    };
    for (const auto& [table, key] : tables) {
        EXPECT_EQ(stageIds(), ints(std::string("SELECT `") + key + "` FROM `" + table + "`"))
            << table;
    }
    EXPECT_EQ(1, db()->getOne("SELECT COUNT(*) FROM `battle_setting`").asInt());
    EXPECT_EQ(0, db()->getOne("SELECT COUNT(*) FROM `data_test`").asInt());
}

TEST_F(SeedStageTest, StagesNameGeneralsSkillsSoldiersAndChariotsThatExist) {
    const std::set<int> generals = ints("SELECT `gid` FROM `general`");
    const std::set<int> enemySkills = ints("SELECT `sid` FROM `skill_enemy`");
    const std::set<int> large = ints("SELECT `sid` FROM `ssoldier`");
    for (int difficulty = 0; difficulty <= 1; ++difficulty) {
        for (VariantMap row : rows(STAGE_TABLES[difficulty], "id")) {
            SCOPED_TRACE(std::string(STAGE_TABLES[difficulty]) + " " + row["id"].asString());
            const int count = generalCount(row);
            // Without an enemy chariot the battle can never be won.
            EXPECT_GE(count, 1);
            // generalCount() stops at the first empty slot, so a general in a later slot would
            // never be counted. With four generals the loop has nothing to check.
            for (int k = count + 1; k <= 4; ++k) {
                EXPECT_EQ(0, row["g" + str(k) + "_id"].asInt()) << "a gap before general " << k;
            }
            for (int k = 1; k <= count; ++k) {
                // Builds the column name from the current general: for k = 2 the suffix _level
                // reads g2_level.
                auto value = [&](const char* suffix) { return row["g" + str(k) + suffix]; };
                const int gid = value("_id").asInt();
                // Stops the test here, because the next query looks up the general's skill by this
                // gid and would find no row.
                ASSERT_TRUE(generals.count(gid)) << gid;
                const int skill =
                    db()->getOne("SELECT `enemyskillid` FROM `general` WHERE `gid` = " + str(gid))
                        .asInt();
                EXPECT_TRUE(enemySkills.count(skill)) << skill;
                // A skill id is type * 100 + level, so 1405 splits into type 14 and level 5. Both
                // parts have to stay in the ranges 1 to 14 and 1 to 5.
                EXPECT_GE(skill / 100, 1);
                EXPECT_LE(skill / 100, 14);
                EXPECT_GE(skill % 100, 1);
                EXPECT_LE(skill % 100, 5);
                EXPECT_GE(value("_level").asInt(), 1);
                for (const char* percent :
                     {"_blood_percent", "_attack_percent", "_defence_percent"}) {
                    EXPECT_GT(value(percent).asInt(), 0) << percent;
                }
                // The shot divides by the attack seconds; the skill timer repeats every skill
                // seconds.
                EXPECT_GT(value("_attack_sec").asFloat(), 0.0f);
                EXPECT_GE(value("_skill_sec").asInt(), 5);
                EXPECT_GE(value("_blood_time").asInt(), 1);
                EXPECT_GE(value("_appear_sec").asInt(), 0);
            }
            const int cid = row["chid"].asInt();
            const int chariotLevel = row["ch_level"].asInt();
            ASSERT_GE(chariotLevel, 1);
            ASSERT_LE(chariotLevel, 100);
            // Twenty levels share one quality: levels 1 to 20 give 1, level 21 gives 2 and level
            // 100 gives 5. Subtracting 1 first keeps level 20 in the first band. The asserts above
            // keep the result between 1 and 5.
            const int quality = (chariotLevel - 1) / 20 + 1;
            EXPECT_EQ(1, db()->getOne("SELECT COUNT(*) FROM `chariot_data` WHERE `cid` = " +
                                      str(cid) + " AND `quality` = " + str(quality))
                             .asInt())
                << "chariot " << cid << " level " << chariotLevel;
            // A normal stage has to fill the soldier slots ss1 to ss3, a hard one ss1 to ss6, all
            // with ids of large soldiers.
            const int timed = difficulty == 0 ? 3 : 6;
            for (int i = 1; i <= timed; ++i) {
                EXPECT_TRUE(large.count(row["ss" + str(i) + "_id"].asInt())) << "ss" << i;
            }
            EXPECT_GE(row["all_sec"].asInt(), timed);
        }
    }
}

TEST_F(SeedStageTest, EnemyGroupsAreOrdinarySoldierIdsEachEndedBySlash) {
    const std::set<int> soldiers = ints("SELECT `sid` FROM `soldier`");
    // A slash has to follow each id, the last one included: 1/2/ matches, while 1/2 and an empty
    // text do not.
    const std::regex form("([0-9]+/)+");
    for (const char* table : GROUP_TABLES) {
        for (VariantMap row : rows(table, "lid")) {
            for (int k = 1; k <= 6; ++k) {
                const std::string text = row["type" + str(k)].asString();
                SCOPED_TRACE(std::string(table) + " " + row["lid"].asString() + " " + text);
                EXPECT_TRUE(std::regex_match(text, form));
                size_t start = 0;
                // For 1/12/ the first slash is at 1 and gives id 1, then start moves to 2; the
                // next slash at 4 gives 12 and start becomes 5, where no slash is left and the
                // loop ends. An id without its slash would not be looked up here, which is why the
                // form is checked first.
                for (size_t end = text.find('/'); end != std::string::npos;
                     end = text.find('/', start)) {
                    EXPECT_TRUE(soldiers.count(std::stoi(text.substr(start, end - start))));
                    start = end + 1;
                }
            }
        }
    }
}

TEST_F(SeedStageTest, StageCardsAndRewardsNameWhatTheyShow) {
    const std::set<int> generals = ints("SELECT `gid` FROM `general`");
    for (VariantMap row : rows("level", "lid")) {
        SCOPED_TRACE("level " + row["lid"].asString());
        EXPECT_TRUE(generals.count(row["gid"].asInt()));
        EXPECT_FALSE(row["name"].asString().empty());
        EXPECT_FALSE(row["stage"].asString().empty());
        EXPECT_FALSE(row["level"].asString().empty());
        EXPECT_GE(row["coe"].asFloat(), 1.0f);
    }

    std::set<int> chaptersWithGenerals;
    for (VariantMap row : rows("barrier_list", "num")) {
        const int num = row["num"].asInt();
        SCOPED_TRACE("barrier_list " + str(num));
        // The chapter is the stage number without its last two digits: stage 305 belongs to bid 3.
        EXPECT_EQ(num / 100, row["bid"].asInt());
        int named = 0;
        for (int k = 1; k <= 3; ++k) {
            const int gid = row["out_gid" + str(k)].asInt();
            const int chance = row["out_gid" + str(k) + "_p"].asInt();
            EXPECT_GE(chance, 0);
            EXPECT_LE(chance, 100);
            // An unused slot has gid 0 and must not carry a chance. It is skipped before the name
            // and fragment lookups, which need a real general, and does not count as named.
            if (gid == 0) {
                EXPECT_EQ(0, chance);
                continue;
            }
            ++named;
            // The stage row repeats the general's name, so renaming a general means changing both
            // tables.
            EXPECT_EQ(
                db()->getOne("SELECT `name` FROM `general` WHERE `gid` = " + str(gid)).asString(),
                row["out_gname" + str(k)].asString());
            // The catalogue tells the player where a general's fragments drop.
            EXPECT_EQ(1,
                      db()->getOne("SELECT COUNT(*) FROM `generalfragment_falling` WHERE `gid` = " +
                                   str(gid) + " AND `barrier` = " + str(num))
                          .asInt())
                << "general " << gid;
        }
        // The drops pop-up shows out_num general drops, the first ones.
        EXPECT_EQ(named, row["out_num"].asInt());
        // One stage with a general is enough for its chapter to pass the check after the loop.
        if (named > 0) {
            chaptersWithGenerals.insert(num / 100);
        }
        const int goods = row["out2_goods_id"].asInt();
        EXPECT_GE(goods, 1);
        EXPECT_LE(goods, 4);
        EXPECT_EQ(db()->getOne("SELECT `goods_name` FROM `goods` WHERE `goods_id` = " + str(goods))
                      .asString(),
                  row["out2_goods_name"].asString());
        EXPECT_GT(row["out_gold"].asInt(), 0);
        EXPECT_GT(row["out2_gold"].asInt(), 0);
    }
    // The slot machine draws a row with generals from the stage's chapter.
    EXPECT_EQ((std::set<int>{1, 2, 3, 4, 5}), chaptersWithGenerals);
}

TEST_F(SeedStageTest, TheStartingProgressOpensOnARealStage) {
    VariantMap row = data::Level::getInstance()->getUserBarrier();
    EXPECT_EQ(0, row["barrier_num"].asInt());
    EXPECT_EQ(0, row["elite_barrier_num"].asInt());
    // The two progress numbers above are 0, which is no stage id, but these three columns must
    // already hold one of the ids 101 to 510.
    for (const char* last : {"last_barrier_num", "last_elite_barrier_num", "barrier_key"}) {
        EXPECT_TRUE(stageIds().count(row[last].asInt())) << last;
    }
    EXPECT_EQ(0, row["last_hard_level"].asInt());
}

TEST_F(SeedStageTest, EnemiesGrowStrongerChapterByChapterAndOnHard) {
    for (int difficulty = 0; difficulty <= 1; ++difficulty) {
        // Starts again at 0 for each difficulty, so chapter 1 only needs a positive average. From
        // then on a chapter's average must be more than 1.3 times the one before: after 1000, 1300
        // is not enough.
        double previous = 0;
        for (int chapter = 1; chapter <= 5; ++chapter) {
            double sum = 0;
            for (int n = 1; n <= 10; ++n) {
                sum += bossHitPoints(chapter * 100 + n, difficulty);
            }
            EXPECT_GT(sum / 10, previous * 1.3)
                << "difficulty " << difficulty << " chapter " << chapter;
            previous = sum / 10;
        }
    }
    // The averages above could hide a single weak stage, so hard is compared with normal stage by
    // stage.
    for (int stage : stageIds()) {
        EXPECT_GT(bossHitPoints(stage, 1), bossHitPoints(stage, 0)) << stage;
    }
}

// One hit as the battle deals it between soldiers: at least a fifth of the attack, doubled
// when the attacker's type counters the target's, halved the other way round.
int hit(int attack, int defense, int attackerType, int targetType) {
    // Attack 100 against defense 30 deals 70; against defense 95 the difference of 5 is raised to
    // 20. The type factor comes afterwards: type 1 hitting type 2 turns the 70 into 140, type 2
    // hitting type 1 into 35, and equal types leave it at 70.
    int damage = std::max(attack - defense, static_cast<int>(attack * 0.2));
    // Types are used as indexes, so they must be 1 to 3; entry 0 is only padding.
    const int beats[4] = {0, 2, 3, 1};  // type t beats beats[t]
    if (beats[attackerType] == targetType) {
        damage *= 2;
    } else if (beats[targetType] == attackerType) {
        damage = static_cast<int>(damage * 0.5);
    }
    // Truncation can reach 0: attack 4 against defense 10 gives 0.8, cut to 0. The minimum of 1
    // also keeps the divisions by hit() in the test below from dividing by zero.
    return std::max(damage, 1);
}

TEST_F(SeedStageTest, FirstStagesFavourTheStartingGeneralsSoldiers) {
    // The first-run gift: general 1 at level 1, leading its first soldier kind.
    using data::NumericalHelp;
    const int gift = 1;
    const int giftSoldier =
        db()->getOne("SELECT `soldier1` FROM `general` WHERE `gid` = " + str(gift)).asInt();
    VariantMap own =
        db()->getRow("SELECT * FROM `soldier` WHERE `sid` = " + str(giftSoldier)).asVariantMap();
    // The last argument picks the factor: 0 for blood, 1 for attack, 2 for defense. The soldier's
    // own value is multiplied by it and the product cut to a whole number, as is done for the foe
    // below.
    const int ownHp = static_cast<int>(own["blood"].asFloat() *
                                       NumericalHelp::generalAttributeCaculate(gift, 1, 0));
    const int ownAttack = static_cast<int>(own["attack"].asFloat() *
                                           NumericalHelp::generalAttributeCaculate(gift, 1, 1));
    const int ownDefense = static_cast<int>(own["defense"].asFloat() *
                                            NumericalHelp::generalAttributeCaculate(gift, 1, 2));
    const int ownType = own["type"].asInt();

    for (int stage : {101, 102, 103}) {
        // Selects the stage before getCurrentData() and getNewBattleByID() are asked about it.
        data::Level::getInstance()->startBattle(stage, 0);
        VariantMap row = data::Battle::getInstance()->getCurrentData();
        // Enemy soldiers take the stats of the stage's last general.
        VariantMap leader = enemyGeneral(stage, 0, generalCount(row));
        for (const Variant& group : data::Battle::getInstance()->getNewBattleByID(stage)) {
            const engine::VariantVector ids = group.asVariantVector();
            // Leaves out the last two entries of a group: of five, only the first three are looked
            // up as soldiers. Adding to i instead of subtracting from size() matters, since the
            // unsigned size of a shorter group would wrap around to a huge bound.
            for (size_t i = 0; i + 2 < ids.size(); ++i) {
                VariantMap foe =
                    db()->getRow("SELECT * FROM `soldier` WHERE `sid` = " + ids[i].asString())
                        .asVariantMap();
                SCOPED_TRACE(str(stage) + " soldier " + ids[i].asString());
                const int foeHp =
                    static_cast<int>(foe["blood"].asFloat() * leader["blood"].asFloat());
                const int foeAttack =
                    static_cast<int>(foe["attack"].asFloat() * leader["attack"].asFloat());
                const int foeDefense =
                    static_cast<int>(foe["defense"].asFloat() * leader["defense"].asFloat());
                const int foeType = foe["type"].asInt();
                // Hits needed to bring the foe to 0, rounded up: 100 hit points at 30 a hit take 4
                // hits.
                const int ownHits = static_cast<int>(
                    std::ceil(double(foeHp) / hit(ownAttack, foeDefense, ownType, foeType)));
                const int foeHits = static_cast<int>(
                    std::ceil(double(ownHp) / hit(foeAttack, ownDefense, foeType, ownType)));
                // The starting soldier must win in less than half the hits the foe needs: if it
                // takes 3 hits, the foe has to need at least 7.
                EXPECT_LT(ownHits * 2, foeHits) << ownHits << " against " << foeHits;
            }
        }
    }
}

}  // namespace
