#pragma once

namespace engine {

// A node with a percentage (0 to 100) that progress actions drive, such as a progress timer.
class ProgressTarget {
  public:
    virtual ~ProgressTarget() = default;
    virtual void setPercentage(float percentage) = 0;
    virtual float getPercentage() const = 0;
};

}  // namespace engine
