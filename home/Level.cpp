/*
 * Lets the player pick a stage by difficulty, chapter and card, and starts it. One set of cards
 * per difficulty serves all chapters. The toggles and chapter buttons change difficulty_ and
 * chapter_ and call the choose methods, which redraw locks, cards and scroll position from stored
 * progress. Node tags carry the target difficulty, chapter or stage id to the shared callbacks. A
 * tap on a card stores the stage, waits briefly, checks stamina and calls startBattle; GOTO_BATTLE
 * then replaces the scene.
 */
#include "home/Level.h"

#include <string>
#include <utility>

#include "battle/Battle.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/General.h"
#include "data/Level.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/action/Actions.h"
#include "engine/base/Create.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "home/BuyTili.h"
#include "home/Main.h"
#include "home/NewHandDialogue.h"
#include "home/Tips.h"
#include "home/YuanbaoPop.h"

using engine::Node;
using engine::Widget;
using TouchType = engine::Widget::TouchEventType;

namespace {

constexpr float RECOVERY_SECONDS = 300;
constexpr float START_DELAY = 0.01f;
constexpr float TOGGLE_DELAY = 0.1f;
constexpr float BACK_DELAY = 0.1f;

// Builds layout node names: "Button_", 3 and "_on" give Button_3_on.
std::string numbered(const char* prefix, int n, const char* suffix = "") {
    return prefix + std::to_string(n) + suffix;
}

void setTouchable(Node* node, bool touchable) {
    if (auto* widget = dynamic_cast<Widget*>(node)) {
        widget->setTouchEnabled(touchable);
    }
}

void show(Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

// Percent of the strip that brings stage number n (1 to 10) into view: the first two and the
// last two cards are at the strip's ends.
float scrollPercent(int number) {
    if (number <= 1) {
        return 0;
    }
    // 2 gives 20 and 8 gives 80; 9 and above go to the far end.
    return number >= 9 ? 100.0f : number * 10.0f;
}

}  // namespace

engine::Scene* Level::createScene() {
    return sceneWith(create());
}

Level* Level::create() {
    return engine::createWithInit<Level>();
}

Level::~Level() {
    // init retained these listeners itself, so each is removed from the dispatcher first and then
    // gives up that reference; released first, the pointer might no longer be valid for the
    // removal.
    engine::EventDispatcher* dispatcher = custom::centralDispatcher();
    for (engine::EventListenerCustom* listener : dispatcherListeners_) {
        dispatcher->removeEventListener(listener);
        listener->release();
    }
}

Node* Level::find(const std::string& name) const {
    return seekChildByName(root_, name);
}

Node* Level::strip(int difficulty) const {
    return find(difficulty == NORMAL ? "normal" : "hard");
}

bool Level::init() {
    if (!SceneTools::init()) {
        return false;
    }
    // Looks up the nodes before attaching the layout: the code further down uses them without null
    // checks, so a missing one fails init here.
    root_ = engine::LayoutLoader::createNode("chuzheng.csb");
    static const char* const required[] = {
        "normal",     "hard",   "title",   "Button_normal", "Button_hard",    "Label_normal",
        "Label_hard", "bottom", "backjia", "back",          "Button_5_Copy_0"};
    for (const char* name : required) {
        if (!find(name)) {
            return false;
        }
    }
    for (int c = 1; c <= CHAPTERS; ++c) {
        if (!seekChildByName(find("bottom"), numbered("Button_", c, "_on")) ||
            !seekChildByName(find("bottom"), numbered("Button_", c, "_off"))) {
            return false;
        }
    }
    // Both strips are checked, also the one not shown, because a toggle later makes refreshItems
    // use it.
    for (int difficulty : {NORMAL, HARD}) {
        for (int n = 1; n <= CARDS; ++n) {
            Node* card = seekChildByName(strip(difficulty), numbered("Panel_", n));
            if (!dynamic_cast<Widget*>(seekChildByName(card, "touch")) ||
                !dynamic_cast<Widget*>(seekChildByName(card, "Button_1"))) {
                return false;
            }
        }
    }
    root_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::LayoutLoader::doLayout(root_);
    addChild(root_, 1);

    data::Level* levels = data::Level::getInstance();
    const int lastStage = levels->getLastLevel();
    difficulty_ = levels->getLastDifficulty() != 0 ? HARD : NORMAL;
    // A stored stage outside chapters 1 to 5 (0 before any battle) opens chapter 1.
    chapter_ = lastStage / 100;
    if (chapter_ < 1 || chapter_ > CHAPTERS) {
        chapter_ = 1;
    }
    lastResult_ = levels->getResultLastBattle();
    data::User* user = data::User::getInstance();
    // Until this mark is set, battle leaves the card's picture alone.
    pressFeedback_ = user->getNewHandbyMark(data::User::secondbattle) != 0;

    auto onTouch = [this](void (Level::*callback)(engine::Ref*, TouchType)) {
        return [this, callback](engine::Ref* sender, TouchType type) {
            (this->*callback)(sender, type);
        };
    };
    auto* toNormal = seekChildByNameWithRetType<Widget>(root_, "Button_normal");
    auto* toHard = seekChildByNameWithRetType<Widget>(root_, "Button_hard");
    auto* backArea = seekChildByNameWithRetType<Widget>(root_, "backjia");
    for (auto [toggle, tag] : {std::pair{toNormal, HARD}, std::pair{toHard, NORMAL}}) {
        // The toggle shown is the current difficulty's; it switches to the other one.
        if (auto* button = dynamic_cast<engine::Button*>(toggle)) {
            button->setPressedActionEnabled(true);
        }
        // button_difficulty reads the tag as the difficulty to switch to, so Button_normal carries
        // HARD.
        toggle->setTag(tag);
        toggle->addTouchEventListener(onTouch(&Level::button_difficulty));
    }
    if (auto* button = dynamic_cast<engine::Button*>(backArea)) {
        button->setPressedActionEnabled(true);
    }
    backArea->addTouchEventListener(onTouch(&Level::back));
    for (int c = 1; c <= CHAPTERS; ++c) {
        auto* chapter =
            seekChildByNameWithRetType<Widget>(find("bottom"), numbered("Button_", c, "_on"));
        if (auto* button = dynamic_cast<engine::Button*>(chapter)) {
            button->setPressedActionEnabled(true);
        }
        chapter->setTag(c);
        chapter->addTouchEventListener(onTouch(&Level::button_stage));
    }

    refreshDifBtn();
    refreshItems();
    refreshStage();
    chooseStage();
    chooseDifficulty();
    // Comes last because refreshItems, run by the calls above, scrolls to the last stage stored
    // for the current difficulty. This moves the strip to the one stored without regard to
    // difficulty: 307 scrolls to 70 percent.
    scrollTo(difficulty_, lastStage);

    Node* unused = find("Button_5_Copy_0");
    unused->setVisible(false);
    if (auto* button = dynamic_cast<engine::Button*>(unused)) {
        button->setPressedActionEnabled(false);
    }

    const int guide = user->getNewHandProgress();
    // Step 1 points at card 1 and -1 shows no overlay. Otherwise a nonzero last result moves on by
    // one card: last stage 103 gives 4, and with a result of 0 it gives 3.
    if (guide == 1) {
        NewHandGuide(1);
    } else if (guide == -1) {
        if (auto* normal = dynamic_cast<Widget*>(strip(NORMAL))) {
            normal->setEnabled(true);
        }
    } else {
        NewHandGuide(lastStage % 100 + (lastResult_ != 0 ? 1 : 0));
    }

    addListener(BUY_FOLD_FAILED, [this] {
        if (Node* pop = YuanbaoPop::create()) {
            addChild(pop, YUANBAO_POP_DEPTH);
        }
    });
    engine::EventListenerCustom* toBattle = custom::listen(
        GOTO_BATTLE, [] { engine::Director::getInstance()->replaceScene(Battle::createScene()); });
    // Retained because the scene keeps the pointer until its destructor removes the listener.
    toBattle->retain();
    dispatcherListeners_.push_back(toBattle);

    // The callback precedes the delay, so stamina is recovered on entry and then at 300-second
    // intervals.
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([] { data::User::getInstance()->recoveryFold(); }),
        engine::DelayTime::create(RECOVERY_SECONDS))));
    return true;
}

