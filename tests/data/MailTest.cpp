/*
 * Feeds server replies to storeMailReply and checks the places they end up in: the mail and
 * attachment tables, the kept user mail list, the receive stamp and the success event. Small
 * helpers build a reply from mails and attachments in the shape the store reads. A mail has two
 * numbers, the server's id stored as mid and the row's own id, and the calls differ in which one
 * they take. Where the stamp depends on the time, the clock is fixed before and after the store is
 * created.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "core/LibDate.h"
#include "data/Mail.h"
#include "support/DataFixture.h"

namespace {

using engine::Variant;
using engine::VariantMap;
using engine::VariantVector;

VariantMap attachment(const std::string& type, const std::string& key, int index,
                      const std::string& name, int num) {
    return {{"type", type}, {"key", key}, {"index", index}, {"name", name}, {"num", num}};
}

VariantMap mail(const std::string& id, const std::string& subject, const std::string& body,
                VariantVector attachments = {}) {
    // The id goes in as text and is stored as an integer mid. The key attachement has to keep this
    // spelling, which the kept list uses too.
    return {{"id", id}, {"subject", subject}, {"body", body}, {"attachement", attachments}};
}

// The "data" member of a mail-list reply.
Variant reply(const std::string& endTime, VariantVector mails) {
    return VariantMap{{"end_time", endTime}, {"list", mails}};
}

class MailTest : public data_test::DataFixture {
  protected:
    void SetUp() override {
        DataFixture::SetUp();
        events.listen(RECEIVE_MAIL_SUCCESS);
    }

    static data::Mail* mails() { return data::Mail::getInstance(); }

    // asString turns number columns into text, so an index of 13 is compared as "13".
    static std::vector<std::string> column(const VariantVector& rows, const char* name) {
        std::vector<std::string> values;
        for (const Variant& row : rows) {
            values.push_back(row.asVariantMap().at(name).asString());
        }
        return values;
    }
    static std::vector<std::string> storedMids() {
        return column(mails()->getLocalMailContents(), "mid");
    }

    static int64_t moment(int year, int month, int day, int hour, int minute, int second) {
        custom::LibDate date;
        date.set(year, month, day, hour, minute, second);
        return date.getSeconds();
    }
};

TEST_F(MailTest, AnEmptyStoreHasNoMailsAndTheSeededStamp) {
    EXPECT_TRUE(mails()->getLocalMailContents().empty());
    EXPECT_TRUE(mails()->getLocalMailAttachementContents().empty());
    // 0 stands for no mail at that position, and a row that does not exist reads as unread.
    EXPECT_EQ(mails()->getMailMid(0), 0);
    EXPECT_EQ(mails()->getMailIsread(1), 0);
    EXPECT_EQ(mails()->getUserRevMailTime(), "2000-01-01 00:00:00");
}

TEST_F(MailTest, TextsFromTheServerRoundTripExactly) {
    // Quotes like these would end or alter an SQL literal if a text were pasted in unescaped. The
    // line break and the Chinese characters check that other bytes come back unchanged.
    const std::vector<std::string> texts = {
        "it's", "''", "\"quoted\"", "a`b", "x'); DROP TABLE `user`; --", "礼包 到了\n第二行", "",
    };
    VariantVector list;
    for (size_t i = 0; i < texts.size(); ++i) {
        // The same text goes into subject, body, attachment key and attachment name, so damage in
        // one of these columns shows. One attachment per mail keeps both stored lists parallel,
        // which the loop below uses.
        list.push_back(mail(std::to_string(i + 1), texts[i], "body " + texts[i],
                            {attachment("goods", "goods_id_" + texts[i], 2, texts[i], 3)}));
    }
    mails()->storeMailReply(reply("2024-05-06 07:08:09", list));

    const VariantVector stored = mails()->getLocalMailContents();
    ASSERT_EQ(stored.size(), texts.size());
    const VariantVector attachments = mails()->getLocalMailAttachementContents();
    ASSERT_EQ(attachments.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        const VariantMap& row = stored[i].asVariantMap();
        EXPECT_EQ(row.at("mid").asInt(), static_cast<int>(i) + 1);
        EXPECT_EQ(row.at("uid").asInt(), 10001);
        EXPECT_EQ(row.at("subject").asString(), texts[i]);
        EXPECT_EQ(row.at("body").asString(), "body " + texts[i]);
        EXPECT_EQ(row.at("isread").asInt(), 0);
        EXPECT_EQ(row.at("isreceive").asInt(), 0);
        const VariantMap& item = attachments[i].asVariantMap();
        EXPECT_EQ(item.at("key").asString(), "goods_id_" + texts[i]);
        EXPECT_EQ(item.at("name").asString(), texts[i]);
        EXPECT_EQ(item.at("index").asInt(), 2);
        EXPECT_EQ(item.at("num").asInt(), 3);
    }
    // The DROP TABLE text must have been kept as data.
    EXPECT_TRUE(db()->exist("user"));

    // The kept list, stamped with the reply's end time.
    const VariantVector kept = mails()->getUserMailList();
    ASSERT_EQ(kept.size(), texts.size());
    const VariantMap& first = kept[0].asVariantMap();
    // The kept list has the form of the reply: the id is text again and the attachments sit inside
    // the mail.
    EXPECT_EQ(first.at("id").asString(), "1");
    EXPECT_EQ(first.at("subject").asString(), texts[0]);
    EXPECT_EQ(first.at("time").asString(), "2024-05-06 07:08:09");
    ASSERT_EQ(first.at("attachement").asVariantVector().size(), 1u);
    EXPECT_EQ(first.at("attachement").asVariantVector()[0].asVariantMap().at("num").asInt(), 3);

    EXPECT_EQ(mails()->getUserRevMailTime(), "2024-05-06 07:08:09");
    // One event for the whole reply, not one for each of the seven mails.
    EXPECT_EQ(events.of(RECEIVE_MAIL_SUCCESS).size(), 1u);
}

TEST_F(MailTest, TheStampIsTheRepliesTimeNotTheStoresCreation) {
    // A readable end time is taken over as it is, even though 23:59:58 lies after the clock's
    // 10:30. The other three cases fall back to the moment the reply arrives.
    struct Case {
        const char* what;
        Variant data;
        const char* stamp;
    };
    // The store is made at 09:00; replies arrive at 10:30.
    const Case cases[] = {
        {"an end time", reply("2024-05-06 23:59:58", {}), "2024-05-06 23:59:58"},
        {"no data", Variant(), "2024-05-06 10:30:00"},
        {"no end time", VariantMap{{"list", VariantVector{}}}, "2024-05-06 10:30:00"},
        {"an unreadable end time", reply("tomorrow", {}), "2024-05-06 10:30:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartSingletons();
        events.clear();
        custom::Clock::setFixed(moment(2024, 5, 6, 9, 0, 0));
        // Creates the store while the clock shows 09:00. Without this call it would first be made
        // at 10:30, and a stamp taken at creation would look right.
        ASSERT_NE(mails(), nullptr);  // made now
        custom::Clock::setFixed(moment(2024, 5, 6, 10, 30, 0));
        mails()->storeMailReply(c.data);
        EXPECT_EQ(mails()->getUserRevMailTime(), c.stamp);
        EXPECT_EQ(events.of(RECEIVE_MAIL_SUCCESS).size(), 1u);
    }
}

TEST_F(MailTest, FlagsFollowTheMailAfterADeletion) {
    mails()->storeMailReply(
        reply("2024-05-06 07:08:09",
              {mail("101", "a", "a"), mail("102", "b", "b"), mail("103", "c", "c")}));
    const VariantVector before = mails()->getLocalMailContents();
    ASSERT_EQ(before.size(), 3u);
    // Takes the row's own id, not the mail id 101.
    mails()->deleteAMail(before[0].asVariantMap().at("id").asInt());

    // The mailbox's rows now start with mail 102; row 1 is mail 103.
    EXPECT_EQ(mails()->getMailMid(0), 102);
    EXPECT_EQ(mails()->getMailMid(1), 103);
    // The argument orders differ: setMailIsread takes the mail id first, setMailIsreceive the
    // flag.
    mails()->setMailIsread(mails()->getMailMid(1), 1);
    mails()->setMailIsreceive(1, mails()->getMailMid(0));

    const VariantVector after = mails()->getLocalMailContents();
    ASSERT_EQ(after.size(), 2u);
    const int idOf102 = after[0].asVariantMap().at("id").asInt();
    const int idOf103 = after[1].asVariantMap().at("id").asInt();
    // isread is looked up by row id, isreceive by mail id. Mail 103 ends up read but not received,
    // 102 received but not read.
    EXPECT_EQ(mails()->getMailIsread(idOf103), 1);
    EXPECT_EQ(mails()->getMailIsread(idOf102), 0);
    EXPECT_EQ(mails()->getMailIsreceive(102), 1);
    EXPECT_EQ(mails()->getMailIsreceive(103), 0);

    // Positions outside the list name no mail.
    for (const int position : {-1, 2, 1000}) {
        // Positions count from 0, so with two mails left 2 is the first one past the end.
        EXPECT_EQ(mails()->getMailMid(position), 0) << position;
    }
}

TEST_F(MailTest, AMailIdIsStoredOnce) {
    // The first mail with an id wins, within one reply and across replies.
    mails()->storeMailReply(
        reply("2024-05-06 07:00:00",
              {mail("7", "first", "b", {attachment("other", "other_index_1", 1, "金币", 500)}),
               mail("7", "again in the same reply", "b",
                    {attachment("other", "other_index_2", 2, "元宝", 50)})}));
    // The player takes the attachments, as the mail detail does.
    mails()->setMailIsreceive(1, 7);
    mails()->deleteAttachementContents(7);

    // Mail 7 comes again with its 500 gold. It is already stored, so the copy is dropped together
    // with its attachment; otherwise the gold could be taken twice.
    mails()->storeMailReply(
        reply("2024-05-07 07:00:00",
              {mail("7", "sent again", "b", {attachment("other", "other_index_1", 1, "金币", 500)}),
               mail("8", "new", "b")}));
    EXPECT_EQ(storedMids(), (std::vector<std::string>{"7", "8"}));
    EXPECT_EQ(column(mails()->getLocalMailContents(), "subject"),
              (std::vector<std::string>{"first", "new"}));
    EXPECT_EQ(mails()->getMailIsreceive(7), 1);
    EXPECT_TRUE(mails()->getAttachementContents(7).empty()) << "the taken gold came back";
    EXPECT_EQ(column(mails()->getUserMailList(), "subject"),
              (std::vector<std::string>{"first", "new"}));
    // The stamp moves on although one of the two mails was skipped.
    EXPECT_EQ(mails()->getUserRevMailTime(), "2024-05-07 07:00:00");
}

TEST_F(MailTest, AttachmentsGoWithTheirMail) {
    auto fill = [] {
        mails()->storeMailReply(reply(
            "2024-05-06 07:00:00",
            {mail("1", "a", "a",
                  {attachment("goods", "goods_id_1", 1, "绿色零件", 2),
                   attachment("general", "general", 13, "张郃", 1)}),
             mail("2", "b", "b", {attachment("generalFragment", "fragment", 23, "张辽", 5)})}));
    };
    fill();
    EXPECT_EQ(column(mails()->getAttachementContents(1), "index"),
              (std::vector<std::string>{"1", "13"}));
    // The call gets a row id, while attachments are tied to the mail id: mail 1 must lose both of
    // its own and mail 2 keep its one.
    mails()->deleteAMail(mails()->getLocalMailContents()[0].asVariantMap().at("id").asInt());
    EXPECT_TRUE(mails()->getAttachementContents(1).empty());
    EXPECT_EQ(column(mails()->getLocalMailAttachementContents(), "mid"),
              (std::vector<std::string>{"2"}));

    mails()->deleteAllMails();
    EXPECT_TRUE(mails()->getLocalMailContents().empty());
    EXPECT_TRUE(mails()->getLocalMailAttachementContents().empty());
}

TEST_F(MailTest, MailsWithoutAUsableIdAreSkipped) {
    // An empty, a non-numeric and a negative id are passed over without stopping the rest of the
    // reply.
    mails()->storeMailReply(
        reply("2024-05-06 07:00:00", {mail("", "no id", "b"), mail("abc", "text id", "b"),
                                      mail("-4", "negative", "b"), mail("12", "kept", "b")}));
    EXPECT_EQ(storedMids(), (std::vector<std::string>{"12"}));
}

TEST_F(MailTest, AStoreThatFailsKeepsNothingAndLeavesTheStampForTheNextFetch) {
    // Without this table the attachment of mail 2 cannot be stored. Mail 1 has none and could be
    // written alone, yet it must vanish as well: the reply is kept as a whole or not at all.
    ASSERT_TRUE(db()->query("DROP TABLE `user_revmail_attachementcontents`"));
    mails()->storeMailReply(
        reply("2024-05-06 07:00:00",
              {mail("1", "plain", "b"),
               mail("2", "with gold", "b", {attachment("other", "other_index_1", 1, "金币", 9)})}));
    EXPECT_TRUE(mails()->getLocalMailContents().empty());
    EXPECT_TRUE(mails()->getUserMailList().empty());
    // With the old stamp in place the next fetch can ask for the same mails again.
    EXPECT_EQ(mails()->getUserRevMailTime(), "2000-01-01 00:00:00");
    EXPECT_TRUE(events.of(RECEIVE_MAIL_SUCCESS).empty());
}

}  // namespace
