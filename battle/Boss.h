#pragma once

#include <string>
#include <vector>

#include "battle/ChariotUnit.h"
#include "battle/HurtType.h"

// An enemy war chariot carrying enemy general `number` (1 to 4) of the stage being fought. It
// drives in from the right, says its general's line, shoots when the battle tells it to, casts
// its general's enemy skill ("BOOS_SKILL") every skill interval, takes hits and the chariot
// skills' effects, and when its hit points run out explodes, sends "DELETE_BOSS", advances the
// missions and leaves the field 1 s later.
//
// Its casts wait on the pause node "node", which holds while the boss is frozen, in a
// whirlwind, dead, or after the player's chariot fell ("STOP_SKILL"); a held wait goes on
// where it stopped.
class Boss : public ChariotUnit {
  public:
    // Only the first boss of a level's first play is strengthened, never on this level.
    static constexpr int UNSTRENGTHENED_LEVEL = 104;
    // Missions the boss advances: this panel counts skill kills of the general it names; the
    // panels 11 to 15 the kills of generals of quality 1 to 5, panel 0 any other.
    static constexpr int MISSION_SKILL_KILL = 19;
    static constexpr int MISSION_QUALITY_BASE = 10;

    // `exempt` spares it the first-play strengthening (the battle passes false).
    static Boss* create(int number, bool exempt);
    // The enemy chariot's quality by its level: 1 to 20 gives 1, … 81 to 100 gives 5; above 100
    // gives 0, 0 and below give 2.
    static int qualityOfLevel(int level);

    bool init() override;
    void initData();
    // The shooting pose towards `target`; nothing while frozen.
    void attack(const engine::Vec2& target, const engine::Vec2& offset);

    int getAttack() const { return attack_; }
    int getMaxHP() const { return maxHP_; }
    int getHP() const { return hp_; }
    bool getBingShuang() const { return frozen_; }

    // Shows the general's line over the chariot for a while; nothing for an empty line.
    void Dialogue();
    // Says the line and starts casting every skill interval.
    void startSkill();

    // A hit; 1 when it killed the boss.
    int hurt(float attack, int kind, int critChance, float critDamage);
    // At least 1 point of damage; 1 when it killed the boss. Nothing (0) when dead or
    // invincible.
    int hpReduce(int damage, HurtType type);

    // Chariot skills. A second freezing or whirlwind while one runs is ignored.
    void setBingShuang(int seconds, float fraction);
    void setKuangFeng(int seconds, float fraction);
    void setEGui(int damage);
    // Enemy skills; a new cast replaces the pending end of the earlier one.
    void defenseUp(int seconds, int percent);
    void WuDi(int seconds);
    // Dazing, which the general skills try on every target, does not hold a chariot.
    void setSheShui(int, float) {}

    // A countdown bar over the boss, draining in `seconds`.
    void addLoadingBar(int seconds);
    void beBingShuang(bool frozen);
    // Highlights the boss while a chariot skill is aimed at it.
    void beChoose(bool chosen);
    void skillStop();
    void skillResume();

  private:
    void cast();
    void die();
    // The pause node holds while anything keeps the boss from casting.
    void holdSkills();

    int number_ = 0;
    bool exempt_ = false;
    int gid_ = 0;
    int maxHP_ = 0;
    int hp_ = 0;
    int attackPower_ = 0;
    int attack_ = 0;
    float attackInterval_ = 0;
    StackedStat defense_;
    // The defence rises the pending end takes off: its own and those of the casts it replaced.
    std::vector<int> defenseRises_;
    bool frozen_ = false;
    bool kuangFeng_ = false;
    bool stopped_ = false;
    engine::Node* pauseNode_ = nullptr;
    engine::VariantMap skillMap_;
};
