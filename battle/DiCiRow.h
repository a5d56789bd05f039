#pragma once

#include <vector>

#include "engine/scene/Layer.h"

class DiCi;

// A column of eight caltrops that a general skill lays across the lanes. The row is placed by
// its x; the caltrops stand 60 apart from y = 210 up, the lowest drawn in front.
class DiCiRow : public engine::Layer {
  public:
    static constexpr int CALTROPS = 8;

    static DiCiRow* create(int quality);
    ~DiCiRow() override;

    bool init() override;

    std::vector<DiCi*> getDiCiVec() const { return caltrops_; }

  private:
    int quality_ = 1;
    // Each retained.
    std::vector<DiCi*> caltrops_;
};
