/*
 * Checks an in-memory store of values under integer or text keys: both kinds of key share one set
 * of entries, values are stored as copies, and entries stay until overwritten.
 */
#include "core/Memories.h"

#include <gtest/gtest.h>

#include "core/Clock.h"

namespace {

using engine::Variant;
using engine::VariantMap;

TEST(Memories, IntegerAndTextKeysNameOneEntry) {
    custom::Memories memo;
    memo.setMem(7, Variant("a"));
    memo.setMem("7", Variant("b"));
    EXPECT_EQ(memo.getMem(7), Variant("b"));
    memo.setMem(-12, Variant(3));
    EXPECT_EQ(memo.getMem("-12"), Variant(3));
    // "07" is a different text from the decimal text of 7.
    EXPECT_TRUE(memo.getMem("07").isNull());
}

TEST(Memories, KeepsCopiesUntilOverwritten) {
    custom::Clock::setFixed(1000);
    custom::Memories memo;
    EXPECT_TRUE(memo.getMem("never").isNull());

    VariantMap row{{"id", Variant("1")}, {"name", Variant("one")}};
    memo.setMem("row", Variant(row));
    // Changes the caller's map after storing it; the stored row must still say "one".
    row["name"] = Variant("changed");
    custom::Clock::advance(86400);
    // A day has passed and the expiry is 1, yet the entry must remain.
    memo.setExpire(1);
    EXPECT_EQ(memo.getMem("row").asVariantMap().at("name"), Variant("one"));

    memo.setMem("row", Variant::Null);
    EXPECT_TRUE(memo.getMem("row").isNull());

    // The time is the game clock's: 1000 + 86400 = 87400.
    EXPECT_EQ(memo.markUp(),
              (VariantMap{{"time", Variant(int64_t{87400})}, {"from", Variant("mem")}}));
    custom::Clock::reset();
}

}  // namespace
