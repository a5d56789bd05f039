#pragma once

#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// The gold chest's two tables: the prizes of its boxes and the rows of its coming prizes.
class JinBiJiangLi : public Singleton<JinBiJiangLi> {
    friend class Singleton<JinBiJiangLi>;

  public:
    static const char* const TABLE_JINBIJIANGLI;
    static const char* const TABLE_JINBIJIANGLI2;

    // The huodong_jinbijiangli row of that id ("num", "num2").
    engine::VariantMap getPrizeById(int id);
    // The huodong_jinbijiangli2 row of that id ("num", "singletips", "duocitips", "times").
    engine::VariantMap getRMBById(int id);
    int getNumById(int id);

  private:
    JinBiJiangLi();

    DBSqlite* db_;
};

}  // namespace data
