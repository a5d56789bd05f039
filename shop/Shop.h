#pragma once

#include <functional>
#include <string>

#include "core/Event.h"
#include "core/LayerBase.h"
#include "core/UIHelpers.h"
#include "engine/ui/Widget.h"
#include "home/PopUpSetUp.h"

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

    // What the tabs share. Loads a tab's layout at the visible size into `tab` and gives its back
    // button "gobackjia" to Tab::closeCallback; returns its root, null when it has no back button.
    template <class Tab>
    static engine::Node* addTabLayout(Tab* tab, const std::string& file) {
        engine::Node* root = loadTabLayout(tab, file);
        auto* back = seekChildByNameWithRetType<engine::Widget>(root, "gobackjia");
        if (!back) {
            return nullptr;
        }
        onTouch(back, tab, &Tab::closeCallback);
        return root;
    }
    // The back button of a tab: "gobackbutton" under `root` takes the press look and, on
    // release, effect 2 and "CLOSE_DILAN" then "GOTO_MAIN".
    static void backCallback(engine::Node* root, engine::Widget::TouchEventType type);
    // A pack the gold and item tabs sell for yuanbao at the purchase desk.
    struct Pack {
        const char* type;     // the desk's item type
        int id;               // the desk's pack number
        const char* area;     // the touch area
        const char* picture;  // the image its press scales
        int price;            // yuanbao, above 0
        // The first pack of a tab clicks once more before its outcome.
        bool clicksFirst;
    };
    // A touch of a pack's area under `root`: the press look and, on release, the click; short of
    // the price, the tips sound and `whenShort`; else the click and the purchase. True only when
    // the desk took the price.
    static bool buyPack(engine::Node* root, const Pack& pack, engine::Widget::TouchEventType type,
                        const std::function<void()>& whenShort);

  private:
    static engine::Node* loadTabLayout(engine::Node* tab, const std::string& file);
    void tabCallback(int number, engine::Widget::TouchEventType type);
    void open(int number, int depth);

    engine::Node* root_ = nullptr;
    // The tab shown, a child of the frame; a tab sent away is forgotten at once.
    LayerBase* open_ = nullptr;
};
