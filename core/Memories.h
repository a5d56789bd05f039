#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Variant.h"

namespace custom {

// An in-memory store of values by text key, kept for the owner's lifetime. Nothing expires
// and nothing is written back: an owner that changes a remembered row replaces it itself.
class Memories {
  public:
    Memories() : store_(10) {}
    virtual ~Memories() = default;

    void setMem(const std::string& key, const engine::Variant& value) { store_[key] = value; }
    // An integer key names the same entry as its decimal text.
    void setMem(int id, const engine::Variant& value) { setMem(std::to_string(id), value); }
    // The null Variant when the key was never set.
    engine::Variant getMem(const std::string& key) const;
    engine::Variant getMem(int id) const { return getMem(std::to_string(id)); }
    // The stored value itself, without a copy; null when the key was never set. Valid until the
    // key is set again.
    const engine::Variant* findMem(const std::string& key) const;

    // Stored values never expire: the value is kept and nothing reads it.
    void setExpire(int seconds) { expire_ = seconds; }

    // {"time": now in seconds since 1970, "from": "mem"}.
    engine::VariantMap markUp() const;

  private:
    std::unordered_map<std::string, engine::Variant> store_;
    int expire_ = 3600;
};

}  // namespace custom
