/*
 * Checks the redemption of exchange codes, from the encoded request to the event and the list of
 * items that follow from the reply. Most tests script a reply, send a code, call settle() and then
 * read the recorded events and the kept items. Others hand a reply straight to the callback, which
 * takes the same text without any network. The kept list is shared state: successful replies add
 * to it, and a new request or clearVec() empties it.
 */
#include "data/Exchange.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameServerFixture.h"
#include "core/EventNames.h"

namespace {

using data::Exchange;
using data_test::EventRecorder;
using engine::Variant;
using engine::VariantMap;
using engine::VariantVector;

class ExchangeTest : public data_test::GameServerFixture {
  protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        events.listen(EXCHANGE_CODE);
    }
};

// An item as the singleton should hand it out: `index` stays text while `num` is a number. For
// example, ("other", "1", 500) gets the key "other_index_1".
VariantMap item(const std::string& type, const std::string& index, int num) {
    return {{"type", Variant(type)},
            {"key", Variant(type + "_index_" + index)},
            {"index", Variant(index)},
            {"name", Variant("奖励")},
            {"num", Variant(num)}};
}

// The same item as reply text. `num` is pasted in as it is, so a case can pass a quoted "500" to
// produce a value of the wrong type.
std::string itemJson(const std::string& type, const std::string& index, const std::string& num) {
    return R"({"type":")" + type + R"(","key":")" + type + "_index_" + index + R"(","index":")" +
           index + R"(","name":"奖励","num":)" + num + "}";
}

// A reply with code 0. `content` is a comma-separated run of items and may be empty.
std::string success(const std::string& content) {
    return R"({"code":0,"msg":"兑换成功","data":{"content":[)" + content + "]}}";
}

// The payload for an unusable reply has no "items" entry, unlike a success, where the entry is
// present even when the list is empty.
const VariantMap kFailed = {{"msg", Variant(Exchange::FAILED_MSG)}};

TEST_F(ExchangeTest, PostsTheCodeAsTypedToTheExchangeAction) {
    // Form encoding turns & into %26, = into %3D and a space into +, so a typed code cannot add a
    // field of its own. An empty code is still sent.
    const std::pair<std::string, std::string> cases[] = {
        {"AB12cd", "exchange_code=AB12cd&"},
        {"a&b=c d", "exchange_code=a%26b%3Dc+d&"},
        {"", "exchange_code=&"},
    };
    for (const auto& [code, body] : cases) {
        Exchange::getInstance()->updateUserExchange(code);
    }
    settle();
    const auto received = requests();
    // The loop below indexes `cases` by request, so it must not run when the counts differ.
    ASSERT_EQ(received.size(), std::size(cases));
    for (size_t i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received[i].target, "/offline.php?ac=exchange_code");
        EXPECT_EQ(received[i].body, cases[i].second);
    }
}

// One reply and what must come of it: `payload` is the value of the event, `kept` the list of
// items held afterwards.
struct ReplyCase {
    const char* name;
    int status;
    std::string body;
    VariantMap payload;
    VariantVector kept;
};

