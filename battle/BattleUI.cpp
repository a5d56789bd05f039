/*
 * Builds the battle's controls from the panel layout, plays the opening and turns taps on soldier
 * buttons into waves. init has a fixed order: the guide progress and line-up are read before the
 * buttons are built, and both groups of controls are shifted off screen after the builders have
 * filled them. COUNT_DOWN then runs reveal and countDown, which sends GAME_START to enable the
 * skills and start the provisions income. A wave passes from jiabing, which charges and queues it,
 * through the JIABINGBA listener, which stores the placing point, to addBing, which sends it.
 * These steps share provisions_, wave_ and the entries of soldierButtons_.
 */
#include "battle/BattleUI.h"

#include "battle/Dialogue.h"
#include "battle/PopUp.h"
#include "battle/UnitEffects.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Chariot.h"
#include "data/General.h"
#include "data/Goods.h"
#include "data/Level.h"
#include "data/LevelReward.h"
#include "data/Lineup.h"
#include "data/Music.h"
#include "data/Soldier.h"
#include "data/User.h"
#include "engine/action/Actions.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

using engine::Node;
using engine::Vec2;
using engine::Widget;

namespace {

// The line-up columns of slots 2 to 6.
const char* const LINEUP_SLOTS[] = {MAINGENERALID, ASSISTANT1GENERALID, ASSISTANT2GENERALID,
                                    ASSISTANT3GENERALID, ASSISTANT4GENERALID};
constexpr float REVEAL_SECONDS = 0.5f;
// The battle tokens a chariot's development uses, as goods.
constexpr int TOKEN_GOODS = 5;
// The rewards' pictures of the hard stages' tokens, by goods id 1 to 4.
const char* const TOKEN_PICTURES[] = {"lvselingjian.png", "lanselingjian.png", "ziselingjian.png",
                                      "chengselingjian.png"};

// Shifts a group by dy, at once when seconds is 0 and as a slide otherwise. Each node gets an
// action of its own, because an action runs on one target at a time.
void moveAll(const std::vector<Node*>& group, float dy, float seconds) {
    for (Node* node : group) {
        if (seconds > 0) {
            node->runAction(engine::MoveBy::create(seconds, Vec2(0, dy)));
        } else {
            node->setPosition(node->getPosition() + Vec2(0, dy));
        }
    }
}

}  // namespace

// ---- Named children ----

void BattleUI::setAtlas(Node* root, const std::string& name, const std::string& text) {
    if (auto* atlas = seekChildByNameWithRetType<engine::TextAtlas>(root, name)) {
        atlas->setString(text);
    }
}

void BattleUI::showNamed(Node* root, const std::string& name, bool visible) {
    if (Node* node = seekChildByName(root, name)) {
        node->setVisible(visible);
    }
}

void BattleUI::setImage(Node* root, const std::string& name, const std::string& picture) {
    if (auto* image = seekChildByNameWithRetType<engine::ImageView>(root, name)) {
        image->loadTexture(picture);
    }
}

// A hidden radial cooldown ring that runs backwards from full.
engine::ProgressTimer* BattleUI::cooldownRing(const std::string& picture) {
    engine::ProgressTimer* ring = engine::ProgressTimer::create(engine::Sprite::create(picture));
    ring->setType(engine::ProgressTimer::Type::RADIAL);
    ring->setReverseDirection(true);
    ring->setVisible(false);
    ring->setName("timer");
    return ring;
}

BattleUI* BattleUI::create() {
    return engine::createWithInit<BattleUI>();
}

// Gives back the references that initMapListener took on the dot templates. A template that was
// not found is still null and is skipped.
BattleUI::~BattleUI() {
    for (Widget* dot : dotTemplates_) {
        if (dot) {
            dot->release();
        }
    }
}