// Stage ids are chapter times 100 plus card number; each difficulty has its own progress.
int Level::progress() const {
    data::Level* levels = data::Level::getInstance();
    return difficulty_ == NORMAL ? levels->getNormalLevel() : levels->getHardLevel();
}

void Level::scrollTo(int difficulty, int lastStage) {
    // Only the card number matters, and 0 goes to the start. A strip that is not a scroll view
    // stays put.
    if (auto* view = dynamic_cast<engine::ScrollView*>(strip(difficulty))) {
        view->jumpToPercentHorizontal(scrollPercent(lastStage % 100));
    }
}

void Level::refreshDifBtn() {
    show(seekChildByName(find("title"), "suo"), false);
    setTouchable(find("Button_normal"), true);
    setTouchable(find("Button_hard"), true);
}

void Level::refreshStage() {
    const int p = progress();
    // A last part of 10 to 19 counts the chapter as finished and opens the next: 204 gives 2, 210
    // gives 3. After the last chapter the value passes CHAPTERS, which only means that no chapter
    // is locked.
    const int open = p / 100 + (p % 100 >= 10 && p % 100 <= 19 ? 1 : 0);
    Node* bar = find("bottom");
    for (int c = 1; c <= CHAPTERS; ++c) {
        show(seekChildByName(bar, numbered("suo_", c)), c > open);
        setTouchable(seekChildByName(bar, numbered("Button_", c, "_on")), c <= open);
    }
}

