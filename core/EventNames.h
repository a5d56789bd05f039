/*
 * Declares, as compile-time constants, the event names and shared words that different parts of
 * the game must spell alike. A sender and its listeners meet on the text: custom::send dispatches
 * under name.text() and custom::listen registers under it, while the template argument lets the
 * compiler check the payload at both ends. That check covers one constant at a time, so two
 * constants must not share a text: a listener of one would then read the other's payload as the
 * wrong type. Being inline, each constant is one object however many source files include it.
 */
#pragma once

#include <array>
#include <string>

#include "core/EventName.h"
#include "engine/base/Variant.h"
#include "engine/base/Vec2.h"

// Names shared by every part of the game: custom-event names, each with the type of what it
// carries (see core/EventName.h), then the line-up column names and item-type words that travel
// with them, as plain character arrays. The texts are the events' own and never change.

// The battle units some events carry.
class Boss;
class Caller;
class General;
class JianTa;
class Soldier;

// Game events.
inline constexpr custom::EventName<> GOTO_BATTLE{"GOTO_BATTLE"};
inline constexpr custom::EventName<> GENERAL_DIE{"GENERAL_DIE"};
inline constexpr custom::EventName<> STOP_SKILL{"STOP_SKILL"};
// The unit pointer itself travels and the send helpers take no ownership of it, so a listener that
// keeps it past the call must see to the unit's lifetime. The forward declaration above is enough
// here, because the payload cast needs only the pointer type.
inline constexpr custom::EventName<Caller*> CALLER_SHOOT{"CALLER_SHOOT"};
// A listener taking const engine::VariantMap& reads the sender's own map without a copy; a
// by-value parameter copies it. A non-const reference does not compile, so one listener cannot
// alter through its parameter what the next one sees.
inline constexpr custom::EventName<engine::VariantMap> BOOS_SKILL{"BOOS_SKILL"};
inline constexpr custom::EventName<> BOOS_SHOOT{"BOOS_SHOOT"};
inline constexpr custom::EventName<Soldier*> SODIER_SHOOT{"SODIER_SHOOT"};
inline constexpr custom::EventName<Soldier*> HELPER_SHOOT{"HELPER_SHOOT"};
inline constexpr custom::EventName<JianTa*> JIANTA_SHOOT{"JIANTA_SHOOT"};
// Same payload type as JIANTA_SHOOT, so the compiler cannot notice if the two are swapped; only
// the text keeps their listeners apart.
inline constexpr custom::EventName<JianTa*> ENEMY_JIANTA_SHOOT{"ENEMY_JIANTA_SHOOT"};
inline constexpr custom::EventName<> GENERAL_HURT{"GENERAL_HURT"};
// Separate from ADD_BOSS, which has its own text and a Boss* payload. Nothing is carried here, so
// a listener that requires a Boss* is refused at compile time.
inline constexpr custom::EventName<> ADDBOSS{"ADDBOSS"};
inline constexpr custom::EventName<> BULLET_BOOM{"BULLET_BOOM"};
inline constexpr custom::EventName<> GENERAL_GUIDE{"GENERAL_GUIDE"};
inline constexpr custom::EventName<> CHARIOT_GUIDE{"CHARIOT_GUIDE"};
inline constexpr custom::EventName<> BUY_TILI{"BUY_TILI"};
// A literal may be sent: in custom::send(JIASU, 2) the temporary int lives until the send has
// returned. If the bare text is dispatched with a null payload instead, typed listeners are
// skipped, because Wire<int>::present rejects null.
inline constexpr custom::EventName<int> JIASU{"JIASU"};
inline constexpr custom::EventName<int> ZIDONG{"ZIDONG"};
inline constexpr custom::EventName<engine::VariantMap> JIABING{"JIABING"};
inline constexpr custom::EventName<> JIABING_START{"JIABING_START"};
inline constexpr custom::EventName<> JIABING_CANCEL{"JIABING_CANCEL"};
inline constexpr custom::EventName<> JIABING_END{"JIABING_END"};
inline constexpr custom::EventName<engine::VariantMap> USE_CHARIOT_SKILL{"USE_CHARIOT_SKILL"};
inline constexpr custom::EventName<engine::VariantMap> USE_GENERAL_SKILL{"USE_GENERAL_SKILL"};
inline constexpr custom::EventName<> PROGRESSBAR{"PROGRESSBAR"};
inline constexpr custom::EventName<> COUNT_DOWN{"COUNT_DOWN"};
inline constexpr custom::EventName<> GAME_START{"GAME_START"};
inline constexpr custom::EventName<> GAME_END{"GAME_END"};
// A pointer payload makes the value optional. Sending nullptr is allowed and still calls the
// listeners, since Wire<P*>::present accepts everything, so a listener must test the pointer
// before reading it. The parameter has to be const int*: a plain int or int* does not compile. The
// int still belongs to the sender, so copy its value rather than keep the pointer.
inline constexpr custom::EventName<const int*> GAME_PAUSE{"GAME_PAUSE"};
inline constexpr custom::EventName<> GAME_GOON{"GAME_GOON"};
inline constexpr custom::EventName<> GAME_WIN{"GAME_WIN"};
inline constexpr custom::EventName<> GAME_LOSE{"GAME_LOSE"};
inline constexpr custom::EventName<int> ADD_BINGLIANG{"ADD_BINGLIANG"};
// An int like ADD_BINGLIANG, so mixing up the two compiles; the trailing 2 in the text is all that
// tells them apart.
inline constexpr custom::EventName<int> ADD_BINGLIANG2{"ADD_BINGLIANG2"};
inline constexpr custom::EventName<> REMOVE_FANWEI{"REMOVE_FANWEI"};
inline constexpr custom::EventName<const int*> GAME_RESULT{"GAME_RESULT"};
inline constexpr custom::EventName<engine::Vec2> JIABINGBA{"JIABINGBA"};
inline constexpr custom::EventName<> MAP_MOVE_TO_LEFT{"MAP_MOVE_TO_LEFT"};
inline constexpr custom::EventName<> MAP_MOVE_TO_RIGHT{"MAP_MOVE_TO_RIGHT"};
inline constexpr custom::EventName<engine::Vec2> MAP_MOVE{"MAP_MOVE"};
inline constexpr custom::EventName<Soldier*> ADD_REDDIAN{"ADD_REDDIAN"};
inline constexpr custom::EventName<Soldier*> ADD_BLUEDIAN{"ADD_BLUEDIAN"};
inline constexpr custom::EventName<Soldier*> MOVE_DIAN{"MOVE_DIAN"};
inline constexpr custom::EventName<Soldier*> DELETE_DIAN{"DELETE_DIAN"};
inline constexpr custom::EventName<General*> DELETE_GENERAL{"DELETE_GENERAL"};
// A subclass pointer is converted to Boss* before it becomes the engine's void*, so the cast back
// to Boss* gives the right address. A listener must name Boss* exactly; a parameter of a base
// class pointer type is refused even though Boss* would convert to it.
inline constexpr custom::EventName<Boss*> ADD_BOSS{"ADD_BOSS"};
inline constexpr custom::EventName<Boss*> DELETE_BOSS{"DELETE_BOSS"};
inline constexpr custom::EventName<> BACK_TO_MAIN{"BACK_TO_MAIN"};
inline constexpr custom::EventName<> GET_LEVELDATA_OVER{"GET_LEVELDATA_OVER"};
inline constexpr custom::EventName<int> SET_LINEUP_SUCCESS{"SET_LINEUP_SUCCESS"};
inline constexpr custom::EventName<> GETCHARIOTDATA_OVER{"GETCHARIOTDATA_OVER"};
inline constexpr custom::EventName<> OPEN_LEVEL{"OPEN_LEVEL"};
inline constexpr custom::EventName<> UPDATE_ROLE_INFO{"UPDATE_ROLE_INFO"};
inline constexpr custom::EventName<> NEWHAND_LEFT{"NEWHAND_LEFT"};
inline constexpr custom::EventName<> NEWHAND_RIGHT{"NEWHAND_RIGHT"};
inline constexpr custom::EventName<> GOTO_MAIN{"GOTO_MAIN"};
inline constexpr custom::EventName<> NEWHAND_SECOND_BATTLE{"NEWHAND_SECOND_BATTLE"};
inline constexpr custom::EventName<> NEWHAND_SECOND_LOTTERY{"NEWHAND_SECOND_LOTTERY"};
inline constexpr custom::EventName<> NEWHAND_SECOND_BATTLE_DEVELOPER{
    "NEWHAND_SECOND_BATTLE_DEVELOPER"};
