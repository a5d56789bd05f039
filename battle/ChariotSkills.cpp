// The player's chariot skill: its banner with the battle paused, the aiming in slow motion with
// a five-step countdown, the choice of the target and the six skills' strikes.

#include <cmath>

#include "battle/Battle.h"
#include "battle/Boss.h"
#include "battle/Caller.h"
#include "battle/Dravik.h"
#include "battle/General.h"
#include "battle/LiBa.h"
#include "battle/UnitEffects.h"
#include "battle/UnitList.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "core/UIHelpers.h"
#include "data/Music.h"
#include "data/Skill.h"
#include "engine/action/Actions.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/sched/Scheduler.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

namespace {

constexpr int SKILL_Z = 6;
constexpr int EFFECT_Z = 3;
// At this time scale 0.1 s of game time lasts one second for the player. The countdown's interval
// and delay are given in game time, so its steps come about a second apart, the first after about
// 0.8 s.
constexpr float AIMING_TIME_SCALE = 0.1f;
constexpr float COUNTDOWN_INTERVAL = 0.1f;
// countDown needs six calls: five show the digits 5 to 1, and the sixth finds 0 and ends the
// aiming. The repeats are counted after the first call, so this number and COUNTDOWN_START have to
// change together.
constexpr unsigned COUNTDOWN_REPEATS = 5;
constexpr float COUNTDOWN_DELAY = 0.08f;
constexpr int COUNTDOWN_START = 5;
constexpr float RING_OFFSET_Y = -90;
constexpr float WAVE_GAP_SECONDS = 0.2f;
constexpr int WAVE_SIZE = 6;
const char* const COUNTDOWN_KEY = "countDown";

struct ChariotSkill {
    const char* name;
    int sound;
};

// Indexed by id - 11, so the rows must stay in the order of the ids 11 to 16. The banner shows the
// picture, and the sound plays when the skill is fired.
const ChariotSkill CHARIOT_SKILLS[] = {{"nuyu1.png", data::Music::NUYU},
                                       {"tianhuo1.png", data::Music::TIANHUO},
                                       {"bingshuang1.png", data::Music::BINGSHUANG},
                                       {"leidian1.png", data::Music::LEIDIAN},
                                       {"kuangfeng1.png", data::Music::KUANGFENG},
                                       {"egui1.png", data::Music::EGUI}};

// Guards the table above: any other id would index outside its six rows.
bool isChariotSkill(int id) {
    return id >= 11 && id <= 16;
}

// Used both for marking fences during the aiming and for hitting them in the strike, so the fences
// shown as targets belong to the skills that can damage them.
bool strikesFences(int id) {
    return id == 11 || id == 12 || id == 14;
}

}  // namespace

float Battle::aimingRadius(int quality) {
    // The last two factors multiply to about 1, so the radius is 40 for each quality step plus
    // 160: about 200 at quality 1 and 360 at quality 5.
    return (40.0f * static_cast<float>(quality) + 160.0f) * 1.3333334f * 0.75f;
}

void Battle::initChariotSkillListener() {
    addListener(USE_CHARIOT_SKILL,
                [this](const engine::VariantMap& payload) { onUseChariotSkill(payload); });
}

// Starts the chain: banner, aiming, then firing by touch or by countdown. An absent key reads 0,
// and so does a parameter the skill row lacks. skillParams_ is read again when the blow lands, so
// it has to keep its values until then.
void Battle::onUseChariotSkill(const engine::VariantMap& payload) {
    auto value = [&payload](const char* key) {
        auto found = payload.find(key);
        return found != payload.end() ? found->second.asInt() : 0;
    };
    const int id = value("id");
    const int quality = value("quality");
    const engine::VariantMap row = data::Skill::getInstance()->getSkillData(id, quality);
    const char* const params[] = {"param1", "param2", "param3", "param4"};
    for (int i = 0; i < 4; ++i) {
        auto found = row.find(params[i]);
        skillParams_[i] = found != row.end() ? found->second.asFloat() : 0.0f;
    }
    playChariotSkillEffect(id);
    // Id and quality are copied into the callback, because the payload is a reference that need
    // not outlive this call.
    runOnCarrier(BANNER_SECONDS, [this, quality, id] { startSkillAiming(quality, id); });
}

