#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Steps every running action once per frame, per target in the order the targets first ran an
// action, and per target in the order the actions were added. An action added during a frame
// first steps in the next one. Actions may stop any action (themselves included) and destroy
// nodes from inside their step: a stopped action is released after the pass.
class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains the action and starts it on the target. `paused` applies when the target has no
    // action yet; otherwise the target keeps its state.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(float dt);

  private:
    struct Slot {
        Action* action;
        unsigned long long pass;  // added during this pass: steps from the next one
    };
    struct Element {
        const Node* target = nullptr;
        bool paused = false;
        std::vector<Slot> slots;
        size_t live = 0;
    };

    Element* find(const Node* target) const;
    void removeSlot(Element& element, size_t index);
    void removeByTag(int tag, const Node* target, bool all);
    void collectGarbage();

    std::unordered_map<const Node*, std::unique_ptr<Element>> elements_;
    std::vector<Element*> order_;
    std::vector<Action*> retired_;
    bool updating_ = false;
    bool garbage_ = false;
    unsigned long long pass_ = 0;
};

}  // namespace engine
