/*
 * Checks how a Variant reads as a kind other than the one it stores, and how it compares, copies
 * and moves. Scalar conversions run from tables that pair a value with its expected readings;
 * container behaviour is shown on small nested maps and lists. A reading that does not fit yields
 * zero, an empty container or the nearest limit instead of failing.
 */
#include "engine/base/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Variant;
using engine::VariantMap;
using engine::VariantVector;

namespace {

// One value with the result expected from each accessor; the text also labels a failing case.
struct Conversion {
    Variant value;
    int asInt;
    double asDouble;
    std::string asString;
    bool asBool;
};

TEST(Variant, ConvertsLikeTheCLibrary) {
    // Text turns into a bool by its own rule: "abc" and "0" both read as 0, yet only "0" is false.
    // The float 0.1f keeps its short text "0.1", while its double is the widened float and not
    // 0.1.
    const Conversion cases[] = {
        {Variant("12.7"), 12, 12.7, "12.7", true},
        {Variant(""), 0, 0.0, "", false},
        {Variant("abc"), 0, 0.0, "abc", true},
        {Variant("-3"), -3, -3.0, "-3", true},
        {Variant("0"), 0, 0.0, "0", false},
        {Variant(42), 42, 42.0, "42", true},
        {Variant(-7), -7, -7.0, "-7", true},
        {Variant(2.9), 2, 2.9, "2.9", true},
        {Variant(0.1f), 0, static_cast<double>(0.1f), "0.1", true},
        {Variant(true), 1, 1.0, "true", true},
        {Variant(), 0, 0.0, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asString(), c.asString);
        EXPECT_EQ(c.value.asBool(), c.asBool);
    }
}

TEST(Variant, WholeNumbersBeyondTheirRangeReadAsTheNearestEnd) {
    constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const double inf = std::numeric_limits<double>::infinity();
    // Out-of-range values stop at the limit instead of wrapping: 5000000000 fits 64 bits but reads
    // as the largest int. The value -2147483648.5 drops its fraction and lands exactly on the
    // smallest int; NaN reads as 0.
    const struct {
        Variant value;
        int64_t asInt64;
        int asInt;
    } cases[] = {
        {Variant(1e300), kMax64, kMax},
        {Variant(-1e300), kMin64, kMin},
        {Variant(9.3e18), kMax64, kMax},
        {Variant(inf), kMax64, kMax},
        {Variant(-inf), kMin64, kMin},
        {Variant(std::nan("")), 0, 0},
        {Variant(3e9f), 3000000000, kMax},
        {Variant(-3e9), -3000000000, kMin},
        {Variant("99999999999999999999"), kMax64, kMax},
        {Variant(int64_t{5000000000}), 5000000000, kMax},
        {Variant(-2147483648.5), -2147483648, kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.asString());
        EXPECT_EQ(c.value.asInt64(), c.asInt64);
        EXPECT_EQ(c.value.asInt(), c.asInt);
    }
}

TEST(Variant, NullIsDistinctFromEmptyTextAndEmptyMap) {
    EXPECT_TRUE(Variant().isNull());
    // Both read as empty text, so only the comparison or isNull() tells them apart.
    EXPECT_NE(Variant(), Variant(""));
    EXPECT_NE(Variant(), Variant(VariantMap{}));
    EXPECT_NE(Variant(""), Variant(VariantMap{}));
}

TEST(Variant, ContainersOfAnotherKindReadEmpty) {
    EXPECT_TRUE(Variant().asVariantMap().empty());
    EXPECT_TRUE(Variant("text").asVariantVector().empty());
    EXPECT_TRUE(Variant(VariantVector{Variant(1)}).asVariantMap().empty());
    EXPECT_TRUE(Variant(3).asIntVariantMap().empty());

    Variant row(VariantMap{{"id", Variant("5")}});
    EXPECT_EQ(row.asVariantMap().at("id").asInt(), 5);
}

TEST(Variant, CopiesAreDeepAndMovesLeaveNull) {
    Variant original(VariantMap{{"list", Variant(VariantVector{Variant("a")})}});
    Variant copy = original;
    // Appending to the nested list shows that the copy is deep: the original keeps one element,
    // the copy has two.
    copy.mapRef()["list"].vectorRef().push_back(Variant("b"));
    EXPECT_EQ(original.asVariantMap().at("list").asVariantVector().size(), 1u);
    EXPECT_EQ(copy.asVariantMap().at("list").asVariantVector().size(), 2u);

    Variant moved = std::move(copy);
    EXPECT_TRUE(copy.isNull());  // NOLINT(bugprone-use-after-move): moved-from state is defined
    EXPECT_EQ(moved.asVariantMap().size(), 1u);
}

TEST(Variant, ContainersOfTemporariesOutliveTheTemporary) {
    auto rows = [] { return Variant(VariantVector{Variant("a"), Variant("b")}); };
    std::string joined;
    // Before C++23 the loop keeps alive only what asVariantVector() returns, not the Variant it
    // was called on, so a reference into that temporary would dangle here.
    for (const Variant& row : rows().asVariantVector()) {
        joined += row.asString();
    }
    EXPECT_EQ(joined, "ab");
}

}  // namespace