bool BattleUI::init() {
    if (!Layer::init()) {
        return false;
    }
    visible_ = engine::Director::getInstance()->getVisibleSize();
    root_ = engine::LayoutLoader::createNode("panel.csb");
    root_->setContentSize(visible_);
    engine::LayoutLoader::doLayout(root_);
    addChild(root_);

    if (auto* pauseButton = seekChildByNameWithRetType<engine::Button>(root_, "pauseBtn")) {
        topGroup_.push_back(pauseButton);
        pauseButton->setPressedActionEnabled(true);
        pauseButton->addTouchEventListener(
            [this](engine::Ref* sender, Widget::TouchEventType type) { pause(sender, type); });
    }
    guideProgress_ = data::User::getInstance()->getNewHandProgress();
    // The button builders below ask generalIn, which looks in this map, so it has to be filled
    // before them.
    lineup_ = data::Lineup::getInstance()->getLineupInfomation();

    addListener(GAME_WIN, [this] { onWin(); });
    addListener(SLOTMACHINE_OVER, [this](float multiplier) { openWinPop(multiplier); });
    addListener(GAME_LOSE, [this] { onLose(); });
    addListener(BUY_LING_SUCCESS, [this] {
        showTokens(data::Goods::getInstance()->getGoodsNumByGoodsid(TOKEN_GOODS));
    });
    listenToTestPanel();
    addListener(DEDUCT_USER_GOODS, [this](int count) { showTokens(count); });
    addListener(GAME_START, [this] {
        skillsEnabled_ = true;
        if (guideProgress_ != GUIDED_BATTLE_PROGRESS) {
            gamestart();
        }
        // The income waits out one full interval before its first point. Three intervals of 1.67
        // seconds make 5 seconds, so 30 provisions have become 33 by then if nothing is spent. A
        // difficulty above 1 gets no income from this timer.
        if (data::Level::getInstance()->getDifficulty() <= 1) {
            runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::DelayTime::create(PROVISIONS_SECONDS),
                                         engine::CallFunc::create([this] { tickProvisions(); }))));
        }
    });
    addListener(ADD_BINGLIANG, [this](int added) {
        provisions_ += added;
        showProvisions();
        refreshJiabingBtn();
    });
    // New skill taps stop here, but cooldowns already running go on, as the flag is checked when a
    // tap arrives.
    addListener(GENERAL_DIE, [this] { skillsEnabled_ = false; });
    addListener(ADD_BINGLIANG2,
                [this](int enemy) { setAtlas(root_, "bingliang2", std::to_string(enemy)); });
    // Places the wave that was tapped together. Its buttons are sent one second apart: with three
    // of them, addBing is due after 0, 1 and 2 seconds. Buttons not tapped for this wave are
    // passed over, and one that was never tapped has wave -1, which cannot match because wave_
    // counts up from 0.
    addListener(JIABINGBA, [this](const Vec2& point) {
        float delay = 0;
        for (SoldierButton& button : soldierButtons_) {
            if (button.wave != wave_) {
                continue;
            }
            button.x = static_cast<int>(point.x);
            button.y = static_cast<int>(point.y);
            const int slot = button.slot;
            runAfter(this, delay, [this, slot] { addBing(slot); });
            delay += 1;
        }
        // Closes the wave: later taps are stamped with the next number and wait for the next
        // JIABINGBA.
        ++wave_;
    });

    // The builders append their buttons to topGroup_ and bottomGroup_, so they have to run before
    // the shift at the end of init. A button added later would stand in view from the start and be
    // carried off its place by reveal.
    initJiabingBtn();
    initSkillButtons();
    initBaoMu();
    initMapListener();
    // The curtain needs 0.5 + 2 + 0.5 = 3 seconds to fade in, stay and fade out, so the dialogue
    // appears about a second after it. reveal finds the dialogue again by the name "dia".
    runAfter(this, 4.0f, [this] {
        if (Dialogue* dialogue = Dialogue::create()) {
            addChild(dialogue, DIALOGUE_Z, "dia");
        }
    });

    for (const char* name : {"Panel_5", "jiasu", "jiasu_0"}) {
        if (Node* node = seekChildByName(root_, name)) {
            bottomGroup_.push_back(node);
        }
    }
    for (const char* name : {"jiasu", "jiasu_0"}) {
        if (auto* button = seekChildByNameWithRetType<Widget>(root_, name)) {
            button->addTouchEventListener(
                [this](engine::Ref* sender, Widget::TouchEventType type) { jiabei(sender, type); });
        }
    }
    initSettingText();
    for (const char* name : {"sudutext", "Image_8_0"}) {
        if (Node* node = seekChildByName(root_, name)) {
            bottomGroup_.push_back(node);
        }
    }
    if (Node* topBar = seekChildByName(root_, "Image_8")) {
        topGroup_.push_back(topBar);
    }
    moveAll(bottomGroup_, -HIDDEN_OFFSET, 0);
    moveAll(topGroup_, HIDDEN_OFFSET, 0);

    addListener(COUNT_DOWN, [this] { reveal(); });
    // The payload's presence tells the result: a null pointer is a defeat, and a pointer to
    // whatever number is a win.
    addListener(GAME_RESULT, [this](const int* win) { onResult(win != nullptr); });
    return true;
}

void BattleUI::showTokens(int count) {
    data::Chariot* chariots = data::Chariot::getInstance();
    setChildText(root_, "text_0",
                 chariots->getChariotByCid(chariots->getSelectedChariot())["ling"].asString() +
                     "/" + std::to_string(count));
}

