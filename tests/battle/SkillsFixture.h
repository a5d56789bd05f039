#pragma once

#include <gtest/gtest.h>

#include "battle/Battle.h"
#include "battle/Caller.h"
#include "battle/General.h"
#include "battle/Soldier.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "engine/platform/Director.h"
#include "engine/sched/Scheduler.h"
#include "support/BattleFixture.h"

namespace battle_test {

// A battle of stage 1-1 opened but not started: nothing spawns and the frame does not run, so
// the units a case places stand where it puts them, and the skills' own timers still run.
class SkillsFixture : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        lineUp("maingeneralid", 1);
        lineUp("assistant1generalid", 2);
        openBattle(101);
    }
    void TearDown() override {
        scheduler()->setTimeScale(1);
        BattleFixture::TearDown();
    }
    static engine::Scheduler* scheduler() {
        return engine::Director::getInstance()->getScheduler();
    }
    static float timeScale() { return scheduler()->getTimeScale(); }
    // An enemy soldier of `sid` standing at `at`, among the enemy soldiers.
    Soldier* enemyAt(const engine::Vec2& at, int sid = 1) {
        battle->addEnemyHelper(1, sid, 1);
        Soldier* soldier = battle->getEnemySoldiers().back();
        soldier->setPosition(at);
        return soldier;
    }
    Soldier* playerAt(const engine::Vec2& at, int sid = 1) {
        battle->addHelper(1, sid, 2);
        Soldier* soldier = battle->getPlayerSoldiers().back();
        soldier->setPosition(at);
        return soldier;
    }
    // A catapult done with its entry (hits reach it), standing at `at`.
    Caller* catapultAt(const engine::Vec2& at) {
        engine::VariantMap general;
        general["blood"] = 1000;
        general["attack"] = 100;
        general["defense"] = 10;
        Caller* catapult = Caller::create(general, 50, 50, 100, 3.6f);
        battle->getBattlefield()->addChild(catapult);
        battle->addCatapult(catapult);
        step(2.1f);
        catapult->setPosition(at);
        return catapult;
    }
    static void useGeneralSkill(int id, int quality = 1, int slot = 2) {
        engine::VariantMap use;
        use["id"] = id;
        use["quality"] = quality;
        use["tag"] = slot;
        custom::send(USE_GENERAL_SKILL, use);
    }
    static void useChariotSkill(int id, int quality = 1) {
        engine::VariantMap use;
        use["id"] = id;
        use["quality"] = quality;
        use["tag"] = 1;
        custom::send(USE_CHARIOT_SKILL, use);
    }
    static void castEnemySkill(int sid, int attack = 100, const engine::Vec2& at = {1100, 360}) {
        engine::VariantMap cast;
        cast["sid"] = sid;
        cast["gid"] = 41;
        cast["attack"] = attack;
        cast["blood"] = 1000;
        cast["defense"] = 50;
        cast["num"] = 1;
        cast["x"] = at.x;
        cast["y"] = at.y;
        custom::send(BOOS_SKILL, cast);
    }
};

}  // namespace battle_test
