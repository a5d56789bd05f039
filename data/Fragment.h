#pragma once

#include <string>

#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// The player's fragment counts per general (gid). A count stays within 0 .. INT_MAX: a change
// that would leave that range is refused and writes nothing.
class Fragment : public Singleton<Fragment> {
    friend class Singleton<Fragment>;

  public:
    static const char* const TABLE_USER_GENERAL_FRAGMENT;

    // 0 when there is no row for the general.
    int getFragmentNumByGid(int gid);
    // Every row ({"gid", "num"}), highest gid first.
    engine::VariantVector getAllGeneralFragmentNum();
    // These two change only an existing row; false when there is none or the change is refused.
    bool setGeneralFragmentNum(int gid, int num);
    bool GeneralFragmentNumPlus(int gid, int delta);
    bool judgeGidOrnot(int gid);
    // The one entry for adding (and taking) fragments: adds to the row of the general, creating
    // it when missing.
    bool insertFragment(int gid, int delta);
    // Creates the table when missing (the loader does this at start).
    void initGeneralFragment();

  private:
    Fragment();

    // Writes the row of gid; false unless exactly that row changed.
    bool update(const std::string& assignment, int gid, const std::string& condition = "");

    DBSqlite* db_;
};

}  // namespace data
