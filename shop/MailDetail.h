#pragma once

#include "engine/base/Variant.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

// One mail opened over the mailbox: its subject, time, body and attachments (the gold in its
// own panel, the others as cells), and the button that takes the attachments once.
class MailDetail : public engine::Layer {
  public:
    // The mail `mid`; null when the layout lacks a name it needs.
    static MailDetail* create(int mid);

    bool init(int mid);

    // "lingqujia": takes the attachments.
    void getCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "guanbijia": closes the detail.
    void closeCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

  private:
    void showTaken();
    void addCell(engine::Widget* model, const engine::VariantMap& attachment);

    int mid_ = 0;
    engine::Node* root_ = nullptr;
    // Where the attachment cells go (the template's parent), and how many there are.
    engine::Node* cellParent_ = nullptr;
    int cells_ = 0;
};