void BattleUI::pause(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::TIPS);
    const int paused = 1;
    custom::send(GAME_PAUSE, &paused);
    if (PopUp* pop = PopUp::create(PopUp::PAUSE, guideProgress_ == -1 ? 0.0f : 1.0f, true, false)) {
        addChild(pop, RESULT_POP_Z);
    }
}

// The caller has to keep slot from 2 to 6, as it becomes an array index: slot 4 reads
// LINEUP_SLOTS[2], the second assistant's column.
int BattleUI::generalIn(int slot) const {
    const auto owned = lineup_.find(LINEUP_SLOTS[slot - FIRST_GENERAL_SLOT]);
    return owned == lineup_.end() ? 0 : owned->second.asInt();
}

// ---- The start ----

void BattleUI::initBaoMu() {
    Node* curtain = engine::LayoutLoader::createNode("baomu.csb");
    curtain->setContentSize(visible_);
    engine::LayoutLoader::doLayout(curtain);
    // The curtain's content is centred from a width of 1280. On a screen 1480 wide the margin is
    // 100: the curtain moves 100 to the right, and Image_1 moves 100 back, which keeps it in the
    // same place on the screen.
    const float margin = (visible_.width - 1280) / 2;
    if (Node* backdrop = seekChildByName(curtain, "Image_1")) {
        backdrop->setPositionX(backdrop->getPositionX() - margin);
    }
    curtain->setPositionX(margin);
    curtain->setOpacity(0);
    // Without cascading, the fades below would change the curtain node alone and leave its
    // children fully visible.
    curtain->setCascadeOpacityEnabled(true);
    addChild(curtain, CURTAIN_Z, "baomu");

    data::Level* level = data::Level::getInstance();
    const int stage = level->getLevelNum();
    engine::VariantMap row = level->getLevelByID(stage);
    setChildText(curtain, "Text_1", row["stage"].asString());
    setChildText(curtain, "Text_2", row["level"].asString());
    setChildText(curtain, "Text_4", row["name"].asString());

    engine::VariantMap tips = data::LevelReward::getInstance()->getTips(stage);
    const auto showGold = [](Node* prize) {
        if (Node* icon = seekChildByName(prize, "icon")) {
            icon->setScale(1.85f);
        }
        setChildText(prize, "name", "金币");
    };
    const auto prizeOf = [](Node* panel, int i) {
        return panel ? panel->getChildByName("prize_" + std::to_string(i)) : nullptr;
    };
    if (level->getDifficulty() == 1) {
        Node* panel = seekChildByName(curtain, "panel2");
        if (panel) {
            panel->setVisible(true);
        }
        if (Node* token = prizeOf(panel, 1)) {
            setChildText(token, "name", tips["out2_goods_name"].asString());
            const int goods = tips["out2_goods_id"].asInt();
            // Ids 1 to 4 index the picture table from 0, so goods 3 takes TOKEN_PICTURES[2].
            // Another id leaves the layout's own icon.
            if (goods >= 1 && goods <= 4) {
                if (auto* icon = seekChildByNameWithRetType<engine::ImageView>(token, "icon")) {
                    icon->loadTexture(TOKEN_PICTURES[goods - 1]);
                }
            }
        }
        if (Node* gold = prizeOf(panel, 2)) {
            showGold(gold);
        }
    } else {
        // One more than the stage's generals, because gold takes the last place. With out_num 2, n
        // is 3: panel3 is shown, prize_1 and prize_2 take the generals of out_gid1 and out_gid2,
        // and prize_3 takes the gold.
        const int n = tips["out_num"].asInt() + 1;
        Node* panel = seekChildByName(curtain, "panel" + std::to_string(n));
        if (panel) {
            panel->setVisible(true);
        }
        for (int i = 1; i < n; ++i) {
            Node* prize = prizeOf(panel, i);
            if (!prize) {
                continue;
            }
            const std::string k = std::to_string(i);
            setChildText(prize, "name", tips["out_gname" + k].asString());
            engine::VariantMap general =
                data::General::getInstance()->getGeneralByGID(tips["out_gid" + k].asInt());
            if (auto* icon = seekChildByNameWithRetType<engine::ImageView>(prize, "icon")) {
                icon->loadTexture(general["photoname"].asString());
                icon->setTextureRect(engine::Rect(100, 110, 120, 120));
            }
        }
        if (Node* gold = prizeOf(panel, n)) {
            showGold(gold);
        }
    }

    engine::Timeline* timeline = engine::LayoutLoader::createTimeline("baomu.csb");
    curtain->runAction(timeline);
    // Holds the curtain's own animation on its first frame until the fade-in is over; the sequence
    // below then plays it once. The curtain stays a child at zero opacity until countDown removes
    // it.
    timeline->gotoFrameAndPause(0);
    curtain->runAction(engine::Sequence::create(
        engine::FadeIn::create(0.5f),
        engine::CallFunc::create([timeline] { timeline->gotoFrameAndPlay(0, false); }),
        engine::DelayTime::create(2.0f), engine::FadeOut::create(0.5f)));
}

