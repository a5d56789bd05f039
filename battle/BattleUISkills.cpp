// The battle interface's skill buttons, speed-up toggle, mini-map, guide accessors and test panel.
#include <algorithm>
#include <cmath>

#include "battle/BattleUI.h"
#include "battle/Soldier.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "core/UIHelpers.h"
#include "data/Battle.h"
#include "data/Chariot.h"
#include "data/General.h"
#include "data/Mission.h"
#include "data/Skill.h"
#include "engine/action/Actions.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

using engine::Node;
using engine::Vec2;
using engine::Widget;

namespace {

constexpr float GLOW_SECONDS = 0.5f;
// Each silenced button's countdown runs under a tag of its own, so a new silence replaces it.
constexpr int SILENCE_TAG_BASE = 7100;
constexpr int MAP_FRAME_MOVE_TAG = 7200;
// The test panel's triggers: general skills 1 to 10 and 17 to 20, chariot skills 11 to 16, and
// enemy skills by their sid.
const int ENEMY_TEST_SKILLS[] = {105, 205, 305,  405,  505,  603,  705,
                                 805, 905, 1001, 1101, 1204, 1304, 1405};

}  // namespace

// ---- Skill buttons ----

BattleUI::SkillButton& BattleUI::addSkillButton(Widget* button, int slot, const Vec2& ringAt,
                                                float ringScale) {
    topGroup_.push_back(button);
    button->setTouchEnabled(true);
    button->setTag(slot);
    button->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { skill(sender, type); });
    if (Node* glow = seekChildByName(button, "Image_22")) {
        glow->setVisible(false);
    }
    SkillButton entry;
    entry.button = button;
    entry.slot = slot;
    entry.ring = cooldownRing("huangquan.png");
    entry.ring->setPosition(ringAt);
    entry.ring->setScale(ringScale);
    button->addChild(entry.ring);
    skillButtons_.push_back(entry);
    return skillButtons_.back();
}

void BattleUI::initSkillButtons() {
    // The slots 1 to 6 give at most one entry each, so the vector does not have to move its
    // entries. The references from addSkillButton, through which skillId, quality and cooldown are
    // filled in below, rely on that.
    skillButtons_.reserve(6);
    data::Chariot* chariots = data::Chariot::getInstance();
    const int cid = chariots->getSelectedChariot();
    engine::VariantMap chariot = chariots->getChariotByCid(cid);
    if (auto* button = seekChildByNameWithRetType<Widget>(root_, "Panel_3")) {
        setImage(button, "Image_21", chariot["skillphoto"].asString());
        setChildText(button, "Text_1",
                     chariot["name"].asString() + "·" + chariot["skillname"].asString());
        SkillButton& entry = addSkillButton(button, CHARIOT_SLOT, Vec2(82.04f, 80.18f), 1.2f);
        entry.skillId = chariot["skillid"].asInt();
        entry.quality =
            chariots->getSelectedChariotBuyOrnot(cid) == 1 ? chariots->getQualityByChid(cid) : 1;
        entry.cooldown = chariot["cdt"].asFloat();
    }

    auto* model = seekChildByNameWithRetType<Widget>(root_, "Panel_4");
    if (!model) {
        return;
    }
    model->retain();
    model->removeFromParent();
    data::General* generals = data::General::getInstance();
    int k = 0;
    for (int slot = FIRST_GENERAL_SLOT; slot <= LAST_SLOT; ++slot) {
        const int owned = generalIn(slot);
        if (slot != FIRST_GENERAL_SLOT && owned == 0) {
            continue;
        }
        Widget* button = model->clone();
        button->setPositionPercentEnabled(false);
        addChild(button);
        // The first button takes the model's own place, as k starts at 0 and counts the buttons
        // built. With generals in slots 2 and 5 alone, they stand at offsets 0 and 150, and their
        // entries follow each other while tag and slot keep 2 and 5.
        button->setPosition(model->getPosition() + Vec2(BUTTON_SPACING * k++, 0));
        const int gid = generals->getGidbyID(owned);
        engine::VariantMap skillRow = data::Skill::getInstance()->getSkillByGID(gid);
        engine::VariantMap general = generals->getGeneralByGID(gid);
        setImage(button, "Image_18", skillRow["photoname"].asString());
        setChildText(button, "Text_1_0",
                     general["name"].asString() + "·" + skillRow["skillname"].asString());
        SkillButton& entry = addSkillButton(button, slot, Vec2(61.91f, 61.46f), 1.0f);
        entry.skillId = general["skillid"].asInt();
        entry.quality = general["quality"].asInt();
        entry.cooldown = general["cdt"].asFloat();
    }
    model->release();
}

