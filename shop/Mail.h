#pragma once

#include <vector>

#include "core/Event.h"
#include "core/LayerBase.h"
#include "engine/ui/Widget.h"

namespace engine {
class ListView;
}  // namespace engine

// The mailbox sub-screen of the home scene: the stored mails, read or unread, each opening its
// detail, deleted one by one or all at once. Each row's controls are bound to its own mail, so
// rows keep addressing their mail after others are deleted.
class Mail : public LayerBase, public custom::Event {
  public:
    // Null when its layout lacks a name it needs.
    static Mail* create();

    bool init() override;
    // Fills the rows from the stored mails.
    void addMailFromServer();

    // A row tapped: marks its mail read and opens the detail.
    void selectedItemEvent(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "receivebutton": opens the detail without marking the mail read.
    void receivemailCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void deletemailCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void deleteAllReadMailCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    void closeCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    // One row and the stored mail it shows.
    struct Row {
        engine::Widget* widget;
        int id;
        int mid;
    };

    const Row* rowOf(engine::Ref* sender) const;
    void openDetail(const Row& row, bool markRead);
    void showEnvelope(const Row& row);

    engine::Node* root_ = nullptr;
    engine::ListView* list_ = nullptr;
    std::vector<Row> rows_;
};