void Battle::playChariotSkillEffect(int id) {
    const char* name = isChariotSkill(id) ? CHARIOT_SKILLS[id - 11].name : "";
    gamePauses();
    // The callback undoes both halves of this method: it lets the battle go on and takes away the
    // two bars, which it finds by the names given below.
    showBanner("dian.png", name, true, [this] {
        gameGoons();
        removeChildByName("bar_top");
        removeChildByName("bar_bottom");
    });
    for (const char* bar : {"bar_bottom", "bar_top"}) {
        engine::Sprite* sprite = engine::Sprite::create("1112.png");
        if (sprite == nullptr) {
            continue;
        }
        const engine::Size size = sprite->getContentSize();
        if (size.width > 0) {
            // The bar is made a fifth wider than the screen: a picture 640 wide on a visible width
            // of 1280 gets the scale 2.4. A width of 0 would divide by zero, so such a picture
            // keeps its own scale.
            sprite->setScale(visible_.width / size.width * 1.2f);
        }
        // The fifth character tells the two names apart: 't' in "bar_top", 'b' in "bar_bottom".
        // Half the picture's height then sets it against the upper or the lower edge.
        const float y = bar[4] == 't' ? visible_.height - size.height / 2 : size.height / 2;
        sprite->setPosition(visible_.width / 2, y);
        sprite->setTag(PAUSE_EXEMPT_TAG);
        addChild(sprite, SKILL_Z, bar);
    }
}

void Battle::startSkillAiming(int quality, int id) {
    engine::Node* veil = engine::LayoutLoader::createNode("shijianbianman.csb");
    veil->setContentSize(visible_);
    engine::LayoutLoader::doLayout(veil);
    addChild(veil, SKILL_Z, "shijian");
    engine::Timeline* timeline = engine::LayoutLoader::createTimeline("shijianbianman.csb");
    veil->runAction(timeline);
    // Ten times the speed cancels the time scale of 0.1 set further down, so the veil moves at its
    // normal pace while the battle crawls.
    timeline->setTimeSpeed(10.0f);
    timeline->gotoFrameAndPlay(0, true);

    countdownValue_ = COUNTDOWN_START;
    schedule([this](float dt) { countDown(dt); }, COUNTDOWN_INTERVAL, COUNTDOWN_REPEATS,
             COUNTDOWN_DELAY, COUNTDOWN_KEY);

    // An invisible layer over the whole visible area takes the aiming touches and swallows them,
    // so they do not reach what lies beneath it.
    engine::Layout* touch = engine::Layout::create();
    touch->setContentSize(visible_);
    touch->setTouchEnabled(true);
    touch->setSwallowTouches(true);
    touch->addTouchEventListener([this](engine::Ref* sender, engine::Widget::TouchEventType type) {
        touchEvent(sender, type);
    });
    addChild(touch, SKILL_Z, "touch");

    data::Music::getInstance()->playEffect(data::Music::TOUCH);
    // From here until restoreTimeScale the battle runs in slow motion. Both ways out, the end of a
    // touch and the end of the countdown, have to restore the scale and the Draviks' own speed,
    // which is set separately on the next line.
    engine::Director::getInstance()->getScheduler()->setTimeScale(AIMING_TIME_SCALE);
    slowDraviks(true);
    aimingRadius_ = aimingRadius(quality);
    engine::setRetained(chosenBoss_, static_cast<Boss*>(nullptr));
    // aimingSkill_ is the pending skill, with 0 for none. While it is 0 touches do nothing, and
    // the countdown closes the aiming without firing.
    if (isChariotSkill(id)) {
        aimingSkill_ = id;
    }
}