BattleUI::SkillButton* BattleUI::skillButtonOf(engine::Ref* sender) {
    for (SkillButton& entry : skillButtons_) {
        if (entry.button == sender) {
            return &entry;
        }
    }
    return nullptr;
}

// Acts on the press rather than the release. The press is ignored before GAME_START, after
// GENERAL_DIE and while the button cools down. Otherwise the event goes out, the missions are
// counted and the cooldown starts, which blocks the next press.
void BattleUI::skill(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::BEGAN || !skillsEnabled_) {
        return;
    }
    SkillButton* entry = skillButtonOf(sender);
    if (!entry || entry->busy) {
        return;
    }
    engine::VariantMap payload;
    payload["id"] = entry->skillId;
    payload["quality"] = entry->quality;
    payload["tag"] = entry->slot;
    data::Mission* missions = data::Mission::getInstance();
    if (entry->slot == CHARIOT_SLOT) {
        custom::send(USE_CHARIOT_SKILL, payload);
        missions->useChariotSkill();
    } else {
        custom::send(USE_GENERAL_SKILL, payload);
        missions->useGeneralSkill();
        if (entry->skillId == missions->getDataByPiD(data::Mission::PANEL_DAILY_SKILL)) {
            missions->addProgressByPiD(data::Mission::PANEL_DAILY_SKILL);
        }
    }
    startCooldown(*entry);
}

std::vector<BattleUI::ButtonLook> BattleUI::skillButtonLooks() const {
    std::vector<ButtonLook> looks;
    for (const SkillButton& entry : skillButtons_) {
        looks.push_back({entry.button, 0, skillsEnabled_ && !entry.busy});
    }
    return looks;
}

// Blocks the button until its ring has run from 100 to 0, which takes entry.cooldown seconds. Both
// a used skill and gamestart come through here. The glow comes in at the start and goes out at the
// end, but the button is free as soon as the ring is empty, not when the glow has faded.
void BattleUI::startCooldown(SkillButton& entry) {
    entry.busy = true;
    Node* glow = seekChildByName(entry.button, "Image_22");
    if (glow) {
        glow->setVisible(true);
        glow->setOpacity(0);
        glow->runAction(engine::FadeIn::create(GLOW_SECONDS));
    }
    // entry has to be an element of skillButtons_, as its index is worked out from its address:
    // the third element gives 2. The callback finds the entry again by that index.
    const size_t index = static_cast<size_t>(&entry - skillButtons_.data());
    entry.ring->setVisible(true);
    entry.ring->setPercentage(100);
    entry.ring->runAction(engine::Sequence::create(
        engine::ProgressTo::create(entry.cooldown, 0), engine::CallFunc::create([this, index] {
            SkillButton& done = skillButtons_[index];
            if (Node* fading = seekChildByName(done.button, "Image_22")) {
                fading->runAction(engine::FadeOut::create(GLOW_SECONDS));
            }
            done.busy = false;
        })));
}

void BattleUI::gamestart() {
    for (SkillButton& entry : skillButtons_) {
        startCooldown(entry);
    }
}

