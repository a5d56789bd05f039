/*
 * Shows one of four battle panels (pause, quit, win, lose) from a single layout and turns its
 * buttons into events, panel changes or a new scene. init() binds the buttons of all four panels
 * whatever the kind, then shows the one asked for. Scene changes run through leaveFor(), and
 * leaving_ makes sure that one of them takes effect. Replay and next only start a stage in the
 * data model; the scene changes when GOTO_BATTLE is heard.
 */
#include "battle/PopUp.h"

#include <algorithm>
#include <string>

#include "battle/Battle.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/General.h"
#include "data/Level.h"
#include "data/LevelReward.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "home/BuyTili.h"
#include "home/Main.h"
#include "home/YuanbaoPop.h"

using engine::Widget;

namespace {

const char* const GOLD_PICTURE = "600jinbi.png";
constexpr float GOLD_SCALE = 1.85f;
// The gold alone on a hard stage's panel.
constexpr float HARD_GOLD_SCALE = 0.74f;
// The face in a general's portrait.
const engine::Rect FACE(100, 110, 120, 120);

// The token a hard stage dropped, by goods id.
const char* tokenPicture(int goods) {
    switch (goods) {
        case 1:
            return "lvselingjian.png";
        case 2:
            return "lanselingjian.png";
        case 3:
            return "ziselingjian.png";
        case 4:
            return "chengselingjian.png";
        default:
            return "";
    }
}

// Gives null when the panel has no such icon, so callers test the result before using it.
engine::Sprite* icon(engine::Node* panel, int i) {
    return seekChildByNameWithRetType<engine::Sprite>(panel, "icon_" + std::to_string(i));
}

// A missing icon skips the picture, but the text is set all the same.
void showGold(engine::Node* panel, int i, float scale, const std::string& text) {
    if (engine::Sprite* gold = icon(panel, i)) {
        gold->setTexture(GOLD_PICTURE);
        gold->setScale(scale);
    }
    setChildText(panel, "Text_" + std::to_string(i), text);
}

}  // namespace

PopUp::PopUp(PopName kind, float multiplier, bool canGoNext, bool hideQuit)
    : canGoNext_(canGoNext), hideQuit_(hideQuit), multiplier_(multiplier), kind_(kind) {}

PopUp* PopUp::create(PopName kind, float multiplier, bool canGoNext, bool hideQuit) {
    return engine::initOrDelete(new PopUp(kind, multiplier, canGoNext, hideQuit));
}

bool PopUp::init() {
    if (!PopBase::init()) {
        return false;
    }
    setTag(PAUSE_EXEMPT_TAG);
    root_ = engine::LayoutLoader::createNode("battlepop.csb");
    pausePanel_ = seekChildByName(root_, "zanting");
    quitPanel_ = seekChildByName(root_, "tuichu");
    winPanel_ = seekChildByName(root_, "shengli");
    losePanel_ = seekChildByName(root_, "shibai");
    // A missing panel or button makes init() fail. The chain stops at the first failure, so bind()
    // is not called with a null panel, and the code below can look up these buttons without
    // testing them.
    if (!pausePanel_ || !quitPanel_ || !winPanel_ || !losePanel_ ||
        !bind(pausePanel_, "quit", &PopUp::pause_quit) ||
        !bind(pausePanel_, "goon", &PopUp::pause_goon) ||
        !bind(quitPanel_, "yes", &PopUp::quit_yes) || !bind(quitPanel_, "no", &PopUp::quit_no) ||
        !bind(winPanel_, "retry", &PopUp::replay) || !bind(winPanel_, "main", &PopUp::main) ||
        !bind(winPanel_, "next", &PopUp::next) ||
        !bind(losePanel_, "general", &PopUp::lose_general) ||
        !bind(losePanel_, "chariot", &PopUp::lose_chariot) ||
        !bind(losePanel_, "retry", &PopUp::replay) || !bind(losePanel_, "main", &PopUp::main)) {
        return false;
    }
    // The size has to be set before doLayout(), which arranges the children for the visible area.
    root_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::LayoutLoader::doLayout(root_);
    addChild(root_);

    // With the quit button hidden, the remaining one moves to the middle.
    if (hideQuit_) {
        seekChildByName(pausePanel_, "quit")->setVisible(false);
        engine::Node* goon = seekChildByName(pausePanel_, "goon");
        goon->setPositionX(0);
    }
    // Two buttons are left, so they are placed evenly at -150 and 150.
    if (!canGoNext_) {
        seekChildByName(winPanel_, "next")->setVisible(false);
        seekChildByName(winPanel_, "retry")->setPositionX(-150);
        seekChildByName(winPanel_, "main")->setPositionX(150);
    }
    pausePanel_->setVisible(kind_ == PAUSE);
    quitPanel_->setVisible(kind_ == QUIT);
    winPanel_->setVisible(kind_ == WIN);
    losePanel_->setVisible(kind_ == LOSE);
    // initWinPanel() also pays out the bonus, so it must run once per win and not for other kinds.
    if (kind_ == WIN) {
        initWinPanel();
    }
    listen();
    return true;
}

