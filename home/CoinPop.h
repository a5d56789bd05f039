#pragma once

#include "core/PopBase.h"
#include "engine/ui/Widget.h"

// The gold shop: two packs of gold for yuanbao. It stays open after each purchase and closes on
// its background. Short of yuanbao it sends "YUANBAO_BUZU" with the opener's source number, and
// the screen that owns the number opens the yuanbao shop or its prompt.
class CoinPop : public PopBase {
  public:
    // The gold packs, by the purchase desk's pack number from 1 (the desk holds the gold of each;
    // the shop's gold tab sells the same): the price in yuanbao and the analytics item.
    struct Pack {
        int price;
        const char* item;
    };
    static constexpr Pack PACKS[] = {{50, "COIN_TEN_THOUSAND"}, {450, "COIN_HUNDRED_THOUSAND"}};

    // Null when its layout cannot be set up.
    static CoinPop* create(int source);

    bool init(int source);

    // "goumai1jia": 10,000 gold for 50 yuanbao.
    void buy1Callback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "goumai2jia": 100,000 gold for 450 yuanbao.
    void buy2Callback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "beijing": closes.
    void clickBeijingCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    // `pack` is the purchase desk's gold pack number, 1 or 2.
    void buy(engine::Ref* sender, engine::Widget::TouchEventType type, int pack);

    engine::Node* root_ = nullptr;
    int source_ = 0;
};