Vec2 BattleUI::useJinYanSkill(int seconds) {
    // The chariot's button is exempt. A general's button that is cooling down or already silenced
    // can be drawn too.
    std::vector<SkillButton*> generals;
    for (SkillButton& entry : skillButtons_) {
        if (entry.slot != CHARIOT_SLOT) {
            generals.push_back(&entry);
        }
    }
    if (generals.empty()) {
        return Vec2();
    }
    SkillButton& entry = *generals[custom::Random::below(static_cast<long>(generals.size()))];
    // The buttons stay where they are once built, so the entry can be kept by its index.
    const size_t index = static_cast<size_t>(&entry - skillButtons_.data());
    // Each button counts its own silence; a new silence of the same button starts over.
    stopActionByTag(SILENCE_TAG_BASE + entry.slot);
    // Half a second passes before the silence takes hold; then the cover and the number are shown
    // and silenceTick runs once a second. With seconds 3 it runs 3 + 1 = 4 times, and the last run
    // lifts the silence. A negative value still gives one run, so the button is freed again.
    auto* silence = engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::CallFunc::create([this, index, seconds] {
            SkillButton& silenced = skillButtons_[index];
            silenced.silenceLeft = seconds;
            // The cooldown ring is one of these children, and its end clears busy.
            // resumeAllChildren in silenceTick is the counterpart and has to follow, or the button
            // would stay blocked.
            pauseAllChildren(silenced.button);
            if (Node* cover = seekChildByName(silenced.button, "Image_1")) {
                // The number below gets the higher order, or the cover would hide it.
                cover->setLocalZOrder(10);
                cover->setVisible(true);
            }
            if (Node* count = seekChildByName(silenced.button, "text")) {
                count->setLocalZOrder(11);
                count->setVisible(true);
            }
        }),
        engine::Repeat::create(engine::Sequence::create(engine::CallFunc::create([this, index] {
                                                            silenceTick(skillButtons_[index]);
                                                        }),
                                                        engine::DelayTime::create(1.0f)),
                               static_cast<unsigned>(std::max(seconds, 0) + 1)));
    silence->setTag(SILENCE_TAG_BASE + entry.slot);
    // Runs on this layer and not on the button, whose children are paused; the countdown must not
    // stop with them, since it is what lifts the silence.
    runAction(silence);
    return worldPosition(entry.ring);
}

// Shows the seconds left, then counts down. The silence ends on the run that shows 0, because
// silenceLeft then drops to -1: after a start at 3 the runs show 3, 2, 1 and 0, and the fourth
// comes three seconds after the first.
void BattleUI::silenceTick(SkillButton& entry) {
    if (auto* count = seekChildByNameWithRetType<engine::TextAtlas>(entry.button, "text")) {
        count->setString(std::to_string(std::max(entry.silenceLeft, 0)));
    }
    if (--entry.silenceLeft > -1) {
        return;
    }
    resumeAllChildren(entry.button);
    for (const char* name : {"Image_1", "text"}) {
        if (Node* node = seekChildByName(entry.button, name)) {
            node->setVisible(false);
        }
    }
}

// ---- Speed-up ----

void BattleUI::initSettingText() {
    data::Battle::getInstance()->setJiaSu(1);
    if (Node* normal = seekChildByName(root_, "jiasu")) {
        normal->setVisible(true);
    }
    if (Node* fast = seekChildByName(root_, "jiasu_0")) {
        fast->setVisible(false);
    }
}

void BattleUI::jiabei(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Battle* battle = data::Battle::getInstance();
    // Read before the change, because the event carries the old value: going from 1 to 2 sends 1,
    // and going back sends 2. A value other than 1 leads back to 1.
    const int before = battle->getJiaSu();
    const bool speedUp = before == 1;
    battle->setJiaSu(speedUp ? 2 : 1);
    if (Node* normal = seekChildByName(root_, "jiasu")) {
        normal->setVisible(!speedUp);
    }
    if (Node* fast = seekChildByName(root_, "jiasu_0")) {
        fast->setVisible(speedUp);
    }
    // 1: the speed-up was switched on, 2: off.
    custom::send(JIASU, before);
}

// ---- Mini-map ----

void BattleUI::moveFrame(float dx) {
    if (!mapFrame_) {
        return;
    }
    // The slide is relative, so one still running would add its remaining way to the new one.
    mapFrame_->stopActionByTag(MAP_FRAME_MOVE_TAG);
    auto* move = engine::MoveBy::create(1.0f, Vec2(dx, 0));
    move->setTag(MAP_FRAME_MOVE_TAG);
    mapFrame_->runAction(move);
}