// Answers COUNT_DOWN and slides both groups back with the opposite offsets to those in init, so
// the controls end where they were built. It has to run once per battle, as a second run would
// push them 250 points past their places.
void BattleUI::reveal() {
    removeChildByName("dia");
    countDown();
    moveAll(bottomGroup_, HIDDEN_OFFSET, REVEAL_SECONDS);
    moveAll(topGroup_, -HIDDEN_OFFSET, REVEAL_SECONDS);
}

void BattleUI::countDown() {
    // countdown_ starts at 1, so the first call brings it to 0 and starts the battle. A further
    // call would go below 0 and show the label without sending GAME_START again.
    --countdown_;
    engine::Sprite* start = engine::Sprite::create("zhandoukaishi.png");
    start->setScale(0);
    start->setPosition(Vec2(visible_.width / 2 + 60, visible_.height / 2));
    addChild(start, 0, "label");
    start->runAction(engine::Sequence::create(engine::ScaleTo::create(0.4f, 1.0f),
                                              engine::DelayTime::create(0.8f),
                                              engine::RemoveSelf::create()));
    if (countdown_ == 0) {
        // The wait equals the label's 0.4 seconds of growing plus 0.8 of standing, so the battle
        // starts as the label goes.
        runAfter(this, 1.2f, [this] {
            removeChildByName("baomu");
            custom::send(GAME_START);
            custom::send(PROGRESSBAR);
        });
    }
}

// ---- Provisions and soldier buttons ----

void BattleUI::tickProvisions() {
    ++provisions_;
    showProvisions();
    refreshJiabingBtn();
}

void BattleUI::showProvisions() {
    setAtlas(root_, "bingliang", std::to_string(provisions_));
}

BattleUI::SoldierButton& BattleUI::addSoldierButton(Widget* button, int slot,
                                                    const engine::VariantMap& soldier,
                                                    float ringScale) {
    bottomGroup_.push_back(button);
    button->setTouchEnabled(true);
    button->setTag(slot);
    button->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { jiabing(sender, type); });

    SoldierButton entry;
    entry.button = button;
    entry.slot = slot;
    entry.food = soldier.count("food") ? soldier.at("food").asInt() : 0;
    entry.cooldown = soldier.count("cd") ? soldier.at("cd").asFloat() : 0;
    Node* pos = seekChildByName(button, "pos");
    const std::string figure = soldier.count("csbname_b") ? soldier.at("csbname_b").asString() : "";
    if (pos && !figure.empty()) {
        pos->addChild(playLayout(figure, true));
    }
    // Both labels carry the same cost; refreshJiabingBtn shows AtlasLabel_3 when the provisions
    // fall short and AtlasLabel_2 when they suffice.
    setAtlas(button, "AtlasLabel_2", std::to_string(entry.food));
    setAtlas(button, "AtlasLabel_3", std::to_string(entry.food));
    if (auto* icon = seekChildByNameWithRetType<engine::ImageView>(button, "Image_14")) {
        if (soldier.count("icon")) {
            icon->loadTexture(soldier.at("icon").asString());
        }
    }
    entry.ring = cooldownRing("jinenglengque.png");
    entry.ring->setScale(ringScale);
    entry.ring->setColor(engine::Color3B(30, 30, 30));
    entry.ring->setOpacity(170);
    if (pos) {
        pos->addChild(entry.ring);
    }
    soldierButtons_.push_back(entry);
    return soldierButtons_.back();
}