void Battle::chooseTarget() {
    engine::setRetained(chosenBoss_, static_cast<Boss*>(nullptr));
    for (Boss* boss : *bosses_) {
        // A boss close enough to the aim point takes the skill alone, so the marks on soldiers and
        // catapults are cleared. Bosses are tried in list order and the first within reach wins,
        // even if a later one is nearer.
        if (boss->getPosition().distance(aimPoint_) < BOSS_PICK_DISTANCE) {
            boss->beChoose(true);
            for (Soldier* soldier : *enemySoldiers_) {
                soldier->beChoose(false);
            }
            for (Caller* catapult : catapults_) {
                catapult->beChoose(false);
            }
            engine::setRetained(chosenBoss_, boss);
            return;
        }
        boss->beChoose(false);
    }
    // Reached when no boss is close enough: the skill becomes an area strike, and the marks use
    // the same distance and radius test as chariotStrike.
    for (Caller* catapult : catapults_) {
        catapult->beChoose(catapult->getPosition().distance(aimPoint_) < aimingRadius_);
    }
    for (Soldier* soldier : *enemySoldiers_) {
        soldier->beChoose(soldier->getPosition().distance(aimPoint_) < aimingRadius_);
    }
}

void Battle::unhighlightAll() {
    for (Soldier* soldier : *enemySoldiers_) {
        soldier->beChoose(false);
    }
    for (Caller* catapult : catapults_) {
        catapult->beChoose(false);
    }
    for (Boss* boss : *bosses_) {
        boss->beChoose(false);
    }
    for (LiBa* fence : playerStopFences_) {
        fence->beChoose(false);
    }
}

void Battle::slowDraviks(bool slow) {
    for (std::vector<Dravik*>* list : {&playerDraviks_, &enemyDraviks_}) {
        for (Dravik* dravik : *list) {
            if (slow) {
                dravik->slowDown(AIMING_TIME_SCALE);
            } else {
                dravik->slowRecovery();
            }
        }
    }
}

// Clears what startSkillAiming put up, apart from the time scale and the red marks, which
// countDown handles right after this call. The end of a touch takes its own path because it
// removes the touch layer last.
void Battle::closeAiming() {
    unschedule(COUNTDOWN_KEY);
    countdownValue_ = COUNTDOWN_START;
    removeChildByName("shijian");
    removeChildByName("touch");
    slowDraviks(false);
}