void BattleUI::initMapListener() {
    const char* const templates[] = {"landian", "hongdian"};
    for (int i = 0; i < 2; ++i) {
        if (auto* dot = seekChildByNameWithRetType<Widget>(root_, templates[i])) {
            dot->retain();
            dot->removeFromParent();
            dotTemplates_[i] = dot;
        }
    }
    mapArea_ = seekChildByName(root_, "quyu");
    mapFrame_ = seekChildByName(root_, "kuang");
    if (mapArea_ && mapFrame_) {
        // The frame covers the same share of the map as the screen does of the battlefield. With a
        // screen 1280 wide and a map 300 wide it gets 1280 / 2560 * 300 = 150, which leaves 150 to
        // travel.
        mapFrame_->setContentSize(
            engine::Size(visible_.width / BATTLEFIELD_WIDTH * mapArea_->getContentSize().width,
                         mapFrame_->getContentSize().height));
    }
    const auto travel = [this] {
        return mapArea_->getContentSize().width - mapFrame_->getContentSize().width;
    };

    addListener(MAP_MOVE_TO_RIGHT, [this, travel] {
        if (mapArea_ && mapFrame_) {
            moveFrame(travel());
        }
    });
    addListener(MAP_MOVE_TO_LEFT, [this, travel] {
        if (mapArea_ && mapFrame_) {
            moveFrame(-travel());
        }
    });
    // Follows the scrolled battlefield. At offset -640 on a screen 1280 wide, scroll is 1280, so
    // with a travel of 150 the frame goes to 640 / 1280 * 150 = 75. A screen as wide as the
    // battlefield has nothing to scroll, and the check on scroll avoids a division by zero.
    addListener(MAP_MOVE, [this, travel](const Vec2& offset) {
        mapOffset_ = std::fabs(offset.x);
        const float scroll = BATTLEFIELD_WIDTH - visible_.width;
        if (mapArea_ && mapFrame_ && scroll > 0) {
            mapFrame_->setPositionX(mapOffset_ / scroll * travel());
        }
    });
    // A soldier gets one dot however often it is announced. Nothing is added without a template or
    // a map, so an entry in dots_ implies that mapArea_ exists, on which the MOVE_DIAN listener
    // relies.
    const auto addDot = [this](Soldier* soldier, Widget* model) {
        if (!soldier || !model || !mapArea_ || dots_.count(soldier)) {
            return;
        }
        Widget* dot = model->clone();
        mapArea_->addChild(dot);
        dots_[soldier] = dot;
    };
    addListener(ADD_REDDIAN,
                [this, addDot](Soldier* soldier) { addDot(soldier, dotTemplates_[1]); });
    addListener(ADD_BLUEDIAN,
                [this, addDot](Soldier* soldier) { addDot(soldier, dotTemplates_[0]); });
    addListener(MOVE_DIAN, [this](Soldier* soldier) {
        auto dot = dots_.find(soldier);
        if (dot == dots_.end()) {
            return;
        }
        const engine::Size area = mapArea_->getContentSize();
        // Scales the battlefield to the map: x 640 on a map 300 wide gives 640 / 2560 * 300 = 75.
        // The height is measured against the screen instead of the battlefield's width.
        dot->second->setPosition(Vec2(soldier->getPositionX() / BATTLEFIELD_WIDTH * area.width,
                                      soldier->getPositionY() / visible_.height * area.height));
    });
    addListener(DELETE_DIAN, [this](Soldier* soldier) {
        auto dot = dots_.find(soldier);
        if (dot == dots_.end()) {
            return;
        }
        dot->second->removeFromParent();
        // The entry has to go with the dot. The key is the soldier's address, and a later soldier
        // at the same address would otherwise be refused by addDot.
        dots_.erase(dot);
    });
    addListener(DELETE_GENERAL, [this](General*) {
        if (Node* chariot = seekChildByName(root_, "lan")) {
            chariot->removeFromParent();
        }
    });
    addListener(ADD_BOSS, [this](Boss* boss) {
        if (!boss) {
            return;
        }
        // Bosses take the markers hong1, hong2 and so on in order of arrival. The count never goes
        // down, so a marker hidden by DELETE_BOSS is not used for a later boss.
        ++bossMarkerCount_;
        auto* marker =
            seekChildByNameWithRetType<Widget>(root_, "hong" + std::to_string(bossMarkerCount_));
        if (!marker) {
            return;
        }
        marker->setVisible(true);
        bossMarkers_[boss] = marker;
    });
    addListener(DELETE_BOSS, [this](Boss* boss) {
        auto marker = bossMarkers_.find(boss);
        if (marker != bossMarkers_.end()) {
            marker->second->setVisible(false);
        }
    });
    // Puts back what jiabing changed in the look of the buttons. queued and wave stay as they are,
    // because paid waves may still wait for addBing.
    addListener(JIABING_CANCEL, [this] {
        for (SoldierButton& entry : soldierButtons_) {
            entry.button->setScale(1.0f);
            entry.tapped = 0;
            for (const char* name : {"black", "AtlasLabel_4"}) {
                if (Node* node = seekChildByName(entry.button, name)) {
                    node->setVisible(false);
                }
            }
            if (auto* count =
                    seekChildByNameWithRetType<engine::TextAtlas>(entry.button, "AtlasLabel_4")) {
                count->setString("0");
            }
        }
    });
}

