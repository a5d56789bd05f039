/*
 * Drives the mailbox screen and the mail detail screen with simulated taps, then checks the
 * widgets on show against the stored mail, user, goods, general and fragment data. Mails enter
 * through storeMailReply, as a server reply would, and must be stored before the screen that shows
 * them is created. The mailbox tests reach the detail screen through the mailbox's children, while
 * the grant, layout and gold-only tests create it directly from a mail id. The fixture keeps the
 * current mailbox in one member that its lookup helpers read, so open() has to run before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UIHelpers.h"
#include "data/Fragment.h"
#include "data/General.h"
#include "data/Goods.h"
#include "data/Mail.h"
#include "data/User.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "shop/Mail.h"
#include "shop/MailDetail.h"
#include "support/ScreenTest.h"

namespace {

using engine::Node;
using engine::Variant;
using engine::VariantMap;
using engine::VariantVector;

VariantMap attachment(const char* type, const char* key, int index, int num) {
    return VariantMap{{"type", type}, {"key", key}, {"index", index}, {"name", ""}, {"num", num}};
}

class MailTest : public screen_test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        useVisible(Visible::EXAMPLES);
    }
    // Stores mails 1 to n, mail k titled "军报k", with `attachments` on mail 1.
    void store(int n, const VariantVector& attachments = {}) {
        VariantVector list;
        for (int k = 1; k <= n; ++k) {
            VariantMap mail{{"id", k}, {"subject", "军报" + std::to_string(k)}, {"body", "正文"}};
            // Mail 1 gets the key even when the list is empty; the other mails lack it altogether,
            // so a screen must cope with both forms.
            if (k == 1) {
                mail["attachement"] = attachments;
            }
            list.push_back(mail);
        }
        data::Mail::getInstance()->storeMailReply(VariantMap{{"list", list}});
    }
    ::Mail* open() {
        // The list, row and detail helpers all start from this pointer, which is null until now.
        mailbox = ::Mail::create();
        scene()->addChild(mailbox);
        step(0.5f);
        return mailbox;
    }
    engine::ListView* list() {
        return seekChildByNameWithRetType<engine::ListView>(mailbox, "ListView");
    }
    Node* row(int i) { return list()->getItem(i); }
    // Returns null when no detail is open, and the last match when several are. A test that opens
    // a second mail therefore removes the first detail before it, or it could pass on the old one.
    MailDetail* detail() {
        MailDetail* found = nullptr;
        for (Node* child : mailbox->getChildren()) {
            found = dynamic_cast<MailDetail*>(child) ? dynamic_cast<MailDetail*>(child) : found;
        }
        return found;
    }
    std::string subjectShown() {
        return seekChildByNameWithRetType<engine::Text>(detail(), "subject")->getString();
    }
    // The argument is a zero-based place in the stored list, not a mail id. The read flag is kept
    // by id, so callers translate a place into an id first.
    int storedId(int position) {
        return data::Mail::getInstance()
            ->getLocalMailContents()
            .at(position)
            .asVariantMap()
            .at("id")
            .asInt();
    }

    ::Mail* mailbox = nullptr;
};

TEST_F(MailTest, AnEmptyStoreShowsTheNotice) {
    open();
    EXPECT_TRUE(seekChildByName(mailbox, "Text_3")->isVisible());
    EXPECT_TRUE(list()->getItems().empty());
}

TEST_F(MailTest, RowsShowTheirEnvelopesAndOpenTheirMails) {
    store(3);
    // Mail id 2 sits at row 1, which is why row(1) shows the opened envelope below and row(0) the
    // closed one.
    data::Mail::getInstance()->setMailIsread(2, 1);
    open();
    EXPECT_FALSE(seekChildByName(mailbox, "Text_3")->isVisible());
    ASSERT_EQ(list()->getItems().size(), 3u);
    EXPECT_TRUE(seekChildByName(row(1), "maildakai")->isVisible());
    EXPECT_FALSE(seekChildByName(row(0), "maildakai")->isVisible());
    EXPECT_TRUE(seekChildByName(row(0), "mailclose")->isVisible());

    // The two ways into a mail differ: the button opens it and leaves its read flag at 0, while a
    // tap on the row itself also sets the flag to 1.
    tap(seekChildByName(row(2), "receivebutton"));
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(subjectShown(), "军报3");
    EXPECT_EQ(data::Mail::getInstance()->getMailIsread(storedId(2)), 0) << "opened unmarked";
    detail()->removeFromParent();

    tap(row(0));
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(data::Mail::getInstance()->getMailIsread(storedId(0)), 1);
    // The envelope changes on the existing row, without reopening the mailbox.
    EXPECT_TRUE(seekChildByName(row(0), "maildakai")->isVisible());
}

TEST_F(MailTest, DeletedRowsLeaveTheOthersAddressingTheirOwnMails) {
    store(3);
    open();
    tap(seekChildByName(row(0), "deletebutton"));
    // With mail 1 gone, mail 2 has moved up to row 0, so this deletes mail 2 and leaves mail 3. A
    // row that kept its index from creation would act on the wrong mail from here on.
    tap(seekChildByName(row(0), "deletebutton"));
    ASSERT_EQ(data::Mail::getInstance()->getLocalMailContents().size(), 1u);
    ASSERT_EQ(list()->getItems().size(), 1u);
    tap(seekChildByName(row(0), "receivebutton"));
    EXPECT_EQ(subjectShown(), "军报3");
    detail()->removeFromParent();
    tap(seekChildByName(mailbox, "quanbushanchujia"));
    EXPECT_TRUE(data::Mail::getInstance()->getLocalMailContents().empty());
    EXPECT_TRUE(list()->getItems().empty());
    EXPECT_FALSE(seekChildByName(mailbox, "Text_3")->isVisible()) << "only shown when opened empty";
}

struct GrantCase {
    const char* type;
    const char* key;
    int index;
    int num;
    const char* report;  // the analytics call expected, "" for none
};

TEST_F(MailTest, TakingGrantsEachAttachmentAndReportsItsBonus) {
    // Generals and fragments carry an empty key, so only the index can identify what they grant.
    // Gold, goods 5, the general and the fragments expect no analytics call.
    const GrantCase cases[] = {
        {"other", "other_index_1", 1, 500, ""},
        {"other", "other_index_2", 2, 30, "bonus 30 1"},
        {"goods", "goods_id_1", 1, 2, "bonus LV 2 100 1"},
        {"goods", "goods_id_4", 4, 1, "bonus CHENG 1 1000 1"},
        {"goods", "goods_id_5", 5, 3, ""},
        {"general", "", 7, 2, ""},
        {"generalFragment", "", 9, 15, ""},
    };
    for (const GrantCase& c : cases) {
        // Leaves the case's own mail as the only stored one. Its id is 100 plus the case's
        // position, 100 to 106, which works because c is a reference into the array.
        data::Mail::getInstance()->deleteAllMails();
        data::Mail::getInstance()->storeMailReply(VariantMap{
            {"list",
             VariantVector{VariantMap{
                 {"id", 100 + (&c - cases)},
                 {"subject", "奖励"},
                 {"body", ""},
                 {"attachement", VariantVector{attachment(c.type, c.key, c.index, c.num)}}}}}});
        const int gold = data::User::getInstance()->getGold();
        const int yuanbao = data::User::getInstance()->getYuanbao();
        // The same index is looked up as a goods, general and fragment id whatever the type; only
        // the count matching the type is compared later.
        const int goods = data::Goods::getInstance()->getGoodsNumByGoodsid(c.index);
        const int generals = data::General::getInstance()->getGeneralNumbyGid(c.index);
        const int fragments = data::Fragment::getInstance()->getFragmentNumByGid(c.index);
        // Drops calls recorded by earlier cases, which would otherwise be read as this case's
        // report.
        umeng::MobClickCpp::clearCalls();
        MailDetail* view = MailDetail::create(100 + static_cast<int>(&c - cases));
        scene()->addChild(view);
        tap(seekChildByName(view, "lingqujia"));
        const std::string type = c.type;
        const int key = c.index;
        // Checked for every case, so a goods attachment with index 1 must leave gold alone even
        // though gold also has index 1.
        EXPECT_EQ(data::User::getInstance()->getGold(),
                  gold + (type == "other" && key == 1 ? c.num : 0))
            << c.key;
        EXPECT_EQ(data::User::getInstance()->getYuanbao(),
                  yuanbao + (type == "other" && key == 2 ? c.num : 0))
            << c.key;
        if (type == "goods") {
            EXPECT_EQ(data::Goods::getInstance()->getGoodsNumByGoodsid(key), goods + c.num)
                << c.key;
        }
        if (type == "general") {
            EXPECT_EQ(data::General::getInstance()->getGeneralNumbyGid(key), generals + c.num);
        }
        if (type == "generalFragment") {
            EXPECT_EQ(data::Fragment::getInstance()->getFragmentNumByGid(key), fragments + c.num);
        }
        std::string reported;
        for (const auto& call : umeng::MobClickCpp::calls()) {
            if (call.name == "bonus") {
                reported = "bonus";
                // Arguments with a decimal point are cut to whole numbers, so "LV", "2", "100.0"
                // and "1" would read "bonus LV 2 100 1". A non-numeric argument containing a point
                // would make stod throw.
                for (const std::string& arg : call.args) {
                    reported += " " + (arg.find('.') != std::string::npos
                                           ? std::to_string(static_cast<int>(std::stod(arg)))
                                           : arg);
                }
            }
        }
        EXPECT_EQ(reported, c.report) << c.type << " " << c.index;
        // A second take grants nothing.
        const int after = data::User::getInstance()->getGold();
        // In the first case gold is already 500 up here, and a second payment would make it 1000.
        tap(seekChildByName(view, "lingqujia"));
        EXPECT_EQ(data::User::getInstance()->getGold(), after);
        view->removeFromParent();
    }
}

TEST_F(MailTest, GoldGoesToItsPanelAndTheOthersToCellsAfterIt) {
    // Gold stands between the other two, yet the cells are expected to be tagged 0 and 1, so it
    // must not use up a cell number.
    store(1, VariantVector{attachment("goods", "goods_id_2", 2, 1),
                           attachment("other", "other_index_1", 1, 800),
                           attachment("other", "other_index_2", 2, 20)});
    MailDetail* view = MailDetail::create(1);
    scene()->addChild(view);
    EXPECT_TRUE(seekChildByName(view, "coin")->isVisible());
    EXPECT_EQ(seekChildByNameWithRetType<engine::Text>(view, "coinnumber")->getString(), "800");
    Node* first = nullptr;
    Node* second = nullptr;
    // Both cells share one name, so a lookup by name alone could not tell them apart; the tag
    // does.
    for (Node* child : seekChildByName(view, "coin")->getParent()->getChildren()) {
        first = child->getName() == "attachement1" && child->getTag() == 0 ? child : first;
        second = child->getName() == "attachement1" && child->getTag() == 1 ? child : second;
    }
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const float width = first->getContentSize().width;
    // Neighbouring cells lie one cell width plus a gap of 30 apart: with a width of 100, the
    // second starts 130 to the right.
    EXPECT_FLOAT_EQ(second->getPositionX() - first->getPositionX(), width + 30);

    tap(seekChildByName(view, "lingqujia"));
    view->removeFromParent();
    // The new view knows only the mail id, so its taken state has to come from the store and not
    // from the removed view.
    MailDetail* again = MailDetail::create(1);
    scene()->addChild(again);
    EXPECT_TRUE(seekChildByName(again, "yilingqu")->isVisible());
    EXPECT_FALSE(seekChildByName(again, "getbutton")->isVisible());
}

TEST_F(MailTest, AGoldOnlyMailBuildsNoCell) {
    store(1, VariantVector{attachment("other", "other_index_1", 1, 800)});
    MailDetail* view = MailDetail::create(1);
    scene()->addChild(view);
    int cells = 0;
    for (Node* child : seekChildByName(view, "coin")->getParent()->getChildren()) {
        // Adds 1 for each name that matches, since the comparison converts to 0 or 1.
        cells += child->getName() == "attachement1";
    }
    EXPECT_EQ(cells, 0);
    EXPECT_TRUE(seekChildByName(view, "coin")->isVisible());
}

TEST_F(MailTest, TheMailboxReadsInAScreenshot) {
    useVisible(Visible::GAME);
    store(3,
          VariantVector{attachment("other", "other_index_1", 1, 800),
                        attachment("goods", "goods_id_2", 2, 1), attachment("general", "", 7, 1)});
    open();
    screenshot("Mailbox");
    // Mail 1 is the one holding the attachments, so its row has to be opened for them to appear in
    // the picture.
    tap(row(0));
    const screen_test::Screenshot shot = screenshot("MailDetail");
    // Proves only that a picture was produced; its content is not compared.
    EXPECT_GT(shot.width, 0);
}

}  // namespace