void Battle::touchEvent(engine::Ref* sender, engine::Widget::TouchEventType type) {
    auto* layer = static_cast<engine::Widget*>(sender);
    switch (type) {
        case engine::Widget::TouchEventType::BEGAN:
            // Touches arrive in screen coordinates, while units are placed in those of the
            // battlefield. With an offset of (100, 50), a touch at (700, 400) aims at (600, 350).
            aimPoint_ = layer->getTouchBeganPosition() - battlefieldOffset_;
            break;
        case engine::Widget::TouchEventType::MOVED:
            aimPoint_ = layer->getTouchMovePosition() - battlefieldOffset_;
            break;
        case engine::Widget::TouchEventType::ENDED:
            aimPoint_ = layer->getTouchEndPosition() - battlefieldOffset_;
            break;
        // Any other kind of event, such as a cancelled touch, leaves the aiming open; a new touch
        // or the countdown can still finish it.
        default:
            return;
    }
    if (aimingSkill_ == 0) {
        return;
    }
    auto highlightFences = [this] {
        if (!strikesFences(aimingSkill_)) {
            return;
        }
        for (LiBa* fence : playerStopFences_) {
            // A fence counts by its horizontal distance alone, whatever the height of the aim
            // point, and chariotStrike measures it the same way.
            fence->beChoose(std::fabs(fence->getPositionX() - aimPoint_.x) < aimingRadius_);
        }
    };
    if (type == engine::Widget::TouchEventType::BEGAN) {
        battlefield_->removeChildByName("fanwei");
        engine::Sprite* ring = engine::Sprite::create("shoot.png");
        if (ring != nullptr) {
            ring->setOpacity(190);
            // The ring is drawn a fifth larger than the reach: with a radius of 200 and a picture
            // 160 wide, the scale is 200 / 80 * 1.2 = 3.
            const float scale = aimingRadius_ / (ring->getContentSize().width * 0.5f) * 1.2f;
            ring->runAction(engine::Sequence::create(
                engine::ScaleTo::create(0.02f, scale), engine::CallFunc::create([ring] {
                    ring->runAction(engine::RepeatForever::create(engine::Sequence::create(
                        engine::FadeTo::create(0.03f, 255), engine::FadeTo::create(0.03f, 153))));
                })));
            ring->setPosition(aimPoint_ + engine::Vec2(0, RING_OFFSET_Y));
            battlefield_->addChild(ring, 0, "fanwei");
        }
        highlightFences();
        chooseTarget();
    } else if (type == engine::Widget::TouchEventType::MOVED) {
        // Outside the visible size the ring and the marks stay where they were, although aimPoint_
        // has already moved. The end of the touch sets the point once more before firing.
        if (aimPoint_.x < 0 || aimPoint_.y < 0 || aimPoint_.x > visible_.width ||
            aimPoint_.y > visible_.height) {
            return;
        }
        if (engine::Node* ring = battlefield_->getChildByName("fanwei")) {
            ring->setPosition(aimPoint_ + engine::Vec2(0, RING_OFFSET_Y));
        }
        highlightFences();
        chooseTarget();
    } else {
        removeChildByName("shijian");
        // Normal time has to be back before the skill is fired, or its delays and flights would
        // last ten times as long.
        restoreTimeScale();
        slowDraviks(false);
        if (engine::Node* ring = battlefield_->getChildByName("fanwei")) {
            // The endless pulse is stopped first, so the ring is left with nothing but its
            // shrinking and removal.
            ring->stopAllActions();
            ring->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 0),
                                                     engine::RemoveSelf::create()));
            ring->setName("");
        }
        unschedule(COUNTDOWN_KEY);
        countdownValue_ = COUNTDOWN_START;
        fireAimingSkill();
        unhighlightAll();
        // The layer is the sender of the running callback, so it is removed after everything else
        // is done.
        removeChildByName("touch");
    }
}

void Battle::countDown(float) {
    if (countdownValue_ > 0) {
        engine::Node* veil = getChildByName("shijian");
        // The digit is shown before the value drops: the calls show 5, 4, 3, 2 and 1, and the next
        // one falls through to the end of the aiming.
        if (auto* digit = seekChildByNameWithRetType<engine::ImageView>(veil, "Image_2")) {
            digit->loadTexture("studioRes/ui/" + std::to_string(countdownValue_) + ".png");
        }
        --countdownValue_;
        return;
    }
    closeAiming();
    restoreTimeScale();
    unhighlightAll();
    battlefield_->removeChildByName("fanwei");
    if (aimingSkill_ == 0) {
        return;
    }
    const std::vector<Soldier*> nearest = getNearSoldier(1);
    if (!nearest.empty()) {
        // Without a finished touch the game aims by itself. The centre lies to the right of the
        // nearest soldier by the radius less 100: 100 away at a radius of 200, 260 at 360. The
        // soldier stays inside the circle, and more of the area falls beyond him.
        aimPoint_ = nearest[0]->getPosition() + engine::Vec2(aimingRadius_ - 100, 0);
    } else if (Boss* boss = getNearBoss(general_->getPosition())) {
        aimPoint_ = boss->getPosition();
    } else {
        // With neither a soldier nor a boss to aim at, the skill lapses without a strike.
        aimingSkill_ = 0;
        return;
    }
    fireAimingSkill();
}