inline constexpr custom::EventName<> RECOVER_FOLD{"RECOVER_FOLD"};
inline constexpr custom::EventName<> GET_USERROLE_DATA{"GET_USERROLE_DATA"};
inline constexpr custom::EventName<engine::VariantMap> BUY_GOODS_OVER{"BUY_GOODS_OVER"};
inline constexpr custom::EventName<int> DEDUCT_USER_GOODS{"DEDUCT_USER_GOODS"};
inline constexpr custom::EventName<> CANT_MAIN_GUIDE{"CANT_MAIN_GUIDE"};
inline constexpr custom::EventName<> FIRST_GUIDE_LOTTERY{"FIRST_GUIDE_LOTTERY"};
inline constexpr custom::EventName<> SECOND_GUIDE_LOTTERY{"SECOND_GUIDE_LOTTERY"};
inline constexpr custom::EventName<> LOTTERY_GUIDE_BACK{"LOTTERY_GUIDE_BACK"};
inline constexpr custom::EventName<> GET_LINEUP{"GET_LINEUP"};
// Carries an int, while SET_GENERAL_UPGRADE_FAILED carries nothing, so handling shared by both has
// no number to read on failure.
inline constexpr custom::EventName<int> SET_GENERAL_UPGRADE_SUCCESS{"SET_GENERAL_UPGRADE_SUCCESS"};
inline constexpr custom::EventName<> SET_GENERAL_UPGRADE_FAILED{"SET_GENERAL_UPGRADE_FAILED"};
inline constexpr custom::EventName<> GOTO_GENERALDEVELOP{"GOTO_GENERALDEVELOP"};
inline constexpr custom::EventName<> GENERALDEVELOP_COIN_CHANGE{"GENERALDEVELOP_COIN_CHANGE"};
inline constexpr custom::EventName<> GET_LOTTERY_RESULTS{"GET_LOTTERY_RESULTS"};
inline constexpr custom::EventName<> GET_SHICI_LOTTERY_RESULTS{"GET_SHICI_LOTTERY_RESULTS"};
inline constexpr custom::EventName<> YUANBAO_SHAO{"YUANBAO_SHAO"};
inline constexpr custom::EventName<> SET_CHARIOT_UPGRADE{"SET_CHARIOT_UPGRADE"};
inline constexpr custom::EventName<> SET_CHARIOT_UPGRADE_FAILED{"SET_CHARIOT_UPGRADE_FAILED"};
inline constexpr custom::EventName<> NEWHAND_NOT_GUIDE_MAIN{"NEWHAND_NOT_GUIDE_MAIN"};
inline constexpr custom::EventName<> SET_CHARIOT_DEVELOP{"SET_CHARIOT_DEVELOP"};
inline constexpr custom::EventName<> GET_USER_ALLGOODS{"GET_USER_ALLGOODS"};
inline constexpr custom::EventName<> CLOSE_DILAN{"CLOSE_DILAN"};
inline constexpr custom::EventName<> HIDE_DILAN{"HIDE_DILAN"};
inline constexpr custom::EventName<> SHOW_DILAN{"SHOW_DILAN"};
inline constexpr custom::EventName<> CLOSE_QIANGHUA_DILAN{"CLOSE_QIANGHUA_DILAN"};
inline constexpr custom::EventName<> GET_GENERALFRAGENT_OVER{"GET_GENERALFRAGENT_OVER"};
inline constexpr custom::EventName<engine::VariantMap> AFTER_SALE_FRAGMENT{"AFTER_SALE_FRAGMENT"};
inline constexpr custom::EventName<engine::VariantMap> AFTER_COMPOSE_FRAGMENT{
    "AFTER_COMPOSE_FRAGMENT"};
