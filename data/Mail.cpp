/*
 * Keeps the player's mails, their attachments and the fetch stamp in three SQLite tables and pays
 * the attachments out. A server reply goes through updateUserMailCallback, which checks it and
 * rebuilds it as plain variants, and then storeMailReply, which writes new mails and the stamp in
 * one transaction before it touches mailList_ and sends the event. receiveAttachments later marks
 * a stored mail as taken, grants its attachment rows and deletes them, also as one transaction.
 * The date inherited from LibDate is shared state: it has to be set before setUserRevMailTime
 * writes it.
 */
#include "data/Mail.h"

#include <functional>
#include <vector>

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "core/SqlQuote.h"
#include "data/Fragment.h"
#include "data/GameServer.h"
#include "data/General.h"
#include "data/Goods.h"
#include "data/ServerReply.h"
#include "data/Shared.h"
#include "data/User.h"
#include "engine/base/Log.h"
#include "sdk/MobClickCpp.h"

namespace data {

namespace {

std::string text(const engine::VariantMap& object, const char* name) {
    return cellOf(object, name).asString();
}

int integer(const engine::VariantMap& object, const char* name) {
    return cellOf(object, name).asInt();
}

}  // namespace

const char* const Mail::TABLE_USER_REVMAIL_TIME = "user_revmail_time";
const char* const Mail::TABLE_USER_REVMAIL_CONTENTS = "user_revmail_contents";
const char* const Mail::TABLE_USER_REVMAIL_ATTACHEMENTCONTENTS = "user_revmail_attachementcontents";

Mail::Mail() : db_(DBConnector::getInstance()->open("", false, false)) {}

std::string Mail::getUserRevMailTime() {
    return db_
        ->getOne(std::string("SELECT `time` FROM `") + TABLE_USER_REVMAIL_TIME +
                 "` ORDER BY rowid LIMIT 1")
        .asString();
}

bool Mail::setUserRevMailTime() {
    // There is no WHERE clause, so the stamp goes into whatever rows the table holds. The value is
    // this object's current date, which storeMailReply sets just before.
    return db_->query(std::string("UPDATE `") + TABLE_USER_REVMAIL_TIME +
                      "` SET `time` = " + custom::sqlQuote(datetime("-", " ", ":", true)));
}

bool Mail::isStored(int mid) {
    return db_->getOne(std::string("SELECT count(*) FROM `") + TABLE_USER_REVMAIL_CONTENTS +
                       "` WHERE `mid` = " + std::to_string(mid))
               .asInt() > 0;
}

bool Mail::setUserRevMailContents(int mid, const std::string& subject, const std::string& body,
                                  int isread, int isreceive) {
    // INSERT OR IGNORE passes over a row that breaks a uniqueness rule without reporting an error,
    // so the query's result alone cannot tell a stored mail from an ignored one.
    const bool written =
        db_->query(std::string("INSERT OR IGNORE INTO `") + TABLE_USER_REVMAIL_CONTENTS +
                   "` (`uid`, `mid`, `subject`, `body`, `isread`, `isreceive`) VALUES (" +
                   std::to_string(PLAYER_UID) + ", " + std::to_string(mid) + ", " +
                   custom::sqlQuote(subject) + ", " + custom::sqlQuote(body) + ", " +
                   std::to_string(isread) + ", " + std::to_string(isreceive) + ")");
    // The change count settles it: 1 for a row written, 0 for one ignored. It has to be read
    // before another write replaces it.
    return written && db_->changes() == 1;
}

bool Mail::setAttachementContents(int mid, const std::string& type, const std::string& key,
                                  int index, const std::string& name, int num) {
    // The three text values come from the server's reply and go through sqlQuote, so a quote mark
    // in a name cannot end the SQL string early. The numbers need no quoting.
    return db_->query(std::string("INSERT INTO `") + TABLE_USER_REVMAIL_ATTACHEMENTCONTENTS +
                      "` (`mid`, `type`, `key`, `index`, `name`, `num`) VALUES (" +
                      std::to_string(mid) + ", " + custom::sqlQuote(type) + ", " +
                      custom::sqlQuote(key) + ", " + std::to_string(index) + ", " +
                      custom::sqlQuote(name) + ", " + std::to_string(num) + ")");
}

engine::VariantVector Mail::getLocalMailContents() {
    // The order by `id` must stay the same as in getMailMid, which turns a position in this list
    // into a mail id.
    return db_
        ->getAll(std::string("SELECT * FROM `") + TABLE_USER_REVMAIL_CONTENTS + "` ORDER BY `id`")
        .asVariantVector();
}

engine::VariantVector Mail::getLocalMailAttachementContents() {
    return db_
        ->getAll(std::string("SELECT * FROM `") + TABLE_USER_REVMAIL_ATTACHEMENTCONTENTS +
                 "` ORDER BY rowid")
        .asVariantVector();
}

engine::VariantVector Mail::getAttachementContents(int mid) {
    return db_
        ->getAll(std::string("SELECT * FROM `") + TABLE_USER_REVMAIL_ATTACHEMENTCONTENTS +
                 "` WHERE `mid` = " + std::to_string(mid) + " ORDER BY rowid")
        .asVariantVector();
}

int Mail::getMailMid(int i) {
    // SQLite treats a negative OFFSET as 0, so without this check a position of -1 would give the
    // first mail's `mid` instead of 0.
    if (i < 0) {
        return 0;
    }
    return db_
        ->getOne(std::string("SELECT `mid` FROM `") + TABLE_USER_REVMAIL_CONTENTS +
                 "` ORDER BY `id` LIMIT 1 OFFSET " + std::to_string(i))
        .asInt();
}

// The column name is pasted into the SQL unquoted by sqlQuote, so it has to be a fixed name from
// the code, as "isread" and "isreceive" are here.
void Mail::setFlag(const char* column, int value, int mid) {
    db_->query(std::string("UPDATE `") + TABLE_USER_REVMAIL_CONTENTS + "` SET `" + column +
               "` = " + std::to_string(value) + " WHERE `mid` = " + std::to_string(mid));
}

int Mail::flagOf(const char* column, const char* keyColumn, int key) {
    return db_
        ->getOne(std::string("SELECT `") + column + "` FROM `" + TABLE_USER_REVMAIL_CONTENTS +
                 "` WHERE `" + keyColumn + "` = " + std::to_string(key))
        .asInt();
}

void Mail::setMailIsread(int mid, int value) {
    setFlag("isread", value, mid);
}

// The key here is the row `id`, while setMailIsread takes the server's `mid`. The two numbers are
// not interchangeable.
int Mail::getMailIsread(int id) {
    return flagOf("isread", "id", id);
}

// The value comes first and the mail second, the reverse of setMailIsread. Both are ints, so the
// compiler does not notice swapped arguments.
void Mail::setMailIsreceive(int value, int mid) {
    setFlag("isreceive", value, mid);
}

int Mail::getMailIsreceive(int mid) {
    return flagOf("isreceive", "mid", mid);
}

void Mail::deleteAMail(int id) {
    // This tail serves twice: after "SELECT `mid`" it finds the mail's `mid`, and after "DELETE"
    // it removes the mail row itself.
    const std::string ofMail = std::string("FROM `") + TABLE_USER_REVMAIL_CONTENTS +
                               "` WHERE `id` = " + std::to_string(id);
    // The attachments go first because their `mid` is looked up in the mail row. With the mail
    // deleted first, the subquery would find nothing and the attachments would stay behind.
    db_->transaction([&] {
        return db_->query(std::string("DELETE FROM `") + TABLE_USER_REVMAIL_ATTACHEMENTCONTENTS +
                          "` WHERE `mid` IN (SELECT `mid` " + ofMail + ")") &&
               db_->query("DELETE " + ofMail);
    });
}

void Mail::deleteAllMails() {
    // The same order as in deleteAMail: the subquery needs the mail rows still in place to find
    // the attachments that belong to them.
    db_->transaction([&] {
        return db_->query(std::string("DELETE FROM `") + TABLE_USER_REVMAIL_ATTACHEMENTCONTENTS +
                          "` WHERE `mid` IN (SELECT `mid` FROM `" + TABLE_USER_REVMAIL_CONTENTS +
                          "`)") &&
               db_->query(std::string("DELETE FROM `") + TABLE_USER_REVMAIL_CONTENTS + "`");
    });
}

namespace {

// The analytics item name and price of the chariot parts, goods 1 to 4.
struct PartBonus {
    const char* item;
    double price;
};
// The entry for a goods index is at index - 1, so goods 1 reads "LV" at 100.0 and goods 4 reads
// "CHENG" at 1000.0. Goods 5 has no entry and must not be looked up.
constexpr PartBonus PART_BONUSES[] = {
    {"LV", 100.0}, {"LAN", 300.0}, {"ZI", 600.0}, {"CHENG", 1000.0}};

}  // namespace

bool Mail::receiveAttachments(int mid) {
    // Reports are collected here and run after the commit, because a rollback could not take back
    // a bonus already reported.
    std::vector<std::function<void()>> reports;
    const bool taken = db_->transaction([&] {
        // Test and mark are a single statement: a mail that is taken already or not stored matches
        // no row, the count is 0, and the whole call ends with false. This is what stops a second
        // payout.
        db_->query(
            std::string("UPDATE `") + TABLE_USER_REVMAIL_CONTENTS +
            "` SET `isreceive` = 1 WHERE `isreceive` = 0 AND `mid` = " + std::to_string(mid));
        if (db_->changes() != 1) {
            return false;
        }
        for (const engine::Variant& row : getAttachementContents(mid)) {
            engine::VariantMap attachment = row.asVariantMap();
            const std::string type = attachment["type"].asString();
            const int index = attachment["index"].asInt();
            const int num = attachment["num"].asInt();
            bool granted = true;
            // A negative amount is passed over without failing the mail. Its row is still deleted
            // with the others below.
            if (num < 0) {
                continue;
            }
            // The type and index together choose the grant. A pair that matches no branch, such as
            // goods 6, leaves `granted` true, so it pays nothing and does not keep the rest of the
            // mail from being taken.
            if (type == "other" && index == 1) {
                granted = User::getInstance()->goldPlus(num);
            } else if (type == "other" && index == 2) {
                granted = User::getInstance()->yuanbaoPlus(num);
                // Queued before the grant's result is checked, which does no harm: a failed grant
                // returns false below and the queued reports are dropped.
                reports.push_back([num] { umeng::MobClickCpp::bonus(num, 1); });
            } else if (type == "goods" && index >= 1 && index <= 5) {
                granted = Goods::getInstance()->UserGoodsPlus(index, num);
                if (index <= 4) {
                    // The entry is copied and captured by value, since the report runs after this
                    // loop's variables are gone.
                    const PartBonus bonus = PART_BONUSES[index - 1];
                    reports.push_back([bonus, num] {
                        umeng::MobClickCpp::bonus(bonus.item, num, bonus.price, 1);
                    });
                }
            } else if (type == "general") {
                // Generals are added one at a time, and a return of 0 counts as a failed grant. An
                // amount of 3 makes three calls, or fewer when one fails.
                for (int k = 0; k < num && granted; ++k) {
                    granted = General::getInstance()->UserGeneralPlus(index) != 0;
                }
            } else if (type == "generalFragment") {
                granted = Fragment::getInstance()->insertFragment(index, num);
            }
            // One failed grant fails the transaction, so the taken mark and the grants made before
            // it are undone and the player can try again.
            if (!granted) {
                return false;
            }
        }
        deleteAttachementContents(mid);
        return true;
    });
    if (taken) {
        General::getInstance()->updateUserGeneralList();
        for (const auto& report : reports) {
            report();
        }
    }
    return taken;
}

void Mail::deleteAttachementContents(int mid) {
    db_->query(std::string("DELETE FROM `") + TABLE_USER_REVMAIL_ATTACHEMENTCONTENTS +
               "` WHERE `mid` = " + std::to_string(mid));
}

void Mail::storeMailReply(const engine::Variant& data) {
    const engine::VariantMap& reply = data.asVariantMap();
    const std::string end = text(reply, "end_time");
    // The reply's end time becomes this object's date; without one, set() takes the current time.
    // Both the stored stamp and the "time" of the new mails come from that date.
    if (end.empty()) {
        set();
    } else {
        set(end, " ", "-", ":");
    }
    const std::string stamp = datetime("-", " ", ":", true);

    // New mails gather in a local list, so a failed transaction leaves mailList_ as it was.
    engine::VariantVector received;
    const bool stored = db_->transaction([&] {
        for (const engine::Variant& element : cellOf(reply, "list").asVariantVector()) {
            const engine::VariantMap& mail = element.asVariantMap();
            const int mid = integer(mail, "id");
            if (mid <= 0) {
                engine::log("Mail: a mail without a usable id (\"%s\") is skipped",
                            text(mail, "id").c_str());
                continue;
            }
            // A known mail is skipped rather than treated as an error. This also covers an id that
            // occurs twice in one reply, as the second entry finds the row the first has just
            // written.
            if (isStored(mid)) {
                continue;
            }
            // The id was checked just above, so false here means that the row could not be
            // written, and the whole reply is given up.
            if (!setUserRevMailContents(mid, text(mail, "subject"), text(mail, "body"), 0, 0)) {
                return false;
            }
            engine::VariantVector attachments;
            for (const engine::Variant& item : cellOf(mail, "attachement").asVariantVector()) {
                const engine::VariantMap& fields = item.asVariantMap();
                const std::string type = text(fields, "type");
                const std::string key = text(fields, "key");
                const int index = integer(fields, "index");
                const std::string name = text(fields, "name");
                const int num = integer(fields, "num");
                if (!setAttachementContents(mid, type, key, index, name, num)) {
                    return false;
                }
                attachments.push_back(engine::VariantMap{
                    {"type", type}, {"key", key}, {"index", index}, {"name", name}, {"num", num}});
            }
            received.push_back(engine::VariantMap{{"id", text(mail, "id")},
                                                  {"subject", text(mail, "subject")},
                                                  {"body", text(mail, "body")},
                                                  {"time", stamp},
                                                  {"attachement", std::move(attachments)}});
        }
        // The stamp is written in the same transaction as the mails. If it moved ahead without
        // them, the next fetch could start after mails that were never stored.
        return setUserRevMailTime();
    });
    if (!stored) {
        return;
    }
    mailList_.insert(mailList_.end(), received.begin(), received.end());
    announce(RECEIVE_MAIL_SUCCESS);
}

// The game server's mail list.

namespace {

const char* const MAIL_LIST = "mail.php?ac=get_mail_list";

}  // namespace

void Mail::updateUserMails(const std::string& beginTime, const std::string& version) {
    GameServer::post(MAIL_LIST, {{"begin_time", beginTime}, {"version", version}},
                     [](const std::string& body) { getInstance()->updateUserMailCallback(body); });
}

bool Mail::updateUserMailCallback(const std::string& body) {
    ServerReply reply(body, MAIL_LIST);
    // A good reply without data still goes to storeMailReply with a null value: no mail is added,
    // but the stamp moves to the current time and the event is sent. A bad one stores nothing.
    if (!reply.hasData()) {
        if (reply.ok()) {
            storeMailReply(engine::Variant());
        }
        return reply.ok();
    }
    const ServerReply::Value& data = reply.data();
    // The reads from here on are not checked one by one. The reply keeps the outcome, and ok() is
    // asked after the loop, before anything is stored.
    const std::string end = reply.text(data, "end_time");
    engine::VariantVector mails;
    for (const ServerReply::Value& element : reply.array(data, "list").GetArray()) {
        const ServerReply::Value& entry = reply.element(element);
        engine::VariantMap mail{{"id", reply.text(entry, "id")},
                                {"subject", reply.text(entry, "subject")},
                                {"body", reply.text(entry, "body")}};
        engine::VariantVector attachments;
        for (const ServerReply::Value& part : reply.array(entry, "attachement").GetArray()) {
            const ServerReply::Value& item = reply.element(part);
            const std::string type = reply.text(item, "type");
            const int index = reply.integer(item, "index");
            const int num = reply.integer(item, "num");
            engine::VariantMap attachment{{"type", type},
                                          {"key", reply.text(item, "key")},
                                          {"index", index},
                                          {"name", reply.text(item, "name")},
                                          {"num", num}};
            // An attachment that keepItem turns down is left out while its mail is kept, so the
            // player can still read the text.
            if (reply.ok() && reply.keepItem(type, index, num)) {
                attachments.push_back(std::move(attachment));
            }
        }
        mail["attachement"] = std::move(attachments);
        mails.push_back(std::move(mail));
    }
    if (!reply.ok()) {
        return false;
    }
    storeMailReply(engine::VariantMap{{"end_time", end}, {"list", std::move(mails)}});
    return true;
}

}  // namespace data