void Battle::fireAimingSkill() {
    const int id = aimingSkill_;
    // Cleared before anything else, so one aiming fires at most once; the id lives on in the local
    // copy.
    aimingSkill_ = 0;
    if (!isChariotSkill(id)) {
        return;
    }
    data::Music::getInstance()->playEffect(CHARIOT_SKILLS[id - 11].sound);
    switch (id) {
        case 11:
            skill_NUYU();
            break;
        case 12:
            skill_TIANHUO();
            break;
        case 13:
            skill_BINGSHUANG();
            break;
        case 14:
            skill_LEIDIAN();
            break;
        case 15:
            skill_KUANGFENG();
            break;
        default:
            skill_EGUI();
            break;
    }
    // Released at once although the blow may land later: fireChariotSkill has taken its own hold
    // on the boss by now.
    engine::setRetained(chosenBoss_, static_cast<Boss*>(nullptr));
}

namespace {

// The units a chariot skill reaches around `centre`.
bool inArea(const engine::Vec2& at, const engine::Vec2& centre, float radius) {
    return at.distance(centre) < radius;
}

}  // namespace

// Runs `wave` `count` times, 0.2 s apart, on the controller.
static void runWaves(engine::Node* on, int count, std::function<void()> wave) {
    // The wave comes before the wait, so the first one starts without delay: three waves run at 0,
    // 0.2 and 0.4 s.
    on->runAction(engine::Repeat::create(
        engine::Sequence::create(engine::CallFunc::create(wave),
                                 engine::DelayTime::create(WAVE_GAP_SECONDS)),
        static_cast<unsigned>(count)));
}

// A point of the circle: a whole number of degrees and a whole distance below the radius.
static engine::Vec2 randomPointIn(const engine::Vec2& centre, float radius) {
    const int degrees = static_cast<int>(custom::Random::below(360));
    const int reach = static_cast<int>(radius);
    // A radius below 1 gives a reach of 0, for which no draw is made and the centre itself is
    // returned. As the distance is drawn evenly, points gather towards the middle; a radius of 200
    // gives distances from 0 to 199.
    const int distance = reach > 0 ? static_cast<int>(custom::Random::below(reach)) : 0;
    const float a = static_cast<float>(degrees) * 0.017453292f;
    return centre + engine::Vec2(std::cos(a) * static_cast<float>(distance),
                                 std::sin(a) * static_cast<float>(distance));
}

