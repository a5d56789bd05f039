/*
 * Checks how the data singletons talk to the game server: which form a request posts, and which
 * event and stored state its reply leads to. The first half sends real requests to the fixture's
 * server, which answers with a scripted reply; the second half hands reply texts straight to the
 * handlers. Both are tables of cases run by one loop, with the singletons restarted before each
 * row and the events recorded by the fixture. In the request table the order of the mail rows
 * matters, because a stored mail outlives a restart.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameServerFixture.h"
#include "core/EventNames.h"
#include "data/Chariot.h"
#include "data/Game.h"
#include "data/General.h"
#include "data/Level.h"
#include "data/Lottery.h"
#include "data/Mail.h"
#include "data/Mission.h"
#include "data/Skillenhance.h"
#include "data/User.h"

namespace {

using data_test::EventRecorder;
using engine::Variant;
using engine::VariantMap;
using engine::VariantVector;

class ServerActionsTest : public data_test::GameServerFixture {
  protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        // Made first: making the player's record announces its balances.
        data::User::getInstance();
        // Failure and success events are both listened to, along with those of other features, so
        // that an event announced by mistake is recorded too and makes expectHeard() fail.
        events.listen(BUY_FOLD_FAILED, RECOVER_FOLD, GET_LOTTERY_RESULTS, GET_USER_ALLGOODS,
                      GET_USERROLE_DATA, GETCHARIOTDATA_OVER, SET_CHARIOT_DEVELOP,
                      SET_CHARIOT_UPGRADE, GET_GENERALFRAGENT_OVER, GET_ALL_SKILLENHANCE,
                      AFTER_SALE_GENERAL, GOTO_BATTLE, GAME_WIN, GAME_LOSE, OPEN_LEVEL,
                      RECEIVE_MAIL_SUCCESS);
        events.listen(BUY_FOLD_SUCCESS, AFTER_COMPOSE_FRAGMENT, AFTER_SALE_FRAGMENT,
                      BUY_GOODS_OVER);
        events.listen(YUANBAO_CHANGE, DEDUCT_USER_GOODS, SET_GENERAL_UPGRADE_SUCCESS);
    }

    // The one event heard, with its payload; "" when none was heard.
    void expectHeard(const std::string& name, const Variant& payload) {
        if (name.empty()) {
            // The message after << is evaluated only when the check fails, so records()[0] is not
            // touched while the list is empty.
            EXPECT_TRUE(events.records().empty()) << events.records()[0].name;
            return;
        }
        // Comparing the whole list catches a missing, a wrong and an extra event at once. A failed
        // ASSERT leaves this helper before records()[0] is read, but the calling test goes on with
        // its next check.
        ASSERT_EQ(events.names(), std::vector<std::string>{name});
        EXPECT_TRUE(events.records()[0].value == payload);
    }
};

// One request and its outcome: send starts it, target and body are what the server must receive,
// reply is the body sent back with status 200, and the remaining fields say what must follow from
// it.
struct RequestCase {
    const char* name;
    std::function<void()> send;
    std::string target;
    std::string body;
    std::string reply;
    // An empty name means that the reply must cause no event at all; payload is not compared then.
    std::string event;
    Variant payload;
    // Optional look at the state left behind. Rows that pass nullptr have only their request and
    // event checked.
    std::function<bool()> stored;
};

TEST_F(ServerActionsTest, RequestsPostTheirFormAndHandleTheReply) {
    using data::Game;
    using data::Lottery;
    // Asks for the instance on each call instead of keeping it, because the singletons are
    // restarted between the rows. The other helpers here do the same.
    const auto roleFold = [] { return Game::getInstance()->getUserRoleInfomation()["fold"]; };
    const auto results = [] { return Lottery::getInstance()->getLotteryResultsList(); };
    using data::Mail;
    using data::Mission;
    const auto mails = [] { return Mail::getInstance()->getLocalMailContents(); };
    // One mail with goods 3, an unknown goods, gold, and an amount beyond the limit.
    const auto mailJson = [](const std::string& goodsIndex) {
        return R"({"id":"42","subject":"曹公's 'gift'","body":"b","attachement":[)"
               R"({"type":"goods","key":"g","index":)" +
               goodsIndex +
               R"(,"name":"蓝色零件","num":2},)"
               R"({"type":"goods","key":"g","index":99,"name":"?","num":2},)"
               R"({"type":"other","key":"other_index_1","index":1,"name":"金币","num":500},)"
               R"({"type":"other","key":"other_index_2","index":2,"name":"元宝","num":1000001}]})";
    };
    // Fields follow the order of RequestCase. JSON types count: the reply to addGold needs yuanbao
    // as text and gold as a number, while addYuanBao needs them the other way round. A malformed
    // reply is dropped silently, except that BuyTili announces BUY_FOLD_FAILED. Keep the three
    // mail rows in order: the malformed one expects no stored mail, the next stores one, and the
    // last, whose reply has no data, still finds exactly that one.
    const RequestCase cases[] = {
        {"stamina bought", [] { Game::getInstance()->BuyTili(); }, "/user.php?ac=buyFold", "",
         R"({"code":0,"data":{"yuanbao":20,"fold":140}})", BUY_FOLD_SUCCESS,
         VariantMap{{"yuanbao", 20}, {"fold", 140}}, nullptr},
        {"stamina refused", [] { Game::getInstance()->BuyTili(); }, "/user.php?ac=buyFold", "",
         R"({"code":2,"msg":"元宝不足"})", BUY_FOLD_FAILED, Variant(), nullptr},
        {"stamina reply malformed", [] { Game::getInstance()->BuyTili(); }, "/user.php?ac=buyFold",
         "", R"({"code":0,"data":{"yuanbao":"20","fold":140}})", BUY_FOLD_FAILED, Variant(),
         nullptr},
        {"stamina recovered", [] { Game::getInstance()->recoverFold(); },
         "/user.php?ac=recoverFold", "", R"({"data":{"fold":90}})", RECOVER_FOLD, Variant(),
         [&] { return roleFold() == Variant(90); }},
        {"stamina recovery without data", [] { Game::getInstance()->recoverFold(); },
         "/user.php?ac=recoverFold", "", R"({"code":0})", "", Variant(),
         [&] { return roleFold().isNull(); }},
        {"stamina recovery malformed", [] { Game::getInstance()->recoverFold(); },
         "/user.php?ac=recoverFold", "", R"({"data":{"fold":9.5}})", "", Variant(),
         [&] { return roleFold().isNull(); }},
        {"yuanbao bought", [] { Game::getInstance()->BuyYuanbao(60); }, "/user.php?ac=add_yuanbao",
         "num=60&", R"({"code":0,"data":{"yuanbao":660}})", YUANBAO_CHANGE, Variant(660),
         // The server's balance is announced only; the player's record stays.
         [] { return data::User::getInstance()->getYuanbao() == 0; }},
        {"yuanbao refused", [] { Game::getInstance()->BuyYuanbao(60); }, "/user.php?ac=add_yuanbao",
         "num=60&", R"({"code":1,"msg":"失败"})", "", Variant(), nullptr},
        {"yuanbao reply without data", [] { Game::getInstance()->BuyYuanbao(60); },
         "/user.php?ac=add_yuanbao", "num=60&", R"({"code":0})", "", Variant(), nullptr},
        {"server draw", [] { Lottery::getInstance()->updateLotteryResults(10); },
         "/lottery.php?ac=gashapon", "num=10&",
         R"({"data":[{"gfid":3,"num":4,"is_new":1},{"other":1},{"gid":5,"num":1,"is_new":0}]})",
         GET_LOTTERY_RESULTS, Variant(),
         [&] {
             // The element with neither gfid nor gid is left out and the other two keep their
             // order. In the next row a gid sent as text makes the whole reply invalid, so even
             // its good first element is not stored.
             return results() == VariantVector{VariantMap{{"gfid", 3}, {"num", 4}, {"is_new", 1}},
                                               VariantMap{{"gid", 5}, {"num", 1}, {"is_new", 0}}};
         }},
        {"server draw malformed", [] { Lottery::getInstance()->updateLotteryResults(1); },
         "/lottery.php?ac=gashapon", "num=1&",
         R"({"data":[{"gid":5,"num":1,"is_new":0},{"gid":"6","num":1,"is_new":0}]})", "", Variant(),
         [&] { return results().empty(); }},
        {"gold added", [] { Mission::getInstance()->addGold(500); }, "/user.php?ac=add_gold",
         "num=500&", R"({"data":{"yuanbao":"30","gold":800}})", BUY_GOODS_OVER,
         VariantMap{{"type", "gold"}, {"yuanbao", 30}, {"gold", 800}}, nullptr},
        {"gold added, yuanbao as number", [] { Mission::getInstance()->addGold(500); },
         "/user.php?ac=add_gold", "num=500&", R"({"data":{"yuanbao":30,"gold":800}})", "",
         Variant(), nullptr},
        {"yuanbao added", [] { Mission::getInstance()->addYuanBao(50); },
         "/user.php?ac=add_yuanbao", "num=50&", R"({"data":{"yuanbao":80,"gold":"800"}})",
         BUY_GOODS_OVER, VariantMap{{"type", "gold"}, {"yuanbao", 80}, {"gold", 800}}, nullptr},
        {"goods added", [] { Mission::getInstance()->addGoods(3, 2); }, "/user.php?ac=add_yuanbao",
         "id=3&num=2&", R"({"data":{"yuanbao":80,"gold":"8x"}})", "", Variant(), nullptr},
        {"mails, malformed", [] { Mail::getInstance()->updateUserMails("", "1"); },
         "/mail.php?ac=get_mail_list", "begin_time=&version=1&",
         R"({"data":{"end_time":"2015-03-02 10:00:00","list":[)" + mailJson("\"3\"") + "]}}", "",
         Variant(), [&] { return mails().empty(); }},
        {"mails", [] { Mail::getInstance()->updateUserMails("2015-03-01 09:05:07", "1.0"); },
         "/mail.php?ac=get_mail_list", "begin_time=2015-03-01+09%3A05%3A07&version=1.0&",
         R"({"data":{"end_time":"2015-03-02 10:00:00","list":[)" + mailJson("3") + "]}}",
         RECEIVE_MAIL_SUCCESS, Variant(),
         [&] {
             // Of the four attachments only goods 3 and one of type other remain; the unknown
             // goods 99 and the amount of 1000001 are gone. The index was sent as the number 3 and
             // comes back as text. The quotes in the subject show that storing and reading a mail
             // keeps them intact.
             const VariantVector stored = mails();
             const VariantVector parts = Mail::getInstance()->getAttachementContents(42);
             return stored.size() == 1 &&
                    stored[0].asVariantMap().at("subject") == Variant("曹公's 'gift'") &&
                    parts.size() == 2 && parts[0].asVariantMap().at("index") == Variant("3") &&
                    parts[1].asVariantMap().at("type") == Variant("other");
         }},
        {"mails without data", [] { Mail::getInstance()->updateUserMails("", ""); },
         "/mail.php?ac=get_mail_list", "begin_time=&version=&", R"({"code":0})",
         RECEIVE_MAIL_SUCCESS, Variant(), [&] { return mails().size() == 1; }},
        {"account created", [] { data::User::getInstance()->createAccount(); },
         "/user.php?ac=createAccount", "from=0&", R"({"request":{"account":"a1","passwd":"p1"}})",
         "", Variant(), nullptr},
        {"logged in", [] { data::User::getInstance()->login(); }, "/user.php?ac=quicklogin",
         web::Client::formBody(
             {{"account", BRIMEL_LOGIN_ACCOUNT}, {"passwd", BRIMEL_LOGIN_PASSWORD}}),
         R"({"code":0})", "", Variant(), nullptr},
    };
    for (const RequestCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Order matters: after the restart the player's record is made again, which announces its
        // balances, and only then are the events cleared. Otherwise those balances would be taken
        // for results of the request.
        restartSingletons();
        data::User::getInstance();
        events.clear();
        // The list of received requests keeps growing from row to row, so a row is measured
        // against the count before it.
        const size_t before = requests().size();
        // The reply has to be in place before the request goes out, and settle() has to come
        // before the checks, since they look at what the reply caused.
        script({200, row.reply});
        row.send();
        settle();
        const auto received = requests();
        // Shows that exactly one request was sent and guards back() below from an empty list.
        ASSERT_EQ(received.size(), before + 1);
        EXPECT_EQ(received.back().target, row.target);
        EXPECT_EQ(received.back().body, row.body);
        expectHeard(row.event, row.payload);
        // A std::function made from nullptr converts to false, so rows without a check are
        // skipped.
        if (row.stored) {
            EXPECT_TRUE(row.stored());
        }
    }
}

TEST_F(ServerActionsTest, AFailedRequestRunsNoHandler) {
    // The body is the one that announces BUY_FOLD_SUCCESS when it comes with status 200, so the
    // status alone must keep the handler from running. BUY_FOLD_FAILED must not be heard either;
    // it belongs to a reply that was handled.
    script({500, R"({"code":0,"data":{"yuanbao":20,"fold":140}})"});
    data::Game::getInstance()->BuyTili();
    settle();
    // Called after the first request has settled, so that one still gets its 500. The second
    // request then fails without any reply.
    refuseConnections();
    data::Lottery::getInstance()->updateLotteryResults(1);
    settle();
    EXPECT_TRUE(events.records().empty());
}

TEST_F(ServerActionsTest, TheLoginIsNeverLogged) {
    // Captures what is written to stderr during three kinds of failure: an error status, a reply
    // that is not JSON and a refused connection.
    testing::internal::CaptureStderr();
    script({500, "password rejected"});
    data::User::getInstance()->login();
    settle();
    // Called directly, because the server's answer above has status 500 and its text never reaches
    // this handler.
    data::User::getInstance()->loginCallback("not json");
    refuseConnections();
    data::User::getInstance()->login();
    settle();
    // Read only after the last settle(), so that messages about the refused request are included.
    const std::string logged = testing::internal::GetCapturedStderr();
    // Without this check the next one would also pass if nothing had been logged.
    EXPECT_NE(logged.find("quicklogin"), std::string::npos) << "the failures were logged";
    EXPECT_EQ(logged.find(BRIMEL_LOGIN_PASSWORD), std::string::npos) << logged;
}

// One reply text given straight to a handler, without a server. The fields from event on mean the
// same as in RequestCase.
struct ParserCase {
    const char* name;
    std::function<bool(const std::string&)> parse;
    std::string body;
    // The handler's return value, which tells whether the reply was well formed, not whether the
    // action succeeded: a refused general upgrade with code 1 is accepted, yet announces nothing.
    bool accepted;
    std::string event;
    Variant payload;
    std::function<bool()> stored;
};

TEST_F(ServerActionsTest, ReplyParsersUseOnlyWellFormedReplies) {
    using data::Chariot;
    using data::Game;
    using data::General;
    using data::Skillenhance;
    // Wraps a member function so that it fits ParserCase::parse. The instance is looked up when
    // the row runs, not when the table is built, because the loop restarts the singletons in
    // between. The wrappers for the other classes work the same way.
    const auto game = [](bool (Game::*handler)(const std::string&)) {
        return [handler](const std::string& body) { return (Game::getInstance()->*handler)(body); };
    };
    const auto chariot = [](bool (Chariot::*handler)(const std::string&)) {
        return
            [handler](const std::string& body) { return (Chariot::getInstance()->*handler)(body); };
    };
    const auto general = [](bool (General::*handler)(const std::string&)) {
        return
            [handler](const std::string& body) { return (General::getInstance()->*handler)(body); };
    };
    const auto skill = [](bool (Skillenhance::*handler)(const std::string&)) {
        return [handler](const std::string& body) {
            return (Skillenhance::getInstance()->*handler)(body);
        };
    };
    const auto goodsNum = [] { return Game::getInstance()->getUserGoodsNum(); };
    const auto goodsList = [] { return Game::getInstance()->getUserAllGoods(); };
    const auto role = [] { return Game::getInstance()->getUserRoleInfomation(); };
    const auto fragments = [] { return General::getInstance()->getUserGeneralFragmentList(); };
    // The chariot list handler leaves its trace in the progress of this mission panel, so the
    // stored state is read from there.
    const auto chariotPanel = [] {
        return data::Mission::getInstance()
            ->getPanelByPiD(data::Mission::PANEL_CHARIOT_LEVEL)
            .at("progress")
            .asInt();
    };
    using data::Level;
    const auto level = [](bool (Level::*handler)(const std::string&)) {
        return
            [handler](const std::string& body) { return (Level::getInstance()->*handler)(body); };
    };
    // A battle won just before the server's end reply.
    const auto afterWin = [this](const std::string& body) {
        // The handler depends on the result noted here: the same reply gives GAME_WIN and 120 gold
        // after endBattle(1), but GAME_LOSE and no gold without it. Clearing the events removes
        // whatever endBattle() announced itself, leaving only those of the handler.
        Level::getInstance()->endBattle(1);
        events.clear();
        return Level::getInstance()->endBattleCallback(body);
    };
    const auto panel = [](int pid) {
        return data::Mission::getInstance()->getPanelByPiD(pid).at("progress").asInt();
    };
    // Many handlers appear with a good reply and with one that has a wrong type or a missing
    // field; the bad one must return false, announce nothing and store nothing. Missing data is
    // not always an error: deducted goods, a chariot upgrade and the skill list accept it
    // silently. The payload for the general upgrade is read once, while the table is built, so the
    // selected general has to be the same again after a restart.
    const ParserCase cases[] = {
        {"goods deducted", game(&Game::deductUserGoodsCallback), R"({"data":{"num":3}})", true,
         DEDUCT_USER_GOODS, Variant(3), [&] { return goodsNum() == 3; }},
        {"goods deducted, no data", game(&Game::deductUserGoodsCallback), R"({"code":0})", true, "",
         Variant(), [&] { return goodsNum() == 0; }},
        {"goods deducted, malformed", game(&Game::deductUserGoodsCallback),
         R"({"data":{"num":"3"}})", false, "", Variant(), [&] { return goodsNum() == 0; }},
        {"goods list", game(&Game::updateUserAllGoodsCallback),
         R"({"data":[{"id":"1","goods_id":"2","num":"4"},{"id":"2","goods_id":"7","num":"9"}]})",
         true, GET_USER_ALLGOODS, Variant(),
         [&] {
             // The goods number is the num of goods_id 7, which is 9, and not the sum of 13. That
             // is why a num of x on goods 7 spoils the whole list in the next row.
             return goodsNum() == 9 &&
                    goodsList() ==
                        VariantVector{VariantMap{{"id", "1"}, {"goods_id", "2"}, {"num", "4"}},
                                      VariantMap{{"id", "2"}, {"goods_id", "7"}, {"num", "9"}}};
         }},
        {"goods list, counted goods without a number", game(&Game::updateUserAllGoodsCallback),
         R"({"data":[{"id":"1","goods_id":"2","num":"4"},{"id":"2","goods_id":"7","num":"x"}]})",
         false, "", Variant(), [&] { return goodsNum() == 0 && goodsList().empty(); }},
        {"role info", game(&Game::updateUserRoleInfoCallBack),
         R"({"data":{"yuanbao":"5","fold":"6","gold":"7","fold_time":"8","name":"曹操","x":"9"}})",
         true, GET_USERROLE_DATA, Variant(),
         [&] {
             // The unknown field x is dropped and the numbers stay text. All five known fields are
             // needed: without the name, the next row stores nothing.
             return role() == VariantMap{{"yuanbao", "5"},
                                         {"fold", "6"},
                                         {"gold", "7"},
                                         {"fold_time", "8"},
                                         {"name", "曹操"}};
         }},
        {"role info, missing name", game(&Game::updateUserRoleInfoCallBack),
         R"({"data":{"yuanbao":"5","fold":"6","gold":"7","fold_time":"8"}})", false, "", Variant(),
         [&] { return role().empty(); }},
        {"chariot list, level as number", chariot(&Chariot::updateUserChariotListCallback),
         R"({"data":[{"level":3,"chid":"1","quality":"2","name":"木车"}]})", false, "", Variant(),
         [&] { return chariotPanel() == 0; }},
        {"chariot list", chariot(&Chariot::updateUserChariotListCallback),
         R"({"data":[{"level":"3","chid":"1","quality":"2","name":"木车"}]})", true,
         GETCHARIOTDATA_OVER, Variant(),
         // Recounted from the player's own chariots, not the reply's.
         [&] { return chariotPanel() == 1; }},
        {"chariot developed", chariot(&Chariot::setChariotDevelopCallback),
         R"({"data":{"quality":2}})", true, SET_CHARIOT_DEVELOP, Variant(), nullptr},
        {"chariot developed, no quality", chariot(&Chariot::setChariotDevelopCallback),
         R"({"data":{}})", false, "", Variant(), nullptr},
        {"chariot upgraded", chariot(&Chariot::setChariotUpgradeCallback),
         R"({"data":{"level":"4"}})", true, SET_CHARIOT_UPGRADE, Variant(), nullptr},
        {"chariot upgrade without data", chariot(&Chariot::setChariotUpgradeCallback), "{}", true,
         "", Variant(), nullptr},
        {"general list", general(&General::updateUserGeneralListCallback), R"({"data":[]})", true,
         "", Variant(), nullptr},
        {"general upgraded", general(&General::setGeneralUpgradeCallback),
         R"({"code":0,"data":{"level":5}})", true, SET_GENERAL_UPGRADE_SUCCESS,
         Variant(General::getInstance()->getSelectedGeneral()), nullptr},
        {"general upgrade refused", general(&General::setGeneralUpgradeCallback), R"({"code":1})",
         true, "", Variant(), nullptr},
        {"general upgrade, no code", general(&General::setGeneralUpgradeCallback), "{}", false, "",
         Variant(), nullptr},
        {"fragments", general(&General::updateUserGeneralFragmentCallback),
         R"({"data":[{"gid":"3","num":"12"}]})", true, GET_GENERALFRAGENT_OVER, Variant(),
         [&] {
             // Both fields stay text, as they were sent.
             return fragments() == VariantVector{VariantMap{{"gid", "3"}, {"num", "12"}}};
         }},
        {"fragments, element not an object", general(&General::updateUserGeneralFragmentCallback),
         R"({"data":[{"gid":"3","num":"12"},"4"]})", false, "", Variant(),
         [&] { return fragments().empty(); }},
        {"fragments composed", general(&General::composeUserGeneralFragmentCallback),
         R"({"data":{"num":2}})", true, AFTER_COMPOSE_FRAGMENT, VariantMap{{"num", 2}, {"gold", 0}},
         nullptr},
        {"fragments sold", general(&General::saleUserGeneralFragmentCallback),
         R"({"data":{"gid":3,"goldNum":600,"num":1}})", true, AFTER_SALE_FRAGMENT,
         VariantMap{{"gid", 3}, {"goldNum", 600}, {"num", 1}}, nullptr},
        {"fragments sold, goldNum missing", general(&General::saleUserGeneralFragmentCallback),
         R"({"data":{"gid":3,"num":1}})", false, "", Variant(), nullptr},
        // The reply names no general: announcing the gold as an id would remove another one.
        {"general sold", general(&General::saleGeneralCallback), R"({"data":{"gold":1}})", true, "",
         Variant(), nullptr},
        {"general deleted", general(&General::deleteAGeneralCallback), R"({"data":{"result":1}})",
         true, "", Variant(), nullptr},
        {"general deleted, no result", general(&General::deleteAGeneralCallback), R"({"data":{}})",
         false, "", Variant(), nullptr},
        {"fragments set", general(&General::setUserGeneralFragmentCallback), "[]", false, "",
         Variant(), nullptr},
        {"skill list", skill(&Skillenhance::updateAllSkillEnhanceCallback), R"({"data":[]})", true,
         GET_ALL_SKILLENHANCE, Variant(), nullptr},
        {"skill list without data", skill(&Skillenhance::updateAllSkillEnhanceCallback), "{}", true,
         "", Variant(), nullptr},
        {"skill upgraded", skill(&Skillenhance::setUpgradeSkillEnhanceCallback), R"({"data":1})",
         true, "", Variant(), nullptr},
        {"skill conditions", skill(&Skillenhance::updateUpgradeConditionsCallback),
         R"({"data":{"need_general":{"gid":3,"num":2,"name":"夏侯惇"}}})", true, "", Variant(),
         nullptr},
        {"skill conditions, gid as text", skill(&Skillenhance::updateUpgradeConditionsCallback),
         R"({"data":{"need_general":{"gid":"3","num":2,"name":"夏侯惇"}}})", false, "", Variant(),
         nullptr},
        {"progress, malformed", level(&Level::getWebLevelInfoCallback),
         R"({"data":{"barrier_num":205,"elite_barrier_num":"203","last_barrier_num":"105",)"
         R"("last_hard_level":"1"}})",
         false, "", Variant(), [&] { return panel(1) == 0 && panel(2) == 0; }},
        {"progress", level(&Level::getWebLevelInfoCallback),
         R"({"data":{"barrier_num":"0","elite_barrier_num":"203","last_barrier_num":"105",)"
         R"("last_hard_level":"1"}})",
         true, OPEN_LEVEL, Variant(),
         [&] {
             // A barrier_num of 0 shows as 100 in panel 1, while the elite number 203 reaches
             // panels 2 and 6 unchanged. The last level and difficulty are sent as text and read
             // back as numbers. In the malformed row before, barrier_num is a number, and the
             // valid elite number is then not used either.
             return panel(1) == 100 && panel(2) == 203 && panel(6) == 203 &&
                    Level::getInstance()->getWebLastLevel() == 105 &&
                    Level::getInstance()->getWebLastDifficulty() == 1;
         }},
        {"progress reset", level(&Level::getWebLevelInfoCallback), R"({"data":{"result":0}})", true,
         OPEN_LEVEL, Variant(),
         [] {
             // A reply holding only result 0 is accepted as a reset: the last level becomes 100,
             // just below the first stage 101, and the difficulty 0.
             return Level::getInstance()->getWebLastLevel() == 100 &&
                    Level::getInstance()->getWebLastDifficulty() == 0;
         }},
        {"battle started", level(&Level::startBattleCallback),
         R"({"data":{"barrier_key":"k-101"}})", true, GOTO_BATTLE, Variant(),
         [] { return Level::getInstance()->getBattleKey() == "k-101"; }},
        {"battle started, key as number", level(&Level::startBattleCallback),
         R"({"data":{"barrier_key":101}})", false, "", Variant(),
         [] { return Level::getInstance()->getBattleKey().empty(); }},
        {"battle lost", level(&Level::endBattleCallback), R"({"code":0,"data":{"add_gold":120}})",
         true, GAME_LOSE, Variant(), [] { return Level::getInstance()->getWebAddGold() == 0; }},
        {"battle won", afterWin, R"({"code":0,"data":{"add_gold":120}})", true, GAME_WIN, Variant(),
         [] { return Level::getInstance()->getWebAddGold() == 120; }},
        {"battle end refused", afterWin, R"({"code":1})", true, "", Variant(), nullptr},
        {"battle end without gold", afterWin, R"({"code":0,"data":{}})", false, "", Variant(),
         [] { return Level::getInstance()->getWebAddGold() == 0; }},
    };
    for (const ParserCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Clears what the previous row left in the singletons, so a stored check cannot pass on
        // old values. The player's record is made before the events are cleared, because making it
        // announces balances.
        restartSingletons();
        data::User::getInstance();
        events.clear();
        // Runs the handler, so it has to come before the event and state checks. A wrong return
        // value does not stop the row; those checks still run and show what the handler did.
        EXPECT_EQ(row.parse(row.body), row.accepted);
        expectHeard(row.event, row.payload);
        if (row.stored) {
            EXPECT_TRUE(row.stored());
        }
    }
}

}  // namespace