TEST_F(ExchangeTest, EveryReplyEndsInOneEventAndKeepsOnlyCheckedItems) {
    const VariantVector gold = {item("other", "1", 500), item("other", "2", 50)};
    const std::string goldJson = itemJson("other", "1", "500") + "," + itemJson("other", "2", "50");
    const VariantMap ok = {{"msg", Variant("兑换成功")}, {"items", Variant(VariantVector{})}};
    // 200000 nested arrays could exhaust the stack of a recursive parser, so the reply has to be
    // refused before it gets that deep.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // Codes 1 to 3 pass on the server's message, while code 7 gives an empty payload and ignores
    // its items. A well-formed item of an unknown kind or id, or with a count outside 1 to
    // 1000000, is dropped by itself. An item with a missing field or a wrong type fails the whole
    // reply, including the good items before it. The code 4294967296 is 2^32, which would turn
    // into 0, a success, if it were cut to 32 bits.
    const ReplyCase cases[] = {
        {"items", 200, success(goldJson), {{"msg", Variant("兑换成功")}, {"items", gold}}, gold},
        {"empty content", 200, success(""), ok, {}},
        {"no data", 200, R"({"code":0,"msg":"兑换成功"})", ok, {}},
        {"used", 200, R"({"code":1,"msg":"已使用"})", {{"msg", Variant("已使用")}}, {}},
        {"expired", 200, R"({"code":2,"msg":"已过期"})", {{"msg", Variant("已过期")}}, {}},
        {"unknown code text", 200, R"({"code":3,"msg":"无效"})", {{"msg", Variant("无效")}}, {}},
        {"other code",
         200,
         R"({"code":7,"msg":"?","data":{"content":[)" + goldJson + "]}}",
         {},
         {}},
        {"known kinds only",
         200,
         success(itemJson("goods", "3", "2") + "," + itemJson("general", "1", "1") + "," +
                 itemJson("generalFragment", "55", "10") + "," + itemJson("other", "3", "5") + "," +
                 itemJson("goods", "99", "1") + "," + itemJson("general", "999", "1") + "," +
                 itemJson("weapon", "1", "1") + "," + itemJson("other", "x", "1") + "," +
                 itemJson("other", "1", "0") + "," + itemJson("other", "1", "-5") + "," +
                 itemJson("other", "2", "1000001") + "," + itemJson("other", "2", "1000000")),
         {{"msg", Variant("兑换成功")},
          {"items", VariantVector{item("goods", "3", 2), item("general", "1", 1),
                                  item("generalFragment", "55", 10), item("other", "2", 1000000)}}},
         {item("goods", "3", 2), item("general", "1", 1), item("generalFragment", "55", 10),
          item("other", "2", 1000000)}},
        {"not JSON", 200, R"({"code":0,"msg":"ok")", kFailed, {}},
        {"not an object", 200, "[0]", kFailed, {}},
        {"no code", 200, R"({"msg":"ok"})", kFailed, {}},
        {"code as text", 200, R"({"code":"0","msg":"ok"})", kFailed, {}},
        {"code too large", 200, R"({"code":4294967296,"msg":"ok"})", kFailed, {}},
        {"no msg", 200, R"({"code":1})", kFailed, {}},
        {"msg as number", 200, R"({"code":0,"msg":5})", kFailed, {}},
        {"msg with NUL", 200, R"({"code":0,"msg":"a\u0000b"})", kFailed, {}},
        {"data no object", 200, R"({"code":0,"msg":"ok","data":[]})", kFailed, {}},
        {"no content", 200, R"({"code":0,"msg":"ok","data":{}})", kFailed, {}},
        {"element no object", 200, success(goldJson + ",7"), kFailed, {}},
        {"num as text", 200, success(itemJson("other", "1", "\"500\"")), kFailed, {}},
        {"index as number",
         200,
         success(R"({"type":"other","key":"k","index":1,"name":"n","num":5})"),
         kFailed,
         {}},
        {"missing name",
         200,
         success(goldJson + R"(,{"type":"other","key":"k","index":"1","num":5})"),
         kFailed,
         {}},
        {"invalid UTF-8", 200, "{\"code\":0,\"msg\":\"\xff\"}", kFailed, {}},
        {"nesting", 200, deep, kFailed, {}},
        {"server error", 500, success(goldJson), kFailed, {}},
    };
    for (const ReplyCase& row : cases) {
        SCOPED_TRACE(row.name);
        events.clear();
        // The reply is queued before the request that will receive it.
        script({row.status, row.body});
        Exchange::getInstance()->updateUserExchange("CODE");
        settle();
        const auto heard = events.of(EXCHANGE_CODE);
        // Exactly one event is expected whatever the reply, so a listener waiting for the outcome
        // is neither left hanging nor told twice.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_TRUE(heard[0].value == Variant(row.payload));
        EXPECT_TRUE(Exchange::getInstance()->getExchangeVec() == row.kept);
    }
}

TEST_F(ExchangeTest, ARefusedConnectionEndsInTheFailureMessage) {
    // Puts one item in the list and sends the first of the two events expected below, so the
    // emptied list at the end means something.
    Exchange::getInstance()->updateUserExchangeCallback(success(itemJson("other", "1", "5")));
    refuseConnections();
    Exchange::getInstance()->updateUserExchange("CODE");
    settle();
    const auto heard = events.of(EXCHANGE_CODE);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[1].value == Variant(kFailed));
    // The earlier reply's item went with the new request.
    EXPECT_TRUE(Exchange::getInstance()->getExchangeVec().empty());
}

TEST_F(ExchangeTest, ItemsStayUntilClearedOrANewRequestIsSent) {
    Exchange* exchange = Exchange::getInstance();
    exchange->updateUserExchangeCallback(success(itemJson("other", "1", "100")));
    // No request lies between these two replies, so the second adds its item to the first.
    exchange->updateUserExchangeCallback(success(itemJson("other", "2", "20")));
    EXPECT_TRUE(exchange->getExchangeVec() ==
                (VariantVector{item("other", "1", 100), item("other", "2", 20)}));
    // A refused reply tells the failure and leaves what is kept alone.
    EXPECT_FALSE(exchange->updateUserExchangeCallback("oops"));
    EXPECT_TRUE(events.records().back().value == Variant(kFailed));
    EXPECT_EQ(exchange->getExchangeVec().size(), 2u);
    exchange->clearVec();
    EXPECT_TRUE(exchange->getExchangeVec().empty());

    // Two redemptions in a row: the second reply's event and list hold its own items only.
    script({200, success(itemJson("other", "1", "300"))});
    // The replies are queued in the order of the two requests: 300 for FIRST and 30 for SECOND.
    script({200, success(itemJson("other", "2", "30"))});
    exchange->updateUserExchange("FIRST");
    settle();
    exchange->updateUserExchange("SECOND");
    settle();
    const auto heard = events.of(EXCHANGE_CODE);
    // Three events came from the direct callbacks, including the refused one, and two from the
    // requests, so index 4 is the reply to SECOND.
    ASSERT_EQ(heard.size(), 5u);
    const VariantVector second = {item("other", "2", 30)};
    EXPECT_TRUE(heard[4].value.asVariantMap().at("items") == Variant(second));
    EXPECT_TRUE(exchange->getExchangeVec() == second);
}

}  // namespace