// Applies the skill's effect, either to the chosen boss alone or to whatever the circle holds at
// this moment. Units are measured when the blow lands, so one that walked out of the circle after
// the shot escapes. The four parameters change their meaning with the id and with the kind of
// target.
void Battle::chariotStrike(int id, Boss* boss, const engine::Vec2& centre, float radius) {
    const float attack = general_->getAttack();
    const float p1 = skillParams_[0];
    const float p2 = skillParams_[1];
    const float p3 = skillParams_[2];
    const float p4 = skillParams_[3];
    const int plain = static_cast<int>(attack * p1);
    if (boss != nullptr) {
        // Bosses lose a share of their max hit points instead of an amount based on the general's
        // attack. With 4000 points and a param2 of 0.25, skills 11 and 12 take 1000 and skill 14
        // takes 1001. For 13 and 15, param3 is the seconds and param4 the factor.
        const float max = static_cast<float>(boss->getMaxHP());
        switch (id) {
            case 11:
            case 12:
                boss->hpReduce(static_cast<int>(max * p2), HurtType::SKILL);
                break;
            case 13:
                boss->setBingShuang(static_cast<int>(p3), p4);
                break;
            case 14:
                boss->hpReduce(static_cast<int>(max * p2 + 1), HurtType::SKILL);
                break;
            case 15:
                boss->setKuangFeng(static_cast<int>(p3), p4);
                break;
            default:
                boss->setEGui(static_cast<int>(max * p3));
                break;
        }
        return;
    }
    SoldierList& enemies = *enemySoldiers_;
    auto reached = [&centre, radius](engine::Node* unit) {
        return inArea(unit->getPosition(), centre, radius);
    };
    if (id == 15 || id == 16) {
        // Soldiers, then catapults, numbered in list order: the first param2 of them die.
        int k = 0;
        auto amountFor = [&k, p2, plain](int maxHP) {
            ++k;
            // One more than the max hit points takes even an unhurt unit below zero. With a param2
            // of 2 the first two units reached get that amount, and the third and later ones get
            // the attack times param1. The counter runs on from the soldiers into the catapults.
            return static_cast<float>(k) <= p2 ? maxHP + 1 : plain;
        };
        auto whirl = [this](const engine::Vec2& at) {
            engine::Node* wind = playLayoutFor("skilleffect/kuangfeng.csb", 1.25f);
            wind->setScale(1.125f);
            wind->setTag(-100);
            wind->setPosition(at);
            battlefield_->addChild(wind, EFFECT_Z);
        };
        for (size_t s = 0; s < enemies.size(); ++s) {
            Soldier* soldier = enemies[s];
            if (!reached(soldier)) {
                continue;
            }
            const int amount = amountFor(soldier->getMaxHP());
            if (id == 15) {
                soldier->hpReduce(amount, HurtType::SKILL);
                whirl(soldier->getPosition());
            } else {
                soldier->setEGui(amount);
            }
        }
        for (Caller* catapult : catapults_) {
            if (!reached(catapult)) {
                continue;
            }
            const int amount = amountFor(catapult->getMaxHP());
            if (id == 15) {
                catapult->hpReduce(amount, HurtType::SKILL);
                whirl(catapult->getPosition());
            } else {
                catapult->setEGui(amount);
            }
        }
        return;
    }
    // The index moves on only when the soldier stays: after dropAt another soldier stands at s,
    // and a step forward would skip him.
    for (size_t s = 0; s < enemies.size();) {
        Soldier* soldier = enemies[s];
        bool died = false;
        if (reached(soldier)) {
            if (id == 13) {
                // For skill 13, param1 is the seconds and param2 the factor. For skill 14 below,
                // param1 is the share of the unit's max hit points, so 0.5 takes 400 from a
                // soldier with 800.
                soldier->setBingShuang(static_cast<int>(p1), p2);
            } else if (id == 14) {
                died = soldier->hpReduce(
                    static_cast<int>(static_cast<float>(soldier->getMaxHP()) * p1),
                    HurtType::SKILL);
            } else {
                died = soldier->hpReduce(plain, HurtType::SKILL) && id == 12;
            }
        }
        if (died) {
            dropAt(enemies, s);
        } else {
            ++s;
        }
    }
    // Catapults out of reach are passed over before the skill is looked at, so the single hit of
    // skill 12 goes to the first one inside the circle, not simply to the first in the list.
    for (size_t c = 0; c < catapults_.size();) {
        Caller* catapult = catapults_[c];
        if (!reached(catapult)) {
            ++c;
            continue;
        }
        bool died = false;
        if (id == 13) {
            catapult->setBingShuang(static_cast<int>(p1), 0);
        } else if (id == 14) {
            died = catapult->hpReduce(
                static_cast<int>(static_cast<float>(catapult->getMaxHP()) * p1), HurtType::SKILL);
        } else {
            died = catapult->hpReduce(plain, HurtType::SKILL);
        }
        if (id == 12) {
            // Fire falls on one catapult only.
            if (died) {
                dropAt(catapults_, c);
            }
            break;
        }
        if (died) {
            dropAt(catapults_, c);
        } else {
            ++c;
        }
    }
    if (strikesFences(id)) {
        // For skill 14, param1 serves here as a multiplier of the general's attack, not as a share
        // of hit points: an attack of 300 and a param1 of 0.5 give 151.
        const int amount = id == 14 ? static_cast<int>(attack * p1 + 1) : plain;
        for (LiBa* fence : playerStopFences_) {
            if (std::fabs(fence->getPositionX() - centre.x) < radius) {
                fence->hpReduce(amount);
            }
        }
    }
}

