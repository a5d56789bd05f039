#pragma once

#include <string>

#include "core/LibDate.h"
#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// The local mail store: mails from the game server's mail list with their read and taken
// flags and their attachments, and the time of the last fetch. A mail id is stored once, so a
// mail sent again cannot pay its attachments twice; deleting a mail deletes its attachments.
// The date base is the fetch stamp, set from each mail-list reply.
class Mail : public Singleton<Mail>, public custom::LibDate {
    friend class Singleton<Mail>;

  public:
    static const char* const TABLE_USER_REVMAIL_TIME;
    static const char* const TABLE_USER_REVMAIL_CONTENTS;
    static const char* const TABLE_USER_REVMAIL_ATTACHEMENTCONTENTS;

    // The stamp of the last fetch, "YYYY-MM-DD hh:mm:ss"; empty when there is none.
    std::string getUserRevMailTime();
    // Writes this object's date as the stamp; false when it was not written.
    bool setUserRevMailTime();

    // False when a mail with that id is stored already, or when it was not written.
    bool setUserRevMailContents(int mid, const std::string& subject, const std::string& body,
                                int isread, int isreceive);
    bool setAttachementContents(int mid, const std::string& type, const std::string& key, int index,
                                const std::string& name, int num);

    // Rows in the order they were stored.
    engine::VariantVector getLocalMailContents();
    engine::VariantVector getLocalMailAttachementContents();
    engine::VariantVector getAttachementContents(int mid);

    // The `mid` of the mail at 0-based position i of getLocalMailContents(); 0 when i is out
    // of range.
    int getMailMid(int i);
    void setMailIsread(int mid, int value);
    // By the mail's row `id`; 0 when there is none.
    int getMailIsread(int id);
    void setMailIsreceive(int value, int mid);
    int getMailIsreceive(int mid);

    // Takes the attachments of mail `mid`, once, as one unit: the mail is marked taken, each
    // attachment granted (gold, yuanbao, goods, generals, fragments; a negative amount grants
    // nothing) and the attachment rows deleted. The yuanbao and goods 1 to 4 are reported as
    // bonuses after the commit. False, with nothing changed, for a mail taken already, not
    // stored, or a grant that could not be written.
    bool receiveAttachments(int mid);

    // Each deletes the mails' attachments with them.
    void deleteAMail(int id);
    void deleteAllMails();
    void deleteAttachementContents(int mid);

    // The mails stored from replies since start, in the order received.
    engine::VariantVector getUserMailList() const { return mailList_; }

    // Stores a mail-list reply: `data` is the reply's "data" member (null when the reply has
    // none), {"end_time": text, "list": [{"id", "subject", "body": text, "attachement":
    // [{"type", "key": text, "index": integer, "name": text, "num": integer}]}]}. Every new
    // mail is stored with its attachments and the fetch stamp becomes the reply's end time
    // (the current time when the reply gives none it can read), all as one unit; then
    // RECEIVE_MAIL_SUCCESS is sent. A mail whose id is stored already, or that has no
    // positive id, is skipped. When the store fails nothing is kept, the stamp stays, and no
    // event is sent, so the next fetch asks for the same mails again.
    void storeMailReply(const engine::Variant& data);

    // The game server's mail list, which no screen issues: posts "begin_time" and "version".
    // The reply handler stores a well-formed reply with storeMailReply, without the attachments
    // the game does not know; a refused reply stores nothing and sends nothing (false).
    void updateUserMails(const std::string& beginTime, const std::string& version);
    bool updateUserMailCallback(const std::string& body);

  private:
    Mail();

    bool isStored(int mid);
    void setFlag(const char* column, int value, int mid);
    // `column` of the mail whose `keyColumn` is `key`; 0 when there is none.
    int flagOf(const char* column, const char* keyColumn, int key);

    engine::VariantVector mailList_;
    DBSqlite* db_;
};

}  // namespace data
