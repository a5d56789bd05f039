/*
 * Holds the packaged layouts and soldier tables to what the C++ code expects of them. One test
 * loads each .csb under the resource folder and demands that nothing is written to stderr. Another
 * walks a table of file, node name and kind, finds each node and checks its class through a map
 * from kind to type test. The last reads the soldier tables and checks the timelines of the
 * figures they name. The fixture sets up file lookup before each test and clears the loader's
 * cache and the file singleton afterwards, as both would otherwise carry over.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SceneProbe.h"
#include "core/SearchPaths.h"
#include "engine/layout/LayoutFile.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextField.h"
#include "support/Harness.h"

using engine::LayoutLoader;
using engine::Node;

namespace {

// A node the code finds by name in a layout, and the kind it takes it for.
struct LookedUp {
    // A bare file name without its folder, resolved through the search paths. When two folders
    // hold the same name, the earlier path wins, so a row describes the layout that a lookup by
    // that name really gets.
    const char* file;
    // The name as the layout spells it. A node renamed in the layout makes its row fail here,
    // rather than leaving a screen with a null pointer when it looks the node up.
    const char* node;
    // A key of the map in kinds(). It states the least the code relies on: "node" asks only that
    // the node exists, while "button" or "text" asks for a class whose methods the code needs.
    // Pick the class the code casts to, not simply the one the layout happens to hold.
    const char* kind;
};

// Screens add the names they look up here.
const LookedUp kLookedUp[] = {
    {"tuichu.csb", "quedingjia", "button"},
    {"tuichu.csb", "quxiaojia", "button"},
    {"tuichu.csb", "okbutton", "node"},
    {"tuichu.csb", "cancelbutton", "node"},
    {"tuichu.csb", "Image_3", "node"},
    {"jinbibuzu.csb", "Button_1", "button"},
    {"jinbibuzu.csb", "Button_2", "button"},
    {"jinbibuzu.csb", "okbutton", "node"},
    {"jinbibuzu.csb", "cancelbutton", "node"},
    {"shangchengyuanbaogoumai.csb", "okbuttonjia", "button"},
    {"shangchengyuanbaogoumai.csb", "cancelbuttonjia", "button"},
    {"shangchengyuanbaogoumai.csb", "okbutton", "node"},
    {"shangchengyuanbaogoumai.csb", "cancelbutton", "node"},
    {"shangchengyuanbaogoumai.csb", "Image_2", "node"},
    {"jinbitanchuang.csb", "beijing", "widget"},
    {"jinbitanchuang.csb", "goumai1jia", "button"},
    {"jinbitanchuang.csb", "goumai2jia", "button"},
    {"jinbitanchuang.csb", "goumai1button", "node"},
    {"jinbitanchuang.csb", "goumai2button", "node"},
    {"yuanbaotanchuang.csb", "Image_20", "widget"},
    {"yuanbaotanchuang.csb", "goumai1jia", "button"},
    {"yuanbaotanchuang.csb", "goumai2jia", "button"},
    {"yuanbaotanchuang.csb", "goumai3jia", "button"},
    {"yuanbaotanchuang.csb", "goumai1button", "node"},
    {"yuanbaotanchuang.csb", "goumai2button", "node"},
    {"yuanbaotanchuang.csb", "goumai3button", "node"},
    {"tili.csb", "beijing", "widget"},
    {"tili.csb", "Button_1", "button"},
    {"tili.csb", "okbutton", "node"},
    {"tili.csb", "Text_11", "node"},
    {"tili.csb", "Node_1", "node"},
    {"tili.csb", "time1", "text"},
    {"tili.csb", "time2", "text"},
    {"tili.csb", "time3", "text"},
    {"tili.csb", "time4", "text"},
    {"tili.csb", "Text_13", "node"},
    {"tili.csb", "Text_15", "node"},
    {"tili.csb", "Text_17", "node"},
    {"buychariot.csb", "Button_1", "button"},
    {"buychariot.csb", "Button_2", "button"},
    {"buychariot.csb", "goumai", "node"},
    {"buychariot.csb", "cancel", "node"},
    {"buychariot.csb", "Image_6", "node"},
    {"xianshiqianggou.csb", "beijing", "widget"},
    {"xianshiqianggou.csb", "icon", "image"},
    {"xianshiqianggou.csb", "name", "text"},
    {"xianshiqianggou.csb", "gold", "text"},
    {"xianshiqianggou.csb", "buybutton", "button"},
    {"wujiangmaichu.csb", "generalname", "text"},
    {"wujiangmaichu.csb", "generallv", "text"},
    {"wujiangmaichu.csb", "goldnumber", "text"},
    {"wujiangmaichu.csb", "quedingjia", "button"},
    {"wujiangmaichu.csb", "quxiaojia", "button"},
    {"wujiangmaichu.csb", "okbutton", "node"},
    {"wujiangmaichu.csb", "cancelbutton", "node"},
    {"xiangqingtanchuang.csb", "zhezhao", "widget"},
    {"xiangqingtanchuang.csb", "waikuang", "image"},
    {"xiangqingtanchuang.csb", "neikuang", "image"},
    {"xiangqingtanchuang.csb", "star1", "image"},
    {"xiangqingtanchuang.csb", "star2", "image"},
    {"xiangqingtanchuang.csb", "star3", "image"},
    {"xiangqingtanchuang.csb", "star4", "image"},
    {"xiangqingtanchuang.csb", "star5", "image"},
    {"xiangqingtanchuang.csb", "generalname", "text"},
    {"xiangqingtanchuang.csb", "skillname", "text"},
    {"xiangqingtanchuang.csb", "skilldes", "text"},
    {"zuhejinengshengji.csb", "Button_1", "button"},
    {"zuhejinengshengji.csb", "Button_2", "button"},
    {"zuhejinengshengji.csb", "okbutton", "node"},
    {"zuhejinengshengji.csb", "cancelbutton", "node"},
    {"zuhejinengshengji.csb", "Image_3", "node"},
    {"ling.csb", "okbutton", "button"},
    {"ling.csb", "cancelbutton", "button"},
    {"ling.csb", "Image_1", "node"},
    {"15yuanbao.csb", "okbutton", "button"},
    {"15yuanbao.csb", "cancelbutton", "button"},
    {"15yuanbao.csb", "Image_1", "node"},
    {"wangluolianjie.csb", "retrybutton", "button"},
    {"wangluolianjie.csb", "cancelbutton", "button"},
    {"wangluolianjie.csb", "Image_2", "node"},
    {"wujiangcao.csb", "Image_6", "widget"},
    {"wujiangcao.csb", "Button_1", "button"},
    {"toushiche_diji.csb", "pt", "node"},
    {"toushiche_diji.csb", "pos", "node"},
    // Battle units; "wudi.csb" is the badge, found in battletips/ before skilleffect/.
    {"baizhanche.csb", "pt", "node"},
    {"baizhanche.csb", "wujiang", "sprite"},
    {"lvzhanche.csb", "pt", "node"},
    {"lvzhanche.csb", "wujiang", "sprite"},
    {"lanzhanche.csb", "pt", "node"},
    {"lanzhanche.csb", "wujiang", "sprite"},
    {"zizhanche.csb", "pt", "node"},
    {"zizhanche.csb", "wujiang", "sprite"},
    {"chengzhanche.csb", "pt", "node"},
    {"chengzhanche.csb", "wujiang", "sprite"},
    {"zhuque1.csb", "pt", "node"},
    {"zhuque1.csb", "wujiang", "sprite"},
    {"zhuque2.csb", "pt", "node"},
    {"zhuque2.csb", "wujiang", "sprite"},
    {"zhuque3.csb", "pt", "node"},
    {"zhuque3.csb", "wujiang", "sprite"},
    {"zhuque4.csb", "pt", "node"},
    {"zhuque4.csb", "wujiang", "sprite"},
    {"zhuque5.csb", "pt", "node"},
    {"zhuque5.csb", "wujiang", "sprite"},
    {"xuanwu1.csb", "pt", "node"},
    {"xuanwu1.csb", "wujiang", "sprite"},
    {"xuanwu2.csb", "pt", "node"},
    {"xuanwu2.csb", "wujiang", "sprite"},
    {"xuanwu3.csb", "pt", "node"},
    {"xuanwu3.csb", "wujiang", "sprite"},
    {"xuanwu4.csb", "pt", "node"},
    {"xuanwu4.csb", "wujiang", "sprite"},
    {"xuanwu5.csb", "pt", "node"},
    {"xuanwu5.csb", "wujiang", "sprite"},
    {"qinglong1.csb", "pt", "node"},
    {"qinglong1.csb", "wujiang", "sprite"},
    {"qinglong2.csb", "pt", "node"},
    {"qinglong2.csb", "wujiang", "sprite"},
    {"qinglong3.csb", "pt", "node"},
    {"qinglong3.csb", "wujiang", "sprite"},
    {"qinglong4.csb", "pt", "node"},
    {"qinglong4.csb", "wujiang", "sprite"},
    {"qinglong5.csb", "pt", "node"},
    {"qinglong5.csb", "wujiang", "sprite"},
    {"baihu1.csb", "pt", "node"},
    {"baihu1.csb", "wujiang", "sprite"},
    {"baihu2.csb", "pt", "node"},
    {"baihu2.csb", "wujiang", "sprite"},
    {"baihu3.csb", "pt", "node"},
    {"baihu3.csb", "wujiang", "sprite"},
    {"baihu4.csb", "pt", "node"},
    {"baihu4.csb", "wujiang", "sprite"},
    {"baihu5.csb", "pt", "node"},
    {"baihu5.csb", "wujiang", "sprite"},
    {"guitou1.csb", "pt", "node"},
    {"guitou1.csb", "wujiang", "sprite"},
    {"guitou2.csb", "pt", "node"},
    {"guitou2.csb", "wujiang", "sprite"},
    {"guitou3.csb", "pt", "node"},
    {"guitou3.csb", "wujiang", "sprite"},
    {"guitou4.csb", "pt", "node"},
    {"guitou4.csb", "wujiang", "sprite"},
    {"guitou5.csb", "pt", "node"},
    {"guitou5.csb", "wujiang", "sprite"},
    {"generalblood.csb", "blood", "loading-bar"},
    {"bossblood.csb", "blood", "loading-bar"},
    {"shanghai.csb", "AtlasLabel_1", "text-atlas"},
    {"duihuatips.csb", "Text_1", "text"},
    {"fangyu.csb", "num", "text-atlas"},
    {"pushang.csb", "num", "text-atlas"},
    {"baojilv.csb", "num", "text-atlas"},
    {"wudi.csb", "num", "text-atlas"},
    {"gongsu.csb", "num", "text-atlas"},
    {"blood.csb", "blood", "loading-bar"},
    {"donghuazuo.csb", "Text_1", "text"},
    {"youxishezhi3.csb", "Slider_1", "slider"},
    {"youxishezhi3.csb", "Slider_2", "slider"},
    {"youxishezhi3.csb", "yinyuedaxiao", "text"},
    {"youxishezhi3.csb", "yinxiaodaxiao", "text"},
    {"youxishezhi3.csb", "gobackjia", "button"},
    {"youxishezhi3.csb", "gobackbutton", "node"},
    {"main2.csb", "MainCycle", "image"},
    {"main2.csb", "maingeneral", "image"},
    {"main2.csb", "mainsoldier", "image"},
    {"main2.csb", "chariotsoldier", "image"},
    {"main2.csb", "GoToBattle", "image"},
    {"main2.csb", "turnleftbutton", "image"},
    {"main2.csb", "turnrightbutton", "image"},
    {"main2.csb", "huodongbutton", "image"},
    {"main2.csb", "settingbutton", "image"},
    {"main2.csb", "mailbutton", "image"},
    {"main2.csb", "exchangebutton", "image"},
    {"main2.csb", "IncreaseCoinButton", "image"},
    {"main2.csb", "IncreasePowerButton", "image"},
    {"main2.csb", "IncreaseyuanbaoButton", "image"},
    {"main2.csb", "Image_11", "image"},
    {"main2.csb", "Image_13", "image"},
    {"main2.csb", "Image_14", "image"},
    {"main2.csb", "Image_16", "image"},
    {"main2.csb", "Image_17", "image"},
    {"main2.csb", "Image_18", "image"},
    {"main2.csb", "turnleftjia", "button"},
    {"main2.csb", "turnrightjia", "button"},
    {"main2.csb", "chuzhengjia", "button"},
    {"main2.csb", "MainPurchase", "button"},
    {"main2.csb", "shezhijia", "button"},
    {"main2.csb", "youxiangjia", "button"},
    {"main2.csb", "exchangejia", "button"},
    {"main2.csb", "huodongjia", "button"},
    {"main2.csb", "jinbijia", "button"},
    {"main2.csb", "tilijia", "button"},
    {"main2.csb", "yuanbaojia", "button"},
    {"main2.csb", "RewardEverydayButton", "button"},
    {"main2.csb", "PopularActivityButton", "button"},
    {"main2.csb", "Button_1", "button"},
    {"main2.csb", "Button_2", "button"},
    {"main2.csb", "ChariotText", "text"},
    {"main2.csb", "chariotprice", "text"},
    {"main2.csb", "Assistant1LevelText_Copy", "text"},
    {"main2.csb", "CoinText", "text"},
    {"main2.csb", "PowerText_Copy", "text"},
    {"main2.csb", "CoinText_Copy", "text"},
    {"main2.csb", "FightingCapacity", "text"},
    {"main2.csb", "Description", "text"},
    {"main2.csb", "Text_16", "text"},
    {"main2.csb", "Text_17", "text"},
    {"main2.csb", "Text_18", "text"},
    {"main2.csb", "CoinSprite", "sprite"},
    {"main2.csb", "yuanbaoSprite", "sprite"},
    {"main2.csb", "new2", "sprite"},
    {"main2.csb", "new", "sprite"},
    {"main2.csb", "NoticeDot", "sprite"},
    {"main2.csb", "Node_1", "node"},
    {"main2.csb", "landian1", "image"},
    {"main2.csb", "landian2", "image"},
    {"main2.csb", "landian3", "image"},
    {"main2.csb", "landian4", "image"},
    {"main2.csb", "landian5", "image"},
    {"main2.csb", "landian6", "image"},
    {"main2.csb", "fujiang1", "image"},
    {"main2.csb", "assistant1Box", "image"},
    {"main2.csb", "Assistant1LevelText", "text"},
    {"main2.csb", "Assistant1LevelBox", "node"},
    {"main2.csb", "assist1kuang", "node"},
    {"main2.csb", "assist1bing", "image"},
    {"main2.csb", "suolian1", "image"},
    {"main2.csb", "fujiang2", "image"},
    {"main2.csb", "assistant2Box", "image"},
    {"main2.csb", "Assistant2LevelText", "text"},
    {"main2.csb", "Assistant2LevelBox", "node"},
    {"main2.csb", "assist2kuang", "node"},
    {"main2.csb", "assist2bing", "image"},
    {"main2.csb", "suolian2", "image"},
    {"main2.csb", "fujiang3", "image"},
    {"main2.csb", "assistant3Box", "image"},
    {"main2.csb", "Assistant3LevelText", "text"},
    {"main2.csb", "Assistant3LevelBox", "node"},
    {"main2.csb", "assist3kuang", "node"},
    {"main2.csb", "assist3bing", "image"},
    {"main2.csb", "suolian3", "image"},
    {"main2.csb", "fujiang4", "image"},
    {"main2.csb", "assistant4Box", "image"},
    {"main2.csb", "Assistant4LevelText", "text"},
    {"main2.csb", "Assistant4LevelBox", "node"},
    {"main2.csb", "assist4kuang", "node"},
    {"main2.csb", "assist4bing", "image"},
    {"main2.csb", "suolian4", "image"},
    {"main2.csb", "button_1_jia", "widget"},
    {"main2.csb", "button_1_on", "node"},
    {"main2.csb", "button_1_off", "node"},
    {"main2.csb", "button_2_jia", "widget"},
    {"main2.csb", "button_2_on", "node"},
    {"main2.csb", "button_2_off", "node"},
    {"main2.csb", "button_3_jia", "widget"},
    {"main2.csb", "button_3_on", "node"},
    {"main2.csb", "button_3_off", "node"},
    {"main2.csb", "button_4_jia", "widget"},
    {"main2.csb", "button_4_on", "node"},
    {"main2.csb", "button_4_off", "node"},
    {"main2.csb", "button_5_jia", "widget"},
    {"main2.csb", "button_5_on", "node"},
    {"main2.csb", "button_5_off", "node"},
    {"flashsale.csb", "icon", "image"},
    {"flashsale.csb", "time", "text"},
    {"loading1.csb", "Image_7", "node"},
    {"loading1.csb", "LoadingBar_1", "loading-bar"},
    {"choujiangdonghua.csb", "waiyuan", "node"},
    {"choujiangdonghua.csb", "neiyuan", "node"},
    {"choujiangdonghua.csb", "skipbutton", "button"},
    {"choujiangdonghua.csb", "skipbuttonjia", "button"},
    {"choujiangdonghua.csb", "generalname", "text"},
    {"cangku.csb", "gobackjia", "widget"},
    {"cangku.csb", "zhengli", "button"},
    {"cangku.csb", "ListView", "list-view"},
    {"cangku.csb", "Panel", "widget"},
    {"cangku.csb", "item", "widget"},
    {"cangku.csb", "icon", "image"},
    {"cangku.csb", "name", "text"},
    {"cangku.csb", "num", "text"},
    {"cangku3.csb", "waikuang", "image"},
    {"cangku3.csb", "icon", "image"},
    {"cangku3.csb", "goodsname", "text"},
    {"cangku3.csb", "number", "text"},
    {"cangku3.csb", "goodsdes", "text"},
    {"cangku3.csb", "desbutton", "button"},
    {"cangku3.csb", "beijing", "widget"},
    {"maichu2.csb", "fragmentNumber", "text"},
    {"maichu2.csb", "goldnumber", "text"},
    {"maichu2.csb", "addjia", "widget"},
    {"maichu2.csb", "abstractjia", "widget"},
    {"maichu2.csb", "quedingjia", "widget"},
    {"maichu2.csb", "quxiaojia", "widget"},
    {"maichu2.csb", "add", "node"},
    {"maichu2.csb", "abstract", "node"},
    {"maichu2.csb", "ButtonOk", "node"},
    {"maichu2.csb", "ButtonCancel", "node"},
    {"maichu2.csb", "beijing", "node"},
    {"jinbijiangli2.csb", "box_1", "node"},
    {"jinbijiangli2.csb", "box_2", "node"},
    {"jinbijiangli2.csb", "box_3", "node"},
    {"jinbijiangli2.csb", "box_4", "node"},
    {"jinbijiangli2.csb", "box_5", "node"},
    {"jinbijiangli2.csb", "box_6", "node"},
    {"jinbijiangli2.csb", "box_7", "node"},
    {"jinbijiangli2.csb", "box_8", "node"},
    {"jinbijiangli2.csb", "box_9", "node"},
    {"jinbijiangli2.csb", "pos1", "node"},
    {"jinbijiangli2.csb", "pos2", "node"},
    {"jinbijiangli2.csb", "pos3", "node"},
    {"jinbijiangli2.csb", "get1", "node"},
    {"jinbijiangli2.csb", "get2", "node"},
    {"jinbijiangli2.csb", "wan", "text"},
    {"jinbijiangli2.csb", "small2", "widget"},
    {"jinbijiangli2.csb", "mid2", "widget"},
    {"jinbijiangli2.csb", "large2", "widget"},
    {"jinbijiangli2.csb", "mid1", "widget"},
    {"jinbijiangli2.csb", "text", "text"},
    {"jinbijiangli2.csb", "btn_single", "button"},
    {"jinbijiangli2.csb", "btn_duo", "button"},
    {"jinbijiangli2.csb", "Button_2", "button"},
    {"chakanbaowu.csb", "ScrollView_1", "scroll-view"},
    {"chakanbaowu.csb", "Panel_1", "widget"},
    {"youxiang.csb", "Text_3", "text"},
    {"youxiang.csb", "gobackjia", "widget"},
    {"youxiang.csb", "gobackbutton", "node"},
    {"youxiang.csb", "quanbushanchujia", "widget"},
    {"youxiang.csb", "deleteallmailbutton", "node"},
    {"youxiang.csb", "ListView", "list-view"},
    {"youxiang.csb", "item", "widget"},
    {"youxiang.csb", "mailbody", "text"},
    {"youxiang.csb", "mailtime", "text"},
    {"youxiang.csb", "receivebutton", "button"},
    {"youxiang.csb", "deletebutton", "button"},
    {"youxiang.csb", "maildakai", "node"},
    {"youxiang.csb", "mailclose", "node"},
    {"youjianxiangqing.csb", "subject", "text"},
    {"youjianxiangqing.csb", "body", "text"},
    {"youjianxiangqing.csb", "time", "text"},
    {"youjianxiangqing.csb", "guanbijia", "widget"},
    {"youjianxiangqing.csb", "lingqujia", "widget"},
    {"youjianxiangqing.csb", "getbutton", "node"},
    {"youjianxiangqing.csb", "yilingqu", "widget"},
    {"youjianxiangqing.csb", "coin", "node"},
    {"youjianxiangqing.csb", "coinnumber", "text"},
    {"youjianxiangqing.csb", "attachement1", "widget"},
    {"youjianxiangqing.csb", "Image_5", "image"},
    {"youjianxiangqing.csb", "attachementname", "text"},
    {"youjianxiangqing.csb", "attachementnumber", "text"},
    {"huodong2.csb", "ScrollView_1", "scroll-view"},
    {"huodong2.csb", "Button_1", "widget"},
    {"huodong2.csb", "Button_on_0", "node"},
    {"huodong2.csb", "Button_2", "button"},
    {"huodong2.csb", "Button_10", "node"},
    {"huodongitem2.csb", "Panel_1", "widget"},
    {"huodongitem2.csb", "name", "text"},
    {"huodongitem2.csb", "Image_6", "node"},
    {"huodongitem2.csb", "Image_5", "image"},
    {"huodongitem2.csb", "Image_1", "image"},
    {"huodongitem2.csb", "Text_2", "text"},
    {"huodongitem2.csb", "detail", "text"},
    {"huodongitem2.csb", "Text_1", "text"},
    {"huodongitem2.csb", "progress", "text"},
    {"huodongitem2.csb", "progress_0", "node"},
    {"huodongitem2.csb", "progress_1", "node"},
    {"huodongitem2.csb", "Panel_2", "widget"},
    {"huodongitem2.csb", "Button_off", "node"},
    {"huodongitem2.csb", "Button_on", "button"},
    {"chuzheng.csb", "normal", "scroll-view"},
    {"chuzheng.csb", "hard", "scroll-view"},
    {"chuzheng.csb", "Panel_1", "widget"},
    {"chuzheng.csb", "Panel_10", "widget"},
    {"chuzheng.csb", "touch", "widget"},
    {"chuzheng.csb", "Button_1", "widget"},
    {"chuzheng.csb", "Button_5_Copy", "node"},
    {"chuzheng.csb", "Button_20_Copy", "node"},
    {"chuzheng.csb", "Text_5_Copy_Copy", "text"},
    {"chuzheng.csb", "Text_25_Copy_Copy", "text"},
    {"chuzheng.csb", "Sprite_22_Copy", "sprite"},
    {"chuzheng.csb", "Sprite_50_Copy", "sprite"},
    {"chuzheng.csb", "title", "node"},
    {"chuzheng.csb", "Button_normal", "widget"},
    {"chuzheng.csb", "Button_hard", "widget"},
    {"chuzheng.csb", "Label_normal", "node"},
    {"chuzheng.csb", "Label_hard", "node"},
    {"chuzheng.csb", "suo", "node"},
    {"chuzheng.csb", "bottom", "node"},
    {"chuzheng.csb", "Button_1_on", "widget"},
    {"chuzheng.csb", "Button_1_off", "node"},
    {"chuzheng.csb", "suo_1", "node"},
    {"chuzheng.csb", "Button_2_on", "widget"},
    {"chuzheng.csb", "Button_2_off", "node"},
    {"chuzheng.csb", "suo_2", "node"},
    {"chuzheng.csb", "Button_3_on", "widget"},
    {"chuzheng.csb", "Button_3_off", "node"},
    {"chuzheng.csb", "suo_3", "node"},
    {"chuzheng.csb", "Button_4_on", "widget"},
    {"chuzheng.csb", "Button_4_off", "node"},
    {"chuzheng.csb", "suo_4", "node"},
    {"chuzheng.csb", "Button_5_on", "widget"},
    {"chuzheng.csb", "Button_5_off", "node"},
    {"chuzheng.csb", "suo_5", "node"},
    {"chuzheng.csb", "backjia", "widget"},
    {"chuzheng.csb", "back", "node"},
    {"chuzheng.csb", "Button_5_Copy_0", "node"},
    {"diaoluo.csb", "panel", "widget"},
    {"diaoluo.csb", "prize", "widget"},
    {"diaoluo.csb", "icon", "image"},
    {"diaoluo.csb", "name", "text"},
    {"gotobattle.csb", "Image_6", "node"},
    {"gotobattle.csb", "Button_1", "button"},
    {"gotobattle.csb", "Button_2", "button"},
    {"gotobattle.csb", "gotobattle", "node"},
    {"gotobattle.csb", "cancel", "node"},
    {"zhenrong2.csb", "ListView", "list-view"},
    {"zhenrong2.csb", "panel", "widget"},
    {"zhenrong2.csb", "xuanzhongtu", "node"},
    {"zhenrong2.csb", "iconbox", "image"},
    {"zhenrong2.csb", "diejia", "node"},
    {"zhenrong2.csb", "nameText", "text"},
    {"zhenrong2.csb", "level", "text"},
    {"zhenrong2.csb", "star1", "image"},
    {"zhenrong2.csb", "star2", "image"},
    {"zhenrong2.csb", "star3", "image"},
    {"zhenrong2.csb", "star4", "image"},
    {"zhenrong2.csb", "star5", "image"},
    {"zhenrong2.csb", "powervalue", "text"},
    {"zhenrong2.csb", "skillname", "text"},
    {"zhenrong2.csb", "skilllv", "text"},
    {"zhenrong2.csb", "skillphoto", "image"},
    {"zhenrong2.csb", "waikuang1", "image"},
    {"zhenrong2.csb", "soldiertype", "node"},
    {"zhenrong2.csb", "waikuang2", "image"},
    {"zhenrong2.csb", "soldiername", "text"},
    {"zhenrong2.csb", "chuzheng", "node"},
    {"zhenrong2.csb", "mainGeneralBox", "widget"},
    {"zhenrong2.csb", "assistant1box", "widget"},
    {"zhenrong2.csb", "assistant2box", "widget"},
    {"zhenrong2.csb", "assistant3box", "widget"},
    {"zhenrong2.csb", "assistant4box", "widget"},
    {"zhenrong2.csb", "maingener", "sprite"},
    {"zhenrong2.csb", "assistant1", "sprite"},
    {"zhenrong2.csb", "assistant2", "sprite"},
    {"zhenrong2.csb", "assistant3", "sprite"},
    {"zhenrong2.csb", "assistant4", "sprite"},
    {"zhenrong2.csb", "maingeneralname", "text"},
    {"zhenrong2.csb", "assistant1name", "text"},
    {"zhenrong2.csb", "assistant2name", "text"},
    {"zhenrong2.csb", "assistant3name", "text"},
    {"zhenrong2.csb", "assistant4name", "text"},
    {"zhenrong2.csb", "maingenerallv", "text"},
    {"zhenrong2.csb", "assistant1lv", "text"},
    {"zhenrong2.csb", "assistant2lv", "text"},
    {"zhenrong2.csb", "assistant3lv", "text"},
    {"zhenrong2.csb", "assistant4lv", "text"},
    {"zhenrong2.csb", "mainbingkuang", "node"},
    {"zhenrong2.csb", "assist1bingkuang", "node"},
    {"zhenrong2.csb", "assist2bingkuang", "node"},
    {"zhenrong2.csb", "assist3bingkuang", "node"},
    {"zhenrong2.csb", "assist4bingkuang", "node"},
    {"zhenrong2.csb", "mainbing", "image"},
    {"zhenrong2.csb", "assist1bing", "image"},
    {"zhenrong2.csb", "assist2bing", "image"},
    {"zhenrong2.csb", "assist3bing", "image"},
    {"zhenrong2.csb", "assist4bing", "image"},
    {"zhenrong2.csb", "suolian1", "widget"},
    {"zhenrong2.csb", "suolian2", "widget"},
    {"zhenrong2.csb", "suolian3", "widget"},
    {"zhenrong2.csb", "suolian4", "widget"},
    {"zhenrong2.csb", "zhenrongCoin", "text"},
    {"zhenrong2.csb", "zhenrongyuanbao", "text"},
    {"zhenrong2.csb", "zhenrongtili", "text"},
    {"zhenrong2.csb", "addcoinjia", "widget"},
    {"zhenrong2.csb", "addtilijia", "widget"},
    {"zhenrong2.csb", "addyuanbaojia", "widget"},
    {"zhenrong2.csb", "addcoin", "node"},
    {"zhenrong2.csb", "addtili", "node"},
    {"zhenrong2.csb", "addyuanbao", "node"},
    {"zhenrong2.csb", "gobackButtonjia", "button"},
    {"zhenrong2.csb", "gobackButton", "node"},
    {"zhenrong2.csb", "Button_1", "widget"},
    {"zhenrong2.csb", "Image_23", "widget"},
    {"zhenrong2.csb", "xiahuatiao", "node"},
    {"zhenrong2.csb", "ListView_1", "node"},
    {"zhenrong2.csb", "ListView_1_0", "node"},
    {"zhenrong2.csb", "beijing", "node"},
    {"denglujiangli.csb", "Button_1", "button"},
    {"denglujiangli.csb", "Button_9", "node"},
    {"denglujiangli.csb", "ListView", "list-view"},
    {"denglujiangli.csb", "item", "widget"},
    {"denglujiangli.csb", "xiahuatiao", "node"},
    {"denglujiangli.csb", "title", "text"},
    {"denglujiangli.csb", "jinbinumber", "text"},
    {"denglujiangli.csb", "yuanbaonumber", "text"},
    {"denglujiangli.csb", "generalnum", "text"},
    {"denglujiangli.csb", "generalicon", "node"},
    {"denglujiangli.csb", "jiahao2", "node"},
    {"denglujiangli.csb", "generalimage", "node"},
    {"denglujiangli.csb", "keyilingqu", "button"},
    {"denglujiangli.csb", "yilingqu", "node"},
    {"denglujiangli.csb", "weilingqu", "node"},
    {"denglujiangli.csb", "Image_11", "node"},
    {"denglujiangli.csb", "Image_11_0", "node"},
    {"chongzhifuli2.csb", "Button_1", "widget"},
    {"chongzhifuli2.csb", "Button_2", "widget"},
    {"chongzhifuli2.csb", "yilingqu1", "node"},
    {"chongzhifuli2.csb", "yilingqu2", "node"},
    {"chongzhifuli2.csb", "beijing", "widget"},
    {"shouchongjiangli2.csb", "cancel", "button"},
    {"xinshoulibao.csb", "icon", "image"},
    {"xinshoulibao.csb", "name", "text"},
    {"xinshoulibao.csb", "coin", "text"},
    {"xinshoulibao.csb", "Button_1", "button"},
    {"xinshoulibao.csb", "Button_3", "node"},
    {"xinshoulibao.csb", "beijing", "widget"},
    {"duihuanma.csb", "Image_1", "widget"},
    {"duihuanma.csb", "okbutton", "button"},
    {"duihuanma.csb", "TextField", "text-field"},
};

// Tells whether a node is a T or a class derived from T, so a row may name a base class of the
// real type. Each instance is a plain function taking a Node pointer, which is why
// is<engine::Button> can be stored in the map as it stands.
template <class T>
bool is(Node* node) {
    // The cast needs the full definition of T, so the header of each class named in the map has to
    // stay included above. A null node gives false.
    return dynamic_cast<T*>(node) != nullptr;
}

// Maps the words used in the lookup table to type tests. Keeping words in the table and types here
// lets a row stay a line of plain strings, with no template or function pointer in it. A new kind
// needs an entry in this map before a row may use it.
const std::map<std::string, std::function<bool(Node*)>>& kinds() {
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid and the map is not rebuilt for each row. The "node" test ignores its argument and
    // returns true even for null, so callers must check that the node was found before they ask
    // for its kind.
    static const std::map<std::string, std::function<bool(Node*)>> kinds = {
        {"node", [](Node*) { return true; }},     {"sprite", is<engine::Sprite>},
        {"widget", is<engine::Widget>},           {"image", is<engine::ImageView>},
        {"button", is<engine::Button>},           {"text", is<engine::Text>},
        {"text-atlas", is<engine::TextAtlas>},    {"loading-bar", is<engine::LoadingBar>},
        {"slider", is<engine::Slider>},           {"check-box", is<engine::CheckBox>},
        {"text-field", is<engine::TextField>},    {"layout", is<engine::Layout>},
        {"scroll-view", is<engine::ScrollView>},  {"list-view", is<engine::ListView>},
        {"particle", is<engine::ParticleSystem>},
    };
    // Inside this function the name means the static map, not the function. It is handed out as
    // const, so callers have to use count and at; operator[] would not compile, and so cannot add
    // an empty test for a misspelt kind.
    return kinds;
}

// Adds the real resource folder to the headless engine. Tests built on it read files from disk, so
// their results depend on the packaged data as well as on the code.
class PackagedLayouts : public engine_test::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // TearDown destroys this singleton, so every test here begins with a new instance that
        // holds no root or search path from the test before.
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // BRIMEL_RES_DIR is a macro that has to expand to a string; the tests below also use it
        // directly to build paths of their own.
        files->setDefaultResourceRootPath(BRIMEL_RES_DIR);
        // Takes the search order from the core code rather than listing folders here, so a bare
        // name in the table resolves in the order that code sets up. Were the order copied into
        // the test, the two could drift apart, and a row could check a different file of the same
        // name.
        addSearchPaths();
    }
    // Undoes SetUp in reverse. The base goes first, so the engine is taken down while the layout
    // cache and the file singleton still exist; the cache goes next, and the singleton that files
    // are found through goes last.
    void TearDown() override {
        HeadlessTest::TearDown();
        // The cache is static and would outlive the test, so a later test could be served layouts
        // that were loaded under this fixture's resource root.
        LayoutLoader::purgeCache();
        engine::FileUtils::destroyInstance();
    }
};

TEST_F(PackagedLayouts, EveryLayoutLoadsWithoutAProblem) {
    // The root must exist: the iterator below throws when it cannot open the folder, and the test
    // then fails instead of reaching the skip at its end.
    const std::filesystem::path root(BRIMEL_RES_DIR);
    // Counts the layouts found, so that a run which checked nothing can be told from one in which
    // everything passed.
    int layouts = 0;
    // Goes through subfolders too. The order of entries is unspecified, and nothing below depends
    // on it, since each layout is judged by itself.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // Compares the extension exactly, case included, so images, tables and other resources are
        // passed over and a name ending in ".CSB" would be too.
        if (entry.path().extension() != ".csb") {
            continue;
        }
        ++layouts;
        // Keeps the folder in the name: a file at <root>/battletips/wudi.csb becomes
        // "battletips/wudi.csb". Two layouts with the same file name in different folders are
        // therefore loaded separately, whereas a bare name would reach the first of them twice.
        const std::string file = std::filesystem::relative(entry.path(), root).string();
        SCOPED_TRACE(file);
        ::testing::internal::CaptureStderr();
        // From the capture above until the text is fetched below, stderr is held back, so whatever
        // the loader reports about this file ends up in the comparison. GoogleTest allows one
        // stderr capture at a time, so no continue or return may be put between the two calls, or
        // the next round would start a second one.
        Node* node = LayoutLoader::createNode(file);
        // Not every layout is animated, so a timeline is asked for only where the file has one;
        // otherwise a still layout would be tested for something it never promised.
        if (engine::LayoutFile::get(file)->hasTimeline()) {
            // Covers building the timeline and attaching it to the tree it animates, still under
            // the capture. The node never joins the scene and no frame is stepped, so the
            // animation itself is not played.
            node->runAction(LayoutLoader::createTimeline(file));
        }
        // Comparing with an empty string makes any output a failure and prints the text itself,
        // next to the file name from the trace. EXPECT rather than ASSERT lets the loop go on, so
        // one run lists every layout with a problem.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
    // With no layouts in the folder the loop checks nothing and the test would pass. Reporting it
    // as skipped keeps that from looking like a result.
    if (layouts == 0) {
        GTEST_SKIP() << "no packaged layouts yet";
    }
}

TEST_F(PackagedLayouts, TheNodesTheCodeLooksUpAreThereWithTheirKind) {
    for (const LookedUp& expected : kLookedUp) {
        // Names the file and the node in each failure below; the line number alone would be the
        // same for every row.
        SCOPED_TRACE(std::string(expected.file) + " " + expected.node);
        // Guards the at() call further down, which would throw for a kind missing from the map. A
        // misspelt kind is thus reported as a mistake in the table and not as a fault in the
        // layout. Being an ASSERT, it ends the test, and the rows after it are not looked at in
        // that run.
        ASSERT_EQ(kinds().count(expected.kind), 1u) << "unknown kind " << expected.kind;
        // Builds a new tree for each row, even when neighbouring rows name the same file. Rows
        // share no nodes and can stand in any order, at the price of creating a large layout such
        // as main2.csb once for each of its names.
        Node* found = engine_test::findNode(LayoutLoader::createNode(expected.file), expected.node);
        // Has to come before the kind is tested. The "node" test accepts anything, null included,
        // so without this line a row such as tuichu.csb, okbutton, "node" would pass with the node
        // gone. It ends the test as well, so of several missing nodes only the first is reported.
        ASSERT_NE(found, nullptr);
        // For tuichu.csb, quedingjia, "button", the map yields is<engine::Button>, which must
        // accept the node found. A wrong kind does not stop the loop, so all of them show up in
        // one run, unless an ASSERT above ends it sooner.
        EXPECT_TRUE(kinds().at(expected.kind)(found)) << "not a " << expected.kind;
    }
}

// The soldier figures the soldier tables name ("csbname_b", "csbname_r"): the battle plays these
// animations by name and holds frame 85 as the infantry's waiting pose.
TEST_F(PackagedLayouts, EverySoldierFigureHasTheAnimationsTheBattlePlays) {
    // Counts the references to figures over both tables, to be compared with the expected total at
    // the end.
    int figures = 0;
    // Both tables are read by the same code, so their third to fifth columns must keep the same
    // layout: the file names are taken by position, not by heading.
    for (const char* table : {"sql/soldier.csv", "sql/ssoldier.csv"}) {
        // Opened straight from the resource folder, past the file singleton and its search paths,
        // so the table read is exactly the one at this path.
        std::ifstream csv(std::string(BRIMEL_RES_DIR) + "/" + table);
        // A table that cannot be opened stops the test here with its name. Otherwise the reads
        // below would yield no rows, and only the total at the end would hint at the cause.
        ASSERT_TRUE(csv) << table;
        std::string line;
        // Drops the heading line, whose cells are column names and not files.
        std::getline(csv, line);
        // A last row without a line break is still read. A blank line is not skipped: it gives no
        // cells and fails the size check below.
        while (std::getline(csv, line)) {
            std::vector<std::string> cells;
            std::stringstream row(line);
            // Splits at each comma and knows nothing of quotes, so a quoted cell with a comma
            // inside would push the later columns along by one. An empty cell in the middle is
            // kept, so "1,,x" gives three cells and the positions hold; an empty one at the very
            // end is dropped, so "1,x," gives two.
            for (std::string cell; std::getline(row, cell, ',');) {
                cells.push_back(cell);
            }
            // Indexes 3 and 4 are read next, so a row needs at least five cells. The row itself is
            // printed when it is too short, and the test ends there instead of reading past the
            // vector.
            ASSERT_GT(cells.size(), 4u) << line;
            // The fourth and fifth cells hold the figure's two layout files. The braces copy both
            // strings into a list that lives as long as the loop, so the references stay valid.
            for (const std::string& file : {cells[3], cells[4]}) {
                SCOPED_TRACE(file);
                // Counts each mention, not each distinct file: a figure named by two rows is
                // checked and counted twice.
                ++figures;
                // The timeline made on the next line is used at once, so a figure without one ends
                // the test before it gets there.
                ASSERT_TRUE(engine::LayoutFile::get(file)->hasTimeline());
                // Made only to be inspected. It is attached to no node, so this checks which
                // animations and how many frames the file declares, not how the figure looks when
                // they play.
                engine::Timeline* timeline = LayoutLoader::createTimeline(file);
                // These names are what the battle asks for, letter for letter. If it starts to
                // play another animation by name, add that name here, or a figure that lacks it
                // will go unnoticed.
                for (const char* animation : {"walk", "attack", "hurt", "die"}) {
                    // Goes on after a miss, so a figure that lacks both "hurt" and "die" is
                    // reported for each of them, with its file name from the trace.
                    EXPECT_TRUE(timeline->isAnimationInfoExists(animation)) << animation;
                }
                // The waiting pose is a fixed frame, so the timeline has to reach it: a duration
                // of 85 is just enough, while 84 would fail.
                EXPECT_GE(timeline->getDuration(), 85);
            }
        }
    }
    // Two figures a row makes 36 for 18 rows over both tables. The exact total catches a table
    // that was cut short or read as empty, in which case the checks above would pass simply by not
    // running. A soldier added to either table raises it by two, so this number has to change
    // along with the data.
    EXPECT_EQ(figures, 36);
}

}  // namespace