namespace {

// How skills 13 and 14 are shown: on a boss one effect at bossScale, on an area several waves of
// copies at areaScale. life is the time in seconds handed to playLayoutFor for one effect.
struct StrikeLook {
    const char* file;
    int waves;
    float areaScale;
    float bossScale;
    float life;
};

}  // namespace

// Draws pictures and hurts nothing; area pictures fall on random points, not on the units hit.
// Skills 15 and 16 have no branch here, since theirs are set off by chariotStrike and the units
// themselves. Whatever is added to the controller needs the battlefield offset, and whatever is
// added to the battlefield must go without it.
void Battle::chariotEffects(int id, Boss* boss, const engine::Vec2& centre, float radius) {
    const float h = visible_.height;
    const engine::Vec2 offset = battlefieldOffset_;
    if (id == 11) {
        auto arrow = [this, offset, h](const engine::Vec2& at, float scale, float doneScale) {
            engine::Node* flier = playLayout("skilleffect/nuyu.csb", true);
            flier->setScale(scale);
            flier->setRotation(45);
            flier->setTag(50);
            // The start is half the visible height to the left and as far above: at a height of
            // 720 that is 360 each way. This gives the diagonal that the 45 degree turn matches.
            // The flight of 0.5 s equals the strike delay of skill 11.
            flier->setPosition(at + engine::Vec2(-h / 2, h / 2) + offset);
            addChild(flier, EFFECT_Z);
            flier->runAction(engine::Sequence::create(
                engine::MoveTo::create(0.5f, at + offset),
                engine::CallFunc::create([this, at, doneScale] {
                    engine::Node* done = playLayoutFor("skilleffect/nuyudone.csb", 0.5833333f);
                    done->setScale(doneScale);
                    done->setPosition(at);
                    battlefield_->addChild(done, EFFECT_Z);
                }),
                engine::RemoveSelf::create()));
        };
        if (boss != nullptr) {
            if (boss->getHP() > 0) {
                arrow(boss->getPosition(), 2.25f, 0.6f);
            }
            return;
        }
        // Three waves of six make 18 arrows. The damage falls once, as the first wave lands at 0.5
        // s; the later waves, landing at about 0.7 and 0.9 s, are for show.
        runWaves(this, 3, [arrow, centre, radius] {
            for (int i = 0; i < WAVE_SIZE; ++i) {
                arrow(randomPointIn(centre, radius), 1.5f, 0.375f);
            }
        });
        return;
    }
    if (id == 12) {
        auto fire = [h](engine::Node* parent, const engine::Vec2& at, float scale) {
            engine::Node* ball = engine::LayoutLoader::createNode("skilleffect/tianhuo.csb");
            engine::Timeline* timeline =
                engine::LayoutLoader::createTimeline("skilleffect/tianhuo.csb");
            ball->runAction(timeline);
            // The ball loops frames 0 to 11 while it falls. On landing the timeline plays once
            // from the start, and the ball is removed 0.5 s later, about a second after it
            // appeared.
            timeline->gotoFrameAndPlay(0, 11, true);
            ball->setScale(scale);
            ball->setPosition(at + engine::Vec2(0, h / 2));
            parent->addChild(ball, EFFECT_Z);
            ball->runAction(engine::Sequence::create(
                engine::MoveTo::create(0.5f, at),
                engine::CallFunc::create([timeline] { timeline->gotoFrameAndPlay(0, false); }),
                engine::DelayTime::create(0.5f), engine::RemoveSelf::create()));
        };
        if (boss != nullptr) {
            // On a boss the ball hangs on the controller and needs the offset; the area version
            // below passes the battlefield as parent and uses the points as they are.
            fire(this, boss->getPosition() + offset, 1.125f);
            return;
        }
        runWaves(this, 4, [this, fire, centre, radius] {
            for (int i = 0; i < WAVE_SIZE; ++i) {
                fire(battlefield_, randomPointIn(centre, radius), 0.6f);
            }
        });
        return;
    }
    if (id == 13 || id == 14) {
        const StrikeLook look =
            id == 13 ? StrikeLook{"skilleffect/bingshuang.csb", 3, 1.125f, 1.5f, 1.25f}
                     : StrikeLook{"skilleffect/leidian.csb", 3, 1.125f, 1.875f, 1.25f};
        if (boss != nullptr) {
            engine::Node* effect = playLayoutFor(look.file, look.life);
            effect->setScale(look.bossScale);
            effect->setPosition(boss->getPosition() + offset +
                                (id == 14 ? engine::Vec2(0, -100) : engine::Vec2()));
            addChild(effect, EFFECT_Z);
            return;
        }
        runWaves(this, look.waves, [this, look, centre, radius] {
            for (int i = 0; i < WAVE_SIZE; ++i) {
                engine::Node* effect = playLayoutFor(look.file, look.life);
                effect->setScale(look.areaScale);
                effect->setPosition(randomPointIn(centre, radius));
                battlefield_->addChild(effect, EFFECT_Z);
            }
        });
    }
}

