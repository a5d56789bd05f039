/*
 * Computes fighting strength, upgrade costs, level caps and attributes from levels and base
 * values. Most functions are pure arithmetic on their arguments; the two attribute functions first
 * fetch a row from Chariot or General. Results become int by truncation, not rounding.
 */
#include "data/NumericalHelp.h"

#include <cmath>
#include <string>

#include "data/Chariot.h"
#include "data/General.h"

namespace data {

namespace {

// The name serves twice: as the column of the base value and, with "coe" appended, as the key of
// its coefficient. Null marks an unknown selector.
const char* attributeName(int attribute) {
    switch (attribute) {
        case NumericalHelp::BLOOD:
            return "blood";
        case NumericalHelp::ATTACK:
            return "attack";
        case NumericalHelp::DEFENSE:
            return "defense";
        default:
            return nullptr;
    }
}

}  // namespace

// Blood 101, attack 50 and defense 20 give 20.2 + 15 + 10 = 45.2, so 45.
int NumericalHelp::generalFightingCapacity(int blood, int attack, int defense) {
    return static_cast<int>(blood * 0.2 + attack * 0.3 + defense * 0.5);
}

// The general's weighted sum at half value: the 45.2 above becomes 22.6, so 22.
int NumericalHelp::assistantFightingCapacity(int blood, int attack, int defense) {
    return static_cast<int>((blood * 0.2 + attack * 0.3 + defense * 0.5) * 0.5);
}

int NumericalHelp::chariotFightingCapacity(int attack, int defense) {
    return static_cast<int>(attack * 0.3 + defense * 0.5);
}

// Recurses down to quality 0, whose result of 1 is the neutral factor for quality 1. At level 10,
// quality 1 costs 200 * 1 + 50 = 250, quality 2 costs 1.05 * 250 + 800 = 1062 after truncation,
// and quality 3 builds on that 1062 to reach 2532.
int NumericalHelp::generalRankUpgradeCaculate(int level, int quality) {
    // Each quality builds on the one below; every step is truncated before the next uses it.
    if (quality == 1) {
        return static_cast<int>(static_cast<float>(2 * level * level) *
                                    static_cast<float>(generalRankUpgradeCaculate(level, 0)) +
                                50.0f);
    }
    // Besides ending the recursion, this keeps quality - 2 within the four entries of both arrays.
    if (quality < 2 || quality > 5) {
        return 1;
    }
    // Qualities 2 to 5: the level's share and the fixed part.
    static const float divisors[] = {200.0f, 150.0f, 100.0f, 100.0f};
    static const float addends[] = {800.0f, 1400.0f, 3300.0f, 5000.0f};
    const float below = static_cast<float>(generalRankUpgradeCaculate(level, quality - 1));
    return static_cast<int>((static_cast<float>(level) / divisors[quality - 2] + 1.0f) * below +
                            addends[quality - 2]);
}

int NumericalHelp::commonChariotUpgradeCaculate(int level) {
    return level * (level + 100);
}

// The common cost scaled up with the level, plus 40 per level: level 20 gives 2400 * 1.25 + 800 =
// 3800.
int NumericalHelp::payedChariotUpgradeCaculate(int level) {
    return static_cast<int>(static_cast<float>(level * (level + 100)) *
                                (static_cast<float>(level) / 80.0f + 1.0f) +
                            static_cast<float>(40 * level));
}

// Integer division drops the remainder, so 19 gives 20, while 20, already a multiple, gives 40.
int NumericalHelp::chariotDirectUpMaxLevel(int level) {
    return (level / 20 + 1) * 20;
}

int NumericalHelp::generalDirectUpMaxLevel(int level) {
    return (level / 10 + 1) * 10;
}

// Grows linearly from the row's base value by its increase rate per level. Any other selector,
// BLOOD included, gives 0.
int NumericalHelp::chariotAttributeCaculate(int cid, int level, int quality, int attribute) {
    engine::VariantMap row = Chariot::getInstance()->getChariotByCidAndQuality(cid, quality);
    if (attribute == ATTACK) {
        return row["attack"].asInt() + level * row["attackincreaserate"].asInt();
    }
    if (attribute == DEFENSE) {
        return row["defense"].asInt() + level * row["defenseincreaserate"].asInt();
    }
    return 0;
}

int NumericalHelp::generalAttributeCaculate(int gid, int level, int attribute) {
    const char* name = attributeName(attribute);
    if (!name) {
        return 0;
    }
    const engine::VariantMap& row = General::getInstance()->generalRow(gid);
    // The row is a const reference, so it is searched with find instead of operator[], which would
    // need a map it may insert into.
    const auto field = [](const engine::VariantMap& map,
                          const std::string& key) -> const engine::Variant& {
        const auto found = map.find(key);
        return found == map.end() ? engine::Variant::Null : found->second;
    };
    const int base = field(row, name).asInt();
    const float coe =
        field(field(row, "generalcoefficient").asVariantMap(), std::string(name) + "coe").asFloat();
    // The product is formed in single precision, the level ratio divided in single precision;
    // pow and the sum are in double precision.
    const double scaled = static_cast<double>(static_cast<float>(base) * coe);
    // The level term equals the base at level 100: base 200 with coefficient 1.5 gives 300 + 200 =
    // 500. At level 0 only the scaled base remains.
    const double ratio = static_cast<double>(static_cast<float>(level) / 100.0f);
    return static_cast<int>(scaled + static_cast<double>(base) * std::pow(ratio, 1.1));
}

}  // namespace data