// The type settles only that an int travels. Whether it is a difference or a new total is an
// agreement between senders and listeners that the compiler cannot check, so look at both ends
// before changing either.
inline constexpr custom::EventName<int> GOLD_CHANGE{"GOLD_CHANGE"};
inline constexpr custom::EventName<int> YUANBAO_CHANGE{"YUANBAO_CHANGE"};
inline constexpr custom::EventName<int> FOLD_CHANGE{"FOLD_CHANGE"};
inline constexpr custom::EventName<> NEWHAND_BACK_SHOP{"NEWHAND_BACK_SHOP"};
inline constexpr custom::EventName<> NEWHAND_BACK_LITTERY{"NEWHAND_BACK_LITTERY"};
inline constexpr custom::EventName<> NEWHAND_BACK_SECOND_LOTTERY{"NEWHAND_BACK_SECOND_LOTTERY"};
inline constexpr custom::EventName<> GOBACK_GENERALBOOK{"GOBACK_GENERALBOOK"};
inline constexpr custom::EventName<> NEWHAND_GENERALLOCCECT_BACK{"NEWHAND_GENERALLOCCECT_BACK"};
inline constexpr custom::EventName<> LOTTERY_CHOUWUJIANG{"LOTTERY_CHOUWUJIANG"};
inline constexpr custom::EventName<> LOTTERY_BACK_MAIN{"LOTTERY_BACK_MAIN"};
inline constexpr custom::EventName<> GET_ALL_SKILLENHANCE{"GET_ALL_SKILLENHANCE"};
inline constexpr custom::EventName<> GET_SKILLENHANCE_CONDITONS{"GET_SKILLENHANCE_CONDITONS"};
inline constexpr custom::EventName<> UPGRADE_ZUHESKILL_SUCCESS{"UPGRADE_ZUHESKILL_SUCCESS"};
// The failure carries the map and the success nothing, the reverse of BUY_FOLD_SUCCESS and
// BUY_FOLD_FAILED.
inline constexpr custom::EventName<engine::VariantMap> UPGRADE_ZUHESKILL_FAILED{
    "UPGRADE_ZUHESKILL_FAILED"};