void BattleUI::initJiabingBtn() {
    // Slots 1 to 6 give at most six entries, so the vector does not have to grow and the
    // references returned by addSoldierButton stay valid while soldierId is filled in.
    soldierButtons_.reserve(6);
    data::Chariot* chariots = data::Chariot::getInstance();
    engine::VariantMap chariot = chariots->getChariotByCid(chariots->getSelectedChariot());
    const int chariotSoldier = chariot["soldierid"].asInt();
    auto* first = seekChildByNameWithRetType<Widget>(root_, "Panel_2");
    if (first) {
        addSoldierButton(first, 1, data::Soldier::getInstance()->getBigSoldierByID(chariotSoldier),
                         1.2f)
            .soldierId = chariotSoldier;
    }

    auto* model = seekChildByNameWithRetType<Widget>(root_, "Panel_2_0");
    if (model) {
        model->retain();
        model->removeFromParent();
    }
    int k = 1;
    for (int slot = FIRST_GENERAL_SLOT; slot <= LAST_SLOT && model && first; ++slot) {
        const int owned = generalIn(slot);
        if (slot != FIRST_GENERAL_SLOT && owned == 0) {
            continue;
        }
        Widget* button = model->clone();
        button->setPositionPercentEnabled(false);
        addChild(button);
        // k counts buttons, not slots, so an empty slot leaves no gap: with slot 3 empty, slots 2
        // and 4 stand 150 and 300 to the right of the chariot's button.
        button->setPosition(first->getPosition() + Vec2(BUTTON_SPACING * k++, 0));
        const int soldierId = data::General::getInstance()->getSoldierById(owned);
        addSoldierButton(button, slot, data::Soldier::getInstance()->getSoldierByID(soldierId),
                         1.0f)
            .soldierId = soldierId;
    }
    if (model) {
        model->release();
    }
    showProvisions();
    refreshJiabingBtn();
}

// Has to follow a change of provisions_, or the cost labels keep the old state. A cost equal to
// the provisions counts as affordable, as it does in jiabing.
void BattleUI::refreshJiabingBtn() {
    for (const SoldierButton& entry : soldierButtons_) {
        const bool short_ = provisions_ < entry.food;
        showNamed(entry.button, "AtlasLabel_3", short_);
        showNamed(entry.button, "AtlasLabel_2", !short_);
    }
}

std::vector<BattleUI::ButtonLook> BattleUI::soldierButtonLooks() const {
    std::vector<ButtonLook> looks;
    for (const SoldierButton& entry : soldierButtons_) {
        looks.push_back(
            {entry.button, entry.food, entry.button->isTouchEnabled() && entry.queued == 0});
    }
    return looks;
}

// Searches by slot because empty slots get no entry: with slot 3 empty, slot 4 is at index 2.
BattleUI::SoldierButton* BattleUI::soldierButton(int slot) {
    for (SoldierButton& entry : soldierButtons_) {
        if (entry.slot == slot) {
            return &entry;
        }
    }
    return nullptr;
}

// Pays for one more wave and queues it. With 30 provisions and a cost of 12, two taps leave 6 and
// a third is ignored. The button takes taps until addBing disables it, so one placing can queue
// several waves of the same soldier.
void BattleUI::jiabing(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    SoldierButton* entry = soldierButton(static_cast<Widget*>(sender)->getTag());
    if (!entry || provisions_ < entry->food) {
        return;
    }
    // Only a paid tap joins the wave being placed, so only paid waves are ever sent.
    entry->wave = wave_;
    custom::send(JIABING_START);
    // queued is what addBing works off, while tapped just feeds the label and returns to 0 on
    // JIABING_CANCEL.
    ++entry->queued;
    entry->button->setScale(1.3f);
    provisions_ -= entry->food;
    showProvisions();
    refreshJiabingBtn();
    ++entry->tapped;
    setAtlas(entry->button, "AtlasLabel_4", std::to_string(entry->tapped));
    showNamed(entry->button, "AtlasLabel_4", true);
    showNamed(entry->button, "black", true);
}

// Sends one queued wave and starts the cooldown. The button stays off until the ring is empty and
// half a second more has passed; if waves are still queued then, addBing runs again for the next.
// With a cooldown of 4 seconds and three queued, they go out at 0, 4.5 and 9 seconds, each at the
// point the entry holds at that time.
void BattleUI::addBing(int slot) {
    SoldierButton* entry = soldierButton(slot);
    if (!entry || entry->queued <= 0) {
        return;
    }
    --entry->queued;
    entry->button->setTouchEnabled(false);
    entry->ring->setVisible(true);
    entry->ring->setPercentage(100);
    entry->ring->runAction(engine::Sequence::create(engine::ProgressTo::create(entry->cooldown, 0),
                                                    engine::DelayTime::create(0.5f),
                                                    engine::CallFunc::create([this, slot] {
                                                        SoldierButton* again = soldierButton(slot);
                                                        again->button->setTouchEnabled(true);
                                                        if (again->queued > 0) {
                                                            addBing(slot);
                                                        }
                                                    })));
    engine::VariantMap payload;
    payload["tag"] = slot;
    payload["sid"] = entry->soldierId;
    payload["x"] = entry->x;
    payload["y"] = entry->y;
    custom::send(JIABING, payload);
}