// ---- Guide accessors ----

// The guided battle slides every group in as usual, so the guide's accessors only point at the
// controls.
Node* BattleUI::getFirstJiaBingBtn() {
    // Index 1 is the main general's: the chariot's button is added first, and initJiabingBtn
    // builds no other without it.
    return soldierButtons_.size() < 2 ? nullptr
                                      : seekChildByName(soldierButtons_[1].button, "Image_9");
}

Node* BattleUI::getFirstSkillBtn() {
    return skillButtons_.size() < 2 ? nullptr
                                    : seekChildByName(skillButtons_[1].button, "Image_17");
}

// ---- Test panel ----

void BattleUI::listenToTestPanel() {
    std::vector<int> triggers;
    for (int n = 1; n <= 20; ++n) {
        triggers.push_back(n);
    }
    triggers.insert(triggers.end(), std::begin(ENEMY_TEST_SKILLS), std::end(ENEMY_TEST_SKILLS));
    for (int n : triggers) {
        auto* trigger =
            seekChildByNameWithRetType<engine::Text>(root_, "skill_" + std::to_string(n));
        if (!trigger) {
            continue;
        }
        // testSkill reads the skill's number back from this tag.
        trigger->setTag(n);
        trigger->setTouchEnabled(true);
        trigger->addTouchEventListener(
            [this](engine::Ref* sender, Widget::TouchEventType type) { testSkill(sender, type); });
    }
}

// Fires a skill straight from the trigger's number, past the skill buttons and their cooldowns,
// though still between GAME_START and GENERAL_DIE. Tag 2 is the main general's slot, and the other
// values are fixed.
void BattleUI::testSkill(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || !skillsEnabled_) {
        return;
    }
    const int n = static_cast<Widget*>(sender)->getTag();
    engine::VariantMap payload;
    // For example, 17 goes out as a general skill, 14 as a chariot skill and 105, which lies
    // outside 1 to 20, as an enemy skill.
    if ((n >= 1 && n <= 10) || (n >= 17 && n <= 20)) {
        payload = {{"id", n}, {"quality", 1}, {"tag", 2}};
        custom::send(USE_GENERAL_SKILL, payload);
    } else if (n >= 11 && n <= 16) {
        payload = {{"id", n}, {"quality", 1}, {"tag", 2}};
        custom::send(USE_CHARIOT_SKILL, payload);
    } else {
        payload = {{"sid", n},      {"gid", 1},      {"num", 1},
                   {"blood", 1000}, {"attack", 100}, {"defense", 100}};
        custom::send(BOOS_SKILL, payload);
    }
}