inline constexpr custom::EventName<> UPGRADE_ZUHESKILL_GOLDSHRT{"UPGRADE_ZUHESKILL_GOLDSHRT"};
inline constexpr custom::EventName<engine::VariantMap> BUY_FOLD_SUCCESS{"BUY_FOLD_SUCCESS"};
inline constexpr custom::EventName<> BUY_FOLD_FAILED{"BUY_FOLD_FAILED"};
// A single int, unlike AFTER_SALE_FRAGMENT and AFTER_SALE_GOODS, which carry a map.
inline constexpr custom::EventName<int> AFTER_SALE_GENERAL{"AFTER_SALE_GENERAL"};
inline constexpr custom::EventName<> BUY_LING_SUCCESS{"BUY_LING_SUCCESS"};
inline constexpr custom::EventName<> PHYSICAL_RECOVERY_ORNOT{"PHYSICAL_RECOVERY_ORNOT"};
inline constexpr custom::EventName<> MUSIC_ORNOT{"MUSIC_ORNOT"};
inline constexpr custom::EventName<> SOUND_EFFECT_ORNOT{"SOUND_EFFECT_ORNOT"};
inline constexpr custom::EventName<> NOTICE_ORNOT{"NOTICE_ORNOT"};
inline constexpr custom::EventName<> LOAD_INTERFACE_OVER{"LOAD_INTERFACE_OVER"};
inline constexpr custom::EventName<> LOAD_QIANGHUAINTERFACE_OVER{"LOAD_QIANGHUAINTERFACE_OVER"};
inline constexpr custom::EventName<int> YUANBAO_BUZU{"YUANBAO_BUZU"};
inline constexpr custom::EventName<int> YUANBAO_GOUMAI_TIAOZHUAN{"YUANBAO_GOUMAI_TIAOZHUAN"};
inline constexpr custom::EventName<int> JINBI_GOUMAI_TIAOZHUAN{"JINBI_GOUMAI_TIAOZHUAN"};
inline constexpr custom::EventName<> CHOUJIANG_ANIMATION_OVER{"CHOUJIANG_ANIMATION_OVER"};
inline constexpr custom::EventName<> RECEIVE_MAIL_SUCCESS{"RECEIVE_MAIL_SUCCESS"};
inline constexpr custom::EventName<> CLOSE_MAILDETAIL{"CLOSE_MAILDETAIL"};
inline constexpr custom::EventName<> RECEIVE_ATTACHEMENT_OVER{"RECEIVE_ATTACHEMENT_OVER"};
inline constexpr custom::EventName<> MAIL_ISREAD{"MAIL_ISREAD"};
inline constexpr custom::EventName<engine::VariantMap> AFTER_SALE_GOODS{"AFTER_SALE_GOODS"};
inline constexpr custom::EventName<> START_RECOVERY_FOLD{"START_RECOVERY_FOLD"};
inline constexpr custom::EventName<engine::VariantMap> EXCHANGE_CODE{"EXCHANGE_CODE"};
inline constexpr custom::EventName<> LINGQU_OVER{"LINGQU_OVER"};
inline constexpr custom::EventName<> FLASHSALE_OVER{"FLASHSALE_OVER"};
inline constexpr custom::EventName<> JINBISHOUYI{"JINBISHOUYI"};
inline constexpr custom::EventName<int> JINBIBAOXIANG{"JINBIBAOXIANG"};
// Sending the int 2 works, because it becomes a temporary 2.0f before its address is taken.
// Listening is stricter: a lambda with an int parameter could be called with a float, but
// isListenerOf compares int with float and refuses it, so 2.5 cannot silently arrive as 2.
inline constexpr custom::EventName<float> SLOTMACHINE_OVER{"SLOTMACHINE_OVER"};

