#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/CurrencyBar.h"
#include "core/Event.h"
#include "core/LibDate.h"
#include "core/SceneTools.h"
#include "engine/base/Vec2.h"
#include "engine/ui/Widget.h"

namespace engine {
class EventListenerTouchOneByOne;
class ImageView;
class Layer;
class Layout;
class MenuItemFont;
class Scene;
class Touch;
class Event;
}  // namespace engine

class NewHandDialogue;

// The home scene's layer: the currency bar, the chariot carousel with the line-up's generals, the
// battle button, the bottom tabs that open the sub-screens, the activity buttons with their badges,
// the flash-sale corner and the new player's guide steps. It hosts one sub-screen at a time: a tab
// shows a loading cover, closes the open sub-screen and adds the new one, which removes the cover
// when it reports being built. Every value it shows is read from the data model; it keeps no copy
// beyond the texts.
class Main : public SceneTools, public custom::Event, public custom::LibDate {
  public:
    // 0 plain, 1 general development, 2 chariot development, 3 the lottery guide step.
    using MainName = int;

    // What the host's buttons open, one maker per screen. An empty maker is a screen not built
    // yet: its button plays its effect and does nothing else.
    struct Screens {
        using Maker = std::function<engine::Node*()>;
        Maker shop, lottery, growth, lineup, warehouse, settings, mail, exchange, loginReward,
            mission;
        std::function<engine::Scene*()> stageSelection;
    };
    static Screens& screens();

    static Main* create(MainName name);
    // A new scene holding create(name) as its only child.
    static engine::Scene* createScene(MainName name);

    ~Main() override;
    bool init() override;
    void initEventListener();

    // Closes the first open sub-screen in the host's order; one per call.
    void deletePreInterface();
    // Shows tab 1 to 5 as selected, the others as tappable.
    void updateButton(int tab);
    // direct: writes `value` into the text of `kind` ("gold", "fold", "yuanbao"); otherwise reads
    // all three balances from the data model.
    void updateUserRoleInfo(const std::string& kind, int value, bool direct);
    // World centres of the gold and yuanbao icons, which pulse to receive flying rewards.
    engine::Vec2 getCoinPos();
    engine::Vec2 getYuanBaoPos();

    // Carousel and chariot information.
    void loadChariotImage(int chariot, int quality);
    void updateLeftRightRow();
    void updateLandian(int chariot);
    void tipDocShow(int chariot);
    void turnButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void gotoBattle(engine::Ref* sender, engine::Widget::TouchEventType type);
    void buyChariod(engine::Ref* sender, engine::Widget::TouchEventType type, int chariot);
    // Opens the line-up from the main general or an open assistant slot.
    void goToLineupCallback2(engine::Ref* sender, engine::Widget::TouchEventType type);
    bool touchListenerBegan(engine::Touch* touch, engine::Event* event);
    void touchListenerMoved(engine::Touch* touch, engine::Event* event);
    void touchListenerEnded(engine::Touch* touch, engine::Event* event);

    // Line-up display, locks and fighting capacity.
    void updateLineup();
    void clickGeneralToLineup();
    void candeblockCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void fallingLevelCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void shockScreen(engine::Node* lock);
    // Computes, shows and stores the line-up's fighting capacity; the change from the stored one.
    int getSumZhanli(int chariot);

    // Activity panel, badges and flash sale.
    void huodongButtonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void setisnotvisible();
    void setisVisibleOrnot(int n);
    void initLoginReward();
    void initMission();
    void ishaveUnreadMail();
    void changgetheGeneral(float dt);
    void goumaiwujiang();
    void timechange();

    // Guide steps.
    void NewHandGuide();
    void NewHandBattle();
    void NewHandGuideLottery();
    void NewHandGuideSkill();
    void NewHandGuideLineup();

  private:
    // A button of the host: its touch area, the picture it presses, its effect, and what it opens.
    struct Opener;

    explicit Main(MainName name);

    std::vector<Opener> openers();
    static Opener lineupOpener();
    void attachOpener(const Opener& opener);
    void openFromTab(const Opener& opener);
    void openSubScreen(const Opener& opener);
    void removeCover();
    void restoreTabs();
    bool hostsScreen() const;
    void addPopUp(engine::Node* pop, int depth, const std::string& name = "");

    engine::Node* find(const std::string& name) const;
    engine::Node* card(int chariot) const;
    void turnTo(int from, int to, bool right);
    void settleDrag(int chariot, float d);
    void showCapacityChange(int d);
    void refreshChariot(int chariot);
    int selectedQuality(int chariot) const;
    std::string mainGeneralText(int id) const;
    void onLineupSet();
    void lineupGuideCheck();
    void startFlashSale();
    void onSkip();
    void spotlight(engine::Node* target, engine::Node* stencil, const engine::Vec2& finger,
                   const std::string& fingerName, const std::string& maskName);
    // A spotlight over a bottom tab's picture or the line-up button, cut by the tab stencil.
    void bottomSpotlight(engine::Node* target);
    void replaceOverlay(NewHandDialogue* overlay, int depth, const std::string& name);

    MainName entry_;
    engine::Node* root_ = nullptr;
    CurrencyBar currencyBar_;
    engine::Layer* guideLayer_ = nullptr;
    engine::Layout* cover_ = nullptr;
    engine::EventListenerTouchOneByOne* homeTouch_ = nullptr;
    engine::ImageView* carousel_ = nullptr;
    engine::Node* flashSale_ = nullptr;
    engine::MenuItemFont* skipItem_ = nullptr;
    NewHandDialogue* overlay_ = nullptr;

    int flashState_ = 1;
    int countdown_ = 300;
    int elapsed_ = 0;
    int rotation_ = 0;
    bool shaking_ = false;

    bool guideActive_ = false;
    bool firstMainMark_ = false;
    bool homeGuideAllowed_ = true;
    bool rightTurnGuide_ = false;
    bool leftTurnGuide_ = false;
    int turnGuideCount_ = 0;
};