// Fails when the panel has no button of that name. The handler receives each touch phase, so it
// has to pick out the end of the touch itself.
bool PopUp::bind(engine::Node* panel, const char* name,
                 void (PopUp::*handler)(engine::Ref*, Widget::TouchEventType)) {
    auto* button = seekChildByNameWithRetType<engine::Button>(panel, name);
    if (!button) {
        return false;
    }
    button->setPressedActionEnabled(true);
    button->addTouchEventListener(
        [this, handler](engine::Ref* sender, Widget::TouchEventType type) {
            (this->*handler)(sender, type);
        });
    return true;
}

void PopUp::listen() {
    addListener(BUY_FOLD_FAILED, [this] { addChild(YuanbaoPop::create(), YUANBAO_DEPTH); });
    // The stage to fight is the one the data model has just started.
    addListener(GOTO_BATTLE, [this] {
        // Tested here as well as in leaveFor(), because the argument is built before the call:
        // without the test a whole battle scene would be created and then not used.
        if (!leaving_) {
            leaveFor(Battle::createScene());
        }
    });
    // Nothing sends a home-scene mode with it during a battle: the plain home scene.
    addListener(GOTO_MAIN, [this] { leaveForHome(0); });
    addListener(BUY_TILI, [this] { addChild(BuyTili::create(), STAMINA_PROMPT_DEPTH); });
}

void PopUp::initWinPanel() {
    data::LevelReward* reward = data::LevelReward::getInstance();
    data::Level* level = data::Level::getInstance();
    const int gold = reward->getGold();
    // A gold reward of 500 with a multiplier of 0.5 gives a bonus of 250, shown as a second amount
    // behind a plus sign. A bonus cut to 0 is not shown.
    const int bonus = static_cast<int>(static_cast<float>(gold) * multiplier_);
    std::string goldText = std::to_string(gold) + "金币";
    if (bonus != 0) {
        goldText += "+" + std::to_string(bonus) + "金币";
    }
    const engine::VariantVector drops = reward->getReward();
    const engine::VariantMap tips = reward->getTips(level->getLevelNum());
    const bool hard = level->getDifficulty() != 0;
    // A column absent from the tips gives an empty text.
    const auto tip = [&tips](const std::string& column) {
        const auto found = tips.find(column);
        return found == tips.end() ? std::string() : found->second.asString();
    };

    // Every drop the panels have room for; the stage rows drop at most two.
    const int shown = hard ? std::min<int>(drops.size(), 1) : std::min<int>(drops.size(), 2);
    // The panel number is the count of entries, drops plus gold: two drops use Panel_3, none uses
    // Panel_1.
    engine::Node* panel = seekChildByName(winPanel_, "Panel_" + std::to_string(shown + 1));
    if (!panel) {
        return;
    }
    panel->setVisible(true);
    if (shown == 0) {
        showGold(panel, 1, hard ? HARD_GOLD_SCALE : GOLD_SCALE, goldText);
    } else if (hard) {
        // A hard stage shows its token in the first place and the gold in the second. The token's
        // name comes from the tips, its picture from the goods id.
        if (engine::Sprite* token = icon(panel, 1)) {
            token->setTexture(tokenPicture(drops[0].asInt()));
        }
        setChildText(panel, "Text_1", tip("out2_goods_name"));
        showGold(panel, 2, GOLD_SCALE, goldText);
    } else {
        // Icons, texts and tip columns count from 1, the drops from 0, hence i - 1.
        for (int i = 1; i <= shown; ++i) {
            const engine::VariantMap general =
                data::General::getInstance()->getGeneralByGID(drops[i - 1].asInt());
            const auto photo = general.find("photoname");
            // A general without a photo keeps the layout's icon and still gets its name.
            if (engine::Sprite* face = icon(panel, i); face && photo != general.end()) {
                face->setTexture(photo->second.asString());
                // Set after the texture, so that it cuts the face out of the new portrait.
                face->setTextureRect(FACE);
            }
            setChildText(panel, "Text_" + std::to_string(i), tip("out_gname" + std::to_string(i)));
        }
        showGold(panel, shown + 1, GOLD_SCALE, goldText);
    }
    // Just the bonus is added here; the base gold is merely displayed.
    if (bonus != 0) {
        data::User::getInstance()->goldPlus(bonus);
    }
}

