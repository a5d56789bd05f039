/*
 * Shows the player's gold, stamina and yuanbao in three texts of a screen's layout. init() must
 * find the texts first; after that refresh() fills them from the player record, and the listeners
 * of follow() set one at a time through show().
 */
#include "core/CurrencyBar.h"

#include "core/Event.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/User.h"
#include "engine/ui/Text.h"

bool CurrencyBar::init(engine::Node* root, const Names& names) {
    gold_ = seekChildByNameWithRetType<engine::Text>(root, names.gold);
    stamina_ = seekChildByNameWithRetType<engine::Text>(root, names.stamina);
    yuanbao_ = seekChildByNameWithRetType<engine::Text>(root, names.yuanbao);
    return gold_ && stamina_ && yuanbao_;
}

void CurrencyBar::show(const std::string& kind, int value) const {
    engine::Text* text = kind == "gold"      ? gold_
                         : kind == "fold"    ? stamina_
                         : kind == "yuanbao" ? yuanbao_
                                             : nullptr;
    // Null for an unknown kind, and also for a text that init() did not find.
    if (text) {
        text->setString(std::to_string(value));
    }
}

void CurrencyBar::refresh() const {
    engine::VariantMap role = data::User::getInstance()->getUserRoleInfomation();
    for (const char* kind : {"gold", "fold", "yuanbao"}) {
        show(kind, role[kind].asInt());
    }
}

void CurrencyBar::update(const std::string& kind, int value, bool one) const {
    if (one) {
        show(kind, value);
    } else {
        refresh();
    }
}

void CurrencyBar::follow(custom::Event& owner) const {
    // The listeners capture the bar's address, so it must not be moved or copied elsewhere once it
    // follows.
    owner.addListener(GOLD_CHANGE, [this](int gold) { show("gold", gold); });
    owner.addListener(FOLD_CHANGE, [this](int stamina) { show("fold", stamina); });
    owner.addListener(YUANBAO_CHANGE, [this](int yuanbao) { show("yuanbao", yuanbao); });
}
