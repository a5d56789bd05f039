#pragma once

#include <string>

#include "core/Event.h"
#include "core/LayerBase.h"
#include "engine/ui/Widget.h"

// The shop: a full-screen sub-screen of the home scene whose tab bar ("dilan.csb") shows one of
// three tabs at a time (yuanbao packs, gold packs, war chariots), opening on the yuanbao tab. A
// tab's back button closes the whole shop ("CLOSE_DILAN"); a gold tab short of yuanbao switches
// to the yuanbao tab ("YUANBAO_SHAO"). It keeps no game data, and however quickly the tabs are
// switched exactly one tab stays open.
class Shop : public LayerBase, public custom::Event {
  public:
    enum TabNumber { YUANBAO_TAB = 1, COIN_TAB = 2, CHARIOT_TAB = 3 };

    // Null when its layout lacks a name it needs.
    static Shop* create();
    bool init() override;

    void openYuanbaoInterface();
    void openCoinInterface();
    void openChariotInterface();

    // "button_1_jia" to "button_3_jia": on release, effect 0 and the tab.
    void buyYuanbaoCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void buyCoinCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void buyChariotCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

    // Marks tab `number` open: its button shows "_off" and takes no touch, the others "_on".
    void updateButton(int number);
    // Sends the open tab away (it slides out); nothing when none is open.
    void deletePreInterface();

    // The open tab; null while none is (between a switch's two steps, or a tab that failed).
    LayerBase* openTab() const { return open_; }

    // What the tabs share. Loads a tab's layout at the visible size into `tab`; returns its root.
    static engine::Node* addTabLayout(engine::Node* tab, const std::string& file);
    // The back button of a tab: "gobackbutton" under `root` takes the press look and, on
    // release, effect 2 and "CLOSE_DILAN" then "GOTO_MAIN".
    static void backCallback(engine::Node* root, engine::Widget::TouchEventType type);
    // Buys `id` of `type` at the purchase desk for `price` (above 0) yuanbao; true only when the
    // price was taken.
    static bool paidFor(const char* type, int id, int price);

  private:
    void tabCallback(int number, engine::Widget::TouchEventType type);
    void open(int number, int depth);

    engine::Node* root_ = nullptr;
    // The tab shown, a child of the frame; a tab sent away is forgotten at once.
    LayerBase* open_ = nullptr;
};