// Compares without taking anything: holding exactly the cost is enough. When it is too little, the
// purchase prompt opens on top of the panel and the caller stops.
bool PopUp::enoughStamina() {
    const int cost = data::Level::costOf(data::Level::getInstance()->getDifficulty());
    if (data::User::getInstance()->getFold() >= cost) {
        return true;
    }
    addChild(BuyTili::create(), STAMINA_DEPTH);
    return false;
}

void PopUp::leaveFor(engine::Scene* scene) {
    // A null scene returns before leaving_ is set, so the buttons go on working.
    if (leaving_ || !scene) {
        return;
    }
    // From here on the buttons that leave or start a stage ignore further taps.
    leaving_ = true;
    engine::Director::getInstance()->replaceScene(scene);
}

void PopUp::leaveForHome(int mode) {
    // As with the battle scene, this keeps a second home scene from being built for nothing.
    if (!leaving_) {
        leaveFor(Main::createScene(mode));
    }
}

void PopUp::pause_quit(engine::Ref*, Widget::TouchEventType type) {
    // One tap reports several phases; without this test the handler would run for each of them.
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::TIPS);
    // The battle stays paused: the panels are swapped inside the same pop-up and no event is sent.
    pausePanel_->setVisible(false);
    quitPanel_->setVisible(true);
}

void PopUp::pause_goon(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    // The battle is told to go on before the pop-up moves out.
    custom::send(GAME_GOON);
    moveOut();
}

void PopUp::quit_yes(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || leaving_) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    leaveForHome(0);
}

void PopUp::quit_no(engine::Ref* sender, Widget::TouchEventType type) {
    // Declining to quit resumes the battle instead of returning to the pause panel. The touch
    // phase is passed along, and pause_goon() tests it.
    pause_goon(sender, type);
}

void PopUp::replay(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || leaving_) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    // The stage is started only when the stamina suffices; otherwise the panel stays open below
    // the prompt, and the player can tap again.
    if (enoughStamina()) {
        data::Level::getInstance()->replayBattle();
    }
}

void PopUp::next(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || leaving_) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    // The cost is worked out from the difficulty selected before nextBattle() runs.
    if (enoughStamina()) {
        data::Level::getInstance()->nextBattle();
    }
}

void PopUp::main(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || leaving_) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    data::User* user = data::User::getInstance();
    // The mode stays 0 unless the first mark is 3 and the second is not 0. With the first at 3 and
    // the second at 0 the event is still sent, but the plain home scene opens.
    int mode = 0;
    if (user->getNewHandbyMark(data::User::gamefailnum) == 3) {
        custom::send(NEWHAND_SECOND_LOTTERY);
        // The home scene that hears it is the one made here: its lottery guide step, while the
        // guide still runs.
        if (user->getNewHandbyMark(data::User::ismainend) != 0) {
            mode = 3;
        }
    }
    leaveForHome(mode);
}

void PopUp::lose_general(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || leaving_) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    // The mode tells the home scene which button was used: 1 from here, 2 from lose_chariot().
    leaveForHome(1);
}

void PopUp::lose_chariot(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || leaving_) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    leaveForHome(2);
}