int Level::reachable() const {
    const int p = progress();
    // Turns a finished chapter into the base of the next, 210 into 300, so that the test for one
    // stage beyond it in refreshItems opens 301. 204 stays as it is and opens 205.
    return p % 100 >= 10 && p % 100 <= 19 ? p / 100 * 100 + 100 : p;
}

void Level::chooseStage() {
    Node* bar = find("bottom");
    for (int c = 1; c <= CHAPTERS; ++c) {
        // The current chapter shows its _off node and hides _on, the one with the listener, so it
        // cannot be chosen again.
        show(seekChildByName(bar, numbered("Button_", c, "_on")), c != chapter_);
        show(seekChildByName(bar, numbered("Button_", c, "_off")), c == chapter_);
    }
    refreshItems();
    refreshDifBtn();
}

// Refills the same cards for the current chapter and difficulty. Code that changes chapter_ or
// difficulty_ must get here afterwards, or the tags still name the old stages.
void Level::refreshItems() {
    const int p = reachable();
    data::Level* levels = data::Level::getInstance();
    scrollTo(difficulty_, levels->getLastLevel(difficulty_));
    const bool hard = difficulty_ != NORMAL;
    Node* cards = strip(difficulty_);
    for (int n = 1; n <= CARDS; ++n) {
        const int id = chapter_ * 100 + n;
        Node* card = seekChildByName(cards, numbered("Panel_", n));
        auto* zone = seekChildByNameWithRetType<Widget>(card, "touch");
        auto* drops = seekChildByNameWithRetType<Widget>(card, "Button_1");
        // One stage beyond progress is open: with 204 in chapter 2, cards 1 to 5 are lit and 6 on
        // are grey.
        const bool open = id <= p + 1;
        card->setColor(open ? engine::Color3B(255, 255, 255) : engine::Color3B(80, 80, 80));
        zone->setTouchEnabled(open);
        drops->setTouchEnabled(open);
        // A closed card keeps its earlier tag, which no touch reaches while its two areas are
        // switched off.
        if (open) {
            zone->setTag(id);
            zone->addTouchEventListener(
                [this](engine::Ref* sender, TouchType type) { battle(sender, type); });
            drops->setTag(id);
            drops->addTouchEventListener(
                [this](engine::Ref* sender, TouchType type) { tips(sender, type); });
        }
        engine::VariantMap stage = levels->getLevelByID(id);
        if (auto* name = seekChildByNameWithRetType<engine::Text>(
                card, hard ? "Text_25_Copy_Copy" : "Text_5_Copy_Copy")) {
            name->setString(stage["name"].asString());
        }
        const std::string photo = data::General::getInstance()
                                      ->getGeneralByGID(stage["gid"].asInt())["photoname"]
                                      .asString();
        auto* sprite = seekChildByNameWithRetType<engine::Sprite>(
            card, hard ? "Sprite_50_Copy" : "Sprite_22_Copy");
        if (sprite && !photo.empty()) {
            sprite->setTexture(photo);
        }
    }
}

