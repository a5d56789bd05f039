/*
 * Looks values up by key, adding no entry on a miss, and builds a mark with the game clock's time.
 */
#include "core/Memories.h"

#include "core/Clock.h"

namespace custom {

engine::Variant Memories::getMem(const std::string& key) const {
    const auto found = store_.find(key);
    return found == store_.end() ? engine::Variant::Null : found->second;
}

// Unlike getMem, this tells a stored null Variant from a key never set.
const engine::Variant* Memories::findMem(const std::string& key) const {
    const auto found = store_.find(key);
    return found == store_.end() ? nullptr : &found->second;
}

engine::VariantMap Memories::markUp() const {
    return {{"time", engine::Variant(Clock::nowSeconds())}, {"from", engine::Variant("mem")}};
}

}  // namespace custom
