#pragma once

#include <functional>
#include <string>

#include "core/Memories.h"
#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// The war chariots: the catalogue and its per-quality stats, the player's chariots with level
// and quality, the chariot selected for battle, the purchase flags, and the enemy chariot of the
// stage being fought. Level-ups and quality raises are written at once and announced with
// "SET_CHARIOT_UPGRADE" / "SET_CHARIOT_DEVELOP"; the development screen takes the price.
class Chariot : public Singleton<Chariot>, public custom::Memories {
    friend class Singleton<Chariot>;

  public:
    static const char* const TABLE_CHARIOT;
    static const char* const TABLE_CHARIOT_DATA;
    static const char* const TABLE_USER_CHARIOT;
    static const char* const TABLE_USER_SELECTEDCHARIOTID;
    static const char* const TABLE_USER_CHARIOTBUYORNOT;
    static const char* const TABLE_USER_UPDEVECHARIOTID;
    static const int MAX_QUALITY = 5;

    // The catalogue row, read afresh at each call.
    engine::VariantMap getChariotByCid(int cid);
    // The stats of (cid, quality) plus "chariot" = the catalogue row; kept for the whole run
    // under the key "cid-quality".
    engine::VariantMap getChariotByCidAndQuality(int cid, int quality);
    // The player's chariots, each with "chariot" and "chariotdata" (its quality's stats).
    engine::VariantVector getUserChariot();
    // 0 for a chariot the player does not own.
    int getLevelByChid(int cid);
    int getQualityByChid(int cid);
    bool isHaveChariotByCid(int cid);
    int haveChariotNumber();
    // Adds the chariot at the schema's starting level and quality; a chariot already owned is
    // refused, so each chariot has one row.
    bool buyChariot(int cid);

    void setChariotUpgrade(int cid);
    void setChariotDirectUpgrade(int cid, int levels);
    // Raises the quality by one, consuming `lingjian` parts of goods id q. Refused with no
    // change when the parts are short, the quality is already the highest or the chariot is
    // not owned.
    bool setChariotDevelop(int cid);
    // Raises the quality by one (or n) without parts; refused past the highest quality.
    bool setChariotDirectDevelop(int cid);
    bool setChariotDirectDevelop(int cid, int n);

    // The development screen's purchases: the price leaves before the change comes, in one unit,
    // so both are kept or neither, and the change's event follows the commit. Each is refused
    // (false, nothing changed or sent) for a chariot not owned, a change its rule does not allow
    // or a balance short of the price.
    // `levels` more levels for `gold`, up to the level cap of the chariot's quality.
    bool buyUpgrade(int cid, int levels, int gold);
    // The next quality for `gold` and the quality's parts.
    bool buyDevelop(int cid, int gold);
    // The next quality for `yuanbao`, without parts.
    bool buyDirectDevelop(int cid, int yuanbao);

    void setSelectedChariot(int cid);
    int getSelectedChariot();
    // False when the chariot has no flag row or it was not written.
    bool setSelectedChariotBuyOrnot(int cid, int flag);
    int getSelectedChariotBuyOrnot(int cid);
    void setSelectedUpDevChariot(int cid);
    int getSelectedUpDevChariot();

    void setEnemyChariot(int cid, int quality);
    engine::VariantMap getEnemyChariot();

    // Brings the catalogue tables up to date and creates the player's table when missing (the
    // loader does this for every table at start).
    void init();

    // Reply parsers of game-server actions that no request issues; each returns false when it
    // refused the reply, which then changes nothing and sends no event. The chariot list keeps
    // nothing but refreshes the chariot mission, then "GETCHARIOTDATA_OVER"; the development
    // and upgrade replies send "SET_CHARIOT_DEVELOP" and "SET_CHARIOT_UPGRADE".
    bool updateUserChariotListCallback(const std::string& body);
    bool setChariotDevelopCallback(const std::string& body);
    bool setChariotUpgradeCallback(const std::string& body);

  private:
    Chariot();

    // getChariotByCidAndQuality; `catalogue`, when given, is the catalogue row already read.
    engine::VariantMap chariotData(int cid, int quality, const engine::VariantMap* catalogue);

    // Quality q to q + 1 with q's parts, after `pay` in the same unit.
    bool develop(int cid, const std::function<bool()>& pay);
    bool writeQuality(int cid, int quality);
    // True when the level was written; it is then reported and announced.
    bool writeLevel(int cid, int level);
    // The one `chariotid` of a per-player selection table.
    void writeChariotId(const char* table, int cid);
    int readChariotId(const char* table);

    DBSqlite* db_;
    int enemyCid_ = 0;
    int enemyQuality_ = 0;
};

}  // namespace data