void Level::chooseDifficulty() {
    const bool normal = difficulty_ == NORMAL;
    show(find("Label_normal"), normal);
    show(find("Button_normal"), normal);
    show(strip(NORMAL), normal);
    show(find("Label_hard"), !normal);
    show(find("Button_hard"), !normal);
    show(strip(HARD), !normal);
    refreshItems();
    refreshStage();
}

void Level::button_difficulty(engine::Ref* sender, TouchType type) {
    if (type != TouchType::BEGAN) {
        return;
    }
    // Read now and captured by value, so the delayed action does not need the sender.
    const int chosen = static_cast<Node*>(sender)->getTag();
    runAction(engine::Sequence::create(
        engine::DelayTime::create(TOGGLE_DELAY), engine::CallFunc::create([this, chosen] {
            data::Music::getInstance()->playEffect(data::Music::WINDOWS);
            difficulty_ = chosen;
            // The other difficulty may not have reached the current chapter. Set before
            // chooseDifficulty, whose refreshItems numbers the cards from it.
            chapter_ = 1;
            chooseDifficulty();
            chooseStage();
        })));
}

void Level::button_stage(engine::Ref* sender, TouchType type) {
    if (type != TouchType::BEGAN) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::WINDOWS);
    // Locked chapters do not get here, because refreshStage turns their buttons' touch off.
    chapter_ = static_cast<Node*>(sender)->getTag();
    chooseStage();
}

void Level::battle(engine::Ref* sender, TouchType type) {
    auto* zone = static_cast<Node*>(sender);
    // Stored on each touch phase; the delayed start reads the field instead of the sender.
    chosenStage_ = zone->getTag();
    if (pressFeedback_) {
        pressLook(seekChildByName(zone->getParent(),
                                  difficulty_ == NORMAL ? "Button_5_Copy" : "Button_20_Copy"),
                  type, 1.1f, {TouchType::MOVED, TouchType::ENDED, TouchType::CANCELED});
    }
    if (type != TouchType::ENDED) {
        return;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(START_DELAY),
                                       engine::CallFunc::create([this] { startChosenStage(); })));
}

void Level::startChosenStage() {
    // Two quick taps can queue two actions; the second stops here after the first has started. A
    // shortage leaves started_ false, so a tap after buying stamina works.
    if (started_) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::WINDOWS);
    const int need =
        difficulty_ == NORMAL ? data::Level::NORMAL_FOLD_COST : data::Level::HARD_FOLD_COST;
    if (data::User::getInstance()->getFold() < need) {
        if (Node* pop = BuyTili::create()) {
            addChild(pop, POP_DEPTH);
        }
        return;
    }
    // The stamina is spent on a win, not here; "GOTO_BATTLE" replaces this scene.
    started_ = true;
    data::Level::getInstance()->startBattle(chosenStage_, difficulty_);
}

void Level::tips(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::TIPS);
    // The tag is the stage id that refreshItems put on the card's button.
    if (Node* pop = Tips::create(static_cast<Node*>(sender)->getTag(), difficulty_)) {
        addChild(pop, POP_DEPTH, "tips");
    }
}

void Level::back(engine::Ref*, TouchType type) {
    pressLook(find("back"), type);
    if (type != TouchType::ENDED) {
        return;
    }
    runAction(engine::Sequence::create(
        engine::DelayTime::create(BACK_DELAY), engine::CallFunc::create([] {
            data::Music::getInstance()->playEffect(data::Music::NONAME);
            engine::Director::getInstance()->replaceScene(Main::createScene(0));
        })));
}

void Level::NewHandGuide(int stage) {
    // Looks in the normal strip whatever the difficulty. A stage outside 1 to CARDS, such as 0
    // before any battle, has no card.
    Node* card = stage >= 1 && stage <= CARDS
                     ? seekChildByName(strip(NORMAL), numbered("Panel_", stage))
                     : nullptr;
    Node* target = seekChildByName(card, "Button_1");
    Node* finger = seekChildByName(card, "Button_5_Copy");
    engine::CallFunc* action = nullptr;
    // Only step 1 hands the overlay an action that advances the progress; other steps pass null.
    if (data::User::getInstance()->getNewHandProgress() == 1) {
        action = engine::CallFunc::create([] { data::User::getInstance()->addNewHandProgress(); });
    }
    if (NewHandDialogue* overlay =
            NewHandDialogue::create(-1, "zhandoubeijing.png", target, finger, action, 0)) {
        addChild(overlay, POP_DEPTH);
    }
}