// Fires a skill in three parts: the strike, the shake of the screen and the pictures. Pictures
// start now and the other two wait for their delays, so a blow can fall together with the flight
// that shows it. A strike sound below 0 means none.
void Battle::fireChariotSkill(int id, float strikeDelay, float shakeDelay, int strikeSound) {
    Boss* chosen = chosenBoss_;
    std::shared_ptr<Boss> boss;
    if (chosen != nullptr) {
        chosen->retain();
        // The boss is retained once, and the copies of the strike callback share that hold; the
        // last copy to go releases it. Without it, the boss could be freed between the shot and
        // the blow.
        boss = std::shared_ptr<Boss>(chosen, [](Boss* held) { held->release(); });
    }
    // Copied now, because a new aiming may move the point or change the radius before the delayed
    // strike runs.
    const engine::Vec2 centre = aimPoint_;
    const float radius = aimingRadius_;
    auto strike = [this, id, boss, centre, radius, strikeSound] {
        if (strikeSound >= 0) {
            data::Music::getInstance()->playEffect(strikeSound);
        }
        chariotStrike(id, boss.get(), centre, radius);
    };
    // A delay of 0 strikes within this call rather than through a timer.
    if (strikeDelay > 0) {
        runAfter(this, strikeDelay, strike);
    } else {
        strike();
    }
    if (shakeDelay > 0) {
        runAfter(this, shakeDelay, [this] { shockScreen(); });
    } else {
        shockScreen();
    }
    chariotEffects(id, boss.get(), centre, radius);
}

void Battle::skill_NUYU() {
    fireChariotSkill(11, 0.5f, 0.5f, data::Music::NUYUDONE);
}

void Battle::skill_TIANHUO() {
    fireChariotSkill(12, 0.5f, 0.5f, data::Music::TIANHUODONE);
}

void Battle::skill_BINGSHUANG() {
    fireChariotSkill(13, 0.33333334f, 0.33333334f, -1);
}

void Battle::skill_LEIDIAN() {
    fireChariotSkill(14, 0.5833333f, 0.5833333f, -1);
}

void Battle::skill_KUANGFENG() {
    // With both delays at 0, the damage, the whirlwinds and the shake all come at the moment of
    // firing.
    fireChariotSkill(15, 0, 0, -1);
}

void Battle::skill_EGUI() {
    // The strike runs at once because it merely sends the ghosts. A catapult takes its hit
    // 0.93333334 s later, and the shake waits for that same time.
    fireChariotSkill(16, 0, 0.93333334f, -1);
}
