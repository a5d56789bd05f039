#pragma once

#include <vector>

#include "battle/ChariotUnit.h"

// The player's war chariot: one per battle, at the left end of the lanes. It carries the
// line-up's main general and four assistants; its hit points, attack and defence come from the
// main general, the selected chariot and the combination skills. It aims and shoots when the
// battle tells it to, takes enemy hits, applies general skills 2, 5, 7 and 9 to itself and, when
// its hit points reach zero, blows up once and ends the battle as a defeat ("GAME_RESULT" with no
// payload, 1 s later).
class General : public ChariotUnit {
  public:
    // The combination skills the chariot reads.
    static constexpr int COE_DODGE = 111800;
    static constexpr int COE_DEFENSE = 111500;
    static constexpr int COE_HIT_POINTS = 112100;

    static General* create();

    bool init() override;
    // Stats and picture from the line-up, the selected chariot and the combination skills.
    void initData();
    // "USE_GENERAL_SKILL": skills 2, 5, 7 and 9 act on the chariot, the next frame.
    void initSkillListener();

    // The shooting pose towards `target`; nothing once dead.
    void attact(const engine::Vec2& target, const engine::Vec2& offset);

    float getAttack() const { return static_cast<float>(attack_.value()); }
    bool getManLi() const { return manLi_; }
    bool getNuJi() const { return nuJi_; }
    // "g0" the main general, "g1" … "g4" the assistants, "cid" the chariot: each {"blood",
    // "attack", "defense"}, for the soldiers the battle sends.
    engine::VariantMap getGeneralData() const { return generalData_; }

    // An enemy hit: it may be dodged, it may be critical, and it is reduced while skill 2 lasts.
    // `kind` is not used. Nothing happens while invincible or dead, not even the sound.
    void hurt(float attack, int kind, int critChance, float critDamage);
    // Damage taken directly (skills, contact); nothing while invincible or dead.
    void hpReduce(int damage);
    int getHP() const { return hp_; }
    // Flames from the weapon for `seconds` (general skill 1).
    void lieYan(int seconds);

  private:
    void applySkill(int id, const engine::VariantMap& row);
    // Shows the skill's looping effect, plays its sound and cancels the pending end of its
    // earlier cast.
    void startSkill(int id, const char* name, const char* file, float scale,
                    const engine::Vec2& position, int sound);
    void jianYi(float reduction, int seconds);
    void manLi(float hitPointCost, float attackRise, int seconds);
    void nuJi(float chanceRise, int restoreSeconds, int seconds);
    void die();

    int maxHP_ = 0;
    int hp_ = 0;
    StackedStat attack_;
    int defense_ = 0;
    bool reducing_ = false;
    // The damage reduction of the running skill-2 cast, 0 to 1.
    float reduction_ = 0;
    bool manLi_ = false;
    bool nuJi_ = false;
    // The attack rises the pending skill-5 end takes off: its own and those of earlier casts
    // whose ends it cancelled.
    std::vector<int> manLiRises_;
    engine::VariantMap generalData_;
};
