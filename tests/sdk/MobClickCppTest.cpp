/*
 * Checks the analytics recorder, which keeps calls as a name with its arguments turned to text
 * and, once a journal file is set, also writes them as JSON lines. Main loop ticks only raise a
 * counter. The recorder is static state shared by the tests, so they clear it around their work. A
 * separate fixture checks that the installed hook ticks once per frame, and a last test checks the
 * format of the log line.
 */
#include "sdk/MobClickCpp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/sched/Scheduler.h"
#include "sdk/AndroidLog.h"
#include "sdk/MobClickCppDelegate.h"
#include "support/Harness.h"
#include "support/ScratchDir.h"

using umeng::MobClickCpp;
using Call = MobClickCpp::Call;

namespace {

// Points the writable path at a scratch directory, where the journal is then found, and clears the
// static recorder before and after each test.
class Analytics : public ::testing::Test {
  protected:
    Analytics() {
        engine::FileUtils::getInstance()->setWritablePath(dir);
        MobClickCpp::clearCalls();
    }
    ~Analytics() override {
        // The journal name is static and would carry over into the next test. Members are
        // destroyed after this body, so the scratch directory still exists here.
        MobClickCpp::setJournalFile("");
        MobClickCpp::clearCalls();
        engine::FileUtils::destroyInstance();
    }

    engine_test::ScratchDir scratch;
    // Must stay declared after scratch, because members are initialised in declaration order and
    // this one reads it.
    const std::string dir = scratch.path();
};

TEST_F(Analytics, KeepsEveryCallInOrderWithItsArguments) {
    MobClickCpp::setLogEnabled(false);
    MobClickCpp::updateOnlineConfig(nullptr, nullptr);
    MobClickCpp::mainloop(1.0f / 60);
    MobClickCpp::mainloop(1.0f / 60);
    MobClickCpp::startLevel("1-203");
    MobClickCpp::failLevel("1-203");
    MobClickCpp::finishLevel("0-101");
    MobClickCpp::eventWithAttributesString("get_gold", "", 350);
    MobClickCpp::event("lottery_one", nullptr);
    MobClickCpp::buy("LOTTERY_TEN", 1, 270.0);
    MobClickCpp::pay(5.0, 1, 75.0);
    MobClickCpp::bonus(120, 1);
    MobClickCpp::bonus("LAN", 2, 300.0, 1);
    MobClickCpp::applicationDidEnterBackground();
    MobClickCpp::applicationWillEnterForeground();
    MobClickCpp::end();

    // Null pointers become "null", booleans become words, and whole doubles lose their fraction,
    // so 270.0 reads "270". The two mainloop calls are missing on purpose: they show only in
    // mainloopCount().
    const std::vector<Call> expected = {
        {"setLogEnabled", {"false"}},
        {"updateOnlineConfig", {"null", "null"}},
        {"startLevel", {"1-203"}},
        {"failLevel", {"1-203"}},
        {"finishLevel", {"0-101"}},
        {"eventWithAttributesString", {"get_gold", "", "350"}},
        {"event", {"lottery_one", "null"}},
        {"buy", {"LOTTERY_TEN", "1", "270"}},
        {"pay", {"5", "1", "75"}},
        {"bonus", {"120", "1"}},
        {"bonus", {"LAN", "2", "300", "1"}},
        {"applicationDidEnterBackground", {}},
        {"applicationWillEnterForeground", {}},
        {"end", {}},
    };
    EXPECT_EQ(MobClickCpp::calls(), expected);
    EXPECT_EQ(MobClickCpp::mainloopCount(), 2);
    MobClickCpp::clearCalls();
    EXPECT_TRUE(MobClickCpp::calls().empty());
    EXPECT_EQ(MobClickCpp::mainloopCount(), 0);
}

TEST_F(Analytics, TheKeyIsNeitherRecordedNorJournalled) {
    const std::string key = MobClickCpp::applicationKey();
    ASSERT_EQ(key, BRIMEL_ANALYTICS_KEY);
    MobClickCpp::setJournalFile("analytics.jsonl");
    // The key itself is replaced by a label that only tells whether it equals the configured one,
    // both in memory and in the journal.
    MobClickCpp::doNotCallItFromYourCode(key.c_str(), nullptr);
    MobClickCpp::doNotCallItFromYourCode("ffffffffffffffffffffffff", "store");
    MobClickCpp::event("say \"hi\"\n", "a\\b");

    EXPECT_EQ(MobClickCpp::calls(),
              (std::vector<Call>{{"doNotCallItFromYourCode", {"configured key", "null"}},
                                 {"doNotCallItFromYourCode", {"other key", "store"}},
                                 {"event", {"say \"hi\"\n", "a\\b"}}}));
    // Read while the journal is still set, so each line has to reach the file as its call is made.
    std::ifstream in(dir + "/analytics.jsonl");
    std::stringstream journal;
    journal << in.rdbuf();
    EXPECT_EQ(journal.str(),
              "{\"call\":\"doNotCallItFromYourCode\",\"args\":[\"configured key\",\"null\"]}\n"
              "{\"call\":\"doNotCallItFromYourCode\",\"args\":[\"other key\",\"store\"]}\n"
              "{\"call\":\"event\",\"args\":[\"say \\\"hi\\\"\\u000a\",\"a\\\\b\"]}\n");
    EXPECT_EQ(journal.str().find(key), std::string::npos);
}

class AnalyticsMainLoop : public engine_test::HeadlessTest {};

TEST_F(AnalyticsMainLoop, RunsOncePerFrame) {
    // This fixture does not derive from Analytics, so the test clears the recorder itself at both
    // ends.
    MobClickCpp::clearCalls();
    umeng::MobClickCppDelegate::installMainLoop();
    stepFrames(5);
    EXPECT_EQ(MobClickCpp::mainloopCount(), 5);
    EXPECT_TRUE(MobClickCpp::calls().empty());
    MobClickCpp::clearCalls();
}

TEST(AndroidLog, WritesOneTaggedLineToStandardError) {
    ::testing::internal::CaptureStderr();
    // The line is the priority's first letter, a slash, the tag, and then the message formatted in
    // the manner of printf.
    android::logPrint(android::LogPriority::DEBUG, "main", "native start %d", 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "D/main: native start 1\n");
}

}  // namespace
