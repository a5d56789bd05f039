/*
 * Checks that sqlQuote wraps text in single quotes and doubles those inside, so it's becomes
 * 'it''s', while double quotes and Chinese characters stay unchanged.
 */
#include "core/SqlQuote.h"

#include <gtest/gtest.h>

namespace {

TEST(SqlQuote, WrapsAndDoublesSingleQuotes) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "''"},
        {"abc", "'abc'"},
        {"it's", "'it''s'"},
        {"''", "''''''"},
        {"say \"hi\"", "'say \"hi\"'"},
        {"'); DROP TABLE user; --", "'''); DROP TABLE user; --'"},
        {"赵云", "'赵云'"},
    };
    for (const auto& [text, literal] : cases) {
        EXPECT_EQ(custom::sqlQuote(text), literal) << text;
    }
}

}  // namespace