// Line-up columns: the main general and the four assistants.
inline constexpr char MAINGENERALID[] = "maingeneralid";
// These are character arrays, not strings: joining two with + does not compile unless one is first
// made a std::string, and == between two of them compares addresses instead of letters.
inline constexpr char ASSISTANT1GENERALID[] = "assistant1generalid";
inline constexpr char ASSISTANT2GENERALID[] = "assistant2generalid";
inline constexpr char ASSISTANT3GENERALID[] = "assistant3generalid";
inline constexpr char ASSISTANT4GENERALID[] = "assistant4generalid";
// Keys of the line-up's chariot.
inline constexpr char LINEUP_CHARIOT_ID[] = "lineup_chariot_id";
inline constexpr char LINEUP_CHARIOT_QUALITY[] = "lineup_chariot_quality";
// Line-up columns holding the state of the four assistant slots.
inline constexpr char UG1_STATUS[] = "ug1_status";
// The digit is the slot number, as in the assistant columns: slot 2 has its general in
// assistant2generalid and its state in ug2_status.
inline constexpr char UG2_STATUS[] = "ug2_status";
inline constexpr char UG3_STATUS[] = "ug3_status";
inline constexpr char UG4_STATUS[] = "ug4_status";
// What a purchase or reward record carries.
inline constexpr char ITEM_CHARIOT[] = "chariot";
inline constexpr char ITEM_GOODS[] = "goods";
inline constexpr char ITEM_YUANBAO[] = "yuanbao";
inline constexpr char ITEM_GOLD[] = "gold";
// The only item word with a capital letter. An exact comparison with "lieutenant" fails, so use
// the constant rather than retyping the word.
inline constexpr char ITEM_LIEUTENANT[] = "Lieutenant";
inline constexpr char ITEM_PROP[] = "prop";
inline constexpr char ITEM_FOLD[] = "fold";

// The core layer's own events; each sending class exposes its one as a constant of its own.
// "loadProgress": the reserved integer, the tick count, the tick total.
inline constexpr custom::EventName<std::array<int, 3>> LOAD_PROGRESS{"loadProgress"};
// In this last group the text is not the constant's own spelling: code that handles bare texts,
// such as a log search, must look for loadComplete and not LOAD_COMPLETE.
inline constexpr custom::EventName<int> LOAD_COMPLETE{"loadComplete"};
inline constexpr custom::EventName<> LOAD_ERROR{"loadError"};
// DBSqlite::DB_ERR is a copy of this constant and holds the same text, so listening through either
// name hears the same event. The int is SQLite's result code.
inline constexpr custom::EventName<int> DATABASE_ERROR{"databaseError"};
inline constexpr custom::EventName<int> WEB_CLIENT_STATUS{"webClientStatus"};
// An empty string is still delivered, because what travels is a pointer to the string object and
// that is not null; listeners must be ready for empty text.
inline constexpr custom::EventName<std::string> WEB_CLIENT_COMPLETE{"webClientComplete"};
inline constexpr custom::EventName<std::string> WEB_CLIENT_ERROR{"webClientError"};
// With no declared payload, the typed callback calls its listener without looking at the event's
// user data.
inline constexpr custom::EventName<> NODEJS_CLIENT_CLOSE{"nodejsClientClose"};
