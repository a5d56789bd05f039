#pragma once

#include <cstddef>
#include <vector>

#include "engine/action/ActionInterval.h"

namespace engine {

// Base of actions made of other actions (sequences, spawns): holds and retains the parts,
// null entries left out.
class ActionGroup : public ActionInterval {
  public:
    ~ActionGroup() override;

  protected:
    ActionGroup(const std::vector<FiniteTimeAction*>& actions, float duration);

    std::vector<FiniteTimeAction*> cloneActions() const;
    // The reversed parts, last first when `backwards`; false when one has no reverse.
    bool reverseActions(bool backwards, std::vector<FiniteTimeAction*>* reversed) const;

    std::vector<FiniteTimeAction*> actions_;
};

}  // namespace engine
