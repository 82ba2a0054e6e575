// SPDX-License-Identifier: MIT
// The context rules of the common polyphones standing alone: for each, the reading that its neighbours select.
// A rule names the character's traditional form; its lists hold traditional words (simplified text is
// matched through each character's traditional form). The first rule met holds, so a narrower rule stands
// before a wider one of the same character.
#include "lexicon.h"
#include "use.h"

namespace lexicon {

namespace {

// The subjects of a clause and the persons that a word is for.
constexpr char Pronouns[] = "我 你 妳 您 他 她 它 牠 我們 你們 妳們 他們 她們 它們 咱們 咱 大家 自己 別人 人家 人們";
// Verbs and adjectives that a particle (得, 著) follows.
constexpr char Verbs[] =
    "跑 走 說 講 寫 做 作 吃 喝 看 聽 想 學 讀 念 唱 跳 笑 哭 叫 喊 罵 吵 鬧 來 去 玩 睡 坐 站 住 躺 跪 蹲 穿 戴 拿 帶 "
    "抱 扛 提 握 捧 放 掛 擺 開 關 打 飛 游 爬 追 趕 等 找 用 洗 煮 燒 畫 聊 記 忘 懂 弄 搞 變 活 過 考 賣 買 "
    "急 忙 累 氣 嚇 冷 熱 快 慢 高 低 好 壞 美 大 小 多 少 早 晚 遠 近 深 淺 乾淨 漂亮 清楚 高興 難過 緊張 辛苦 "
    "厲害 表現 打扮 準備 睡覺 唱歌 跳舞 工作 學習 做事 說話 寫字 長";
// Words after which a name is a place's: where one is, goes, comes from.
constexpr char Places[] =
    "在 到 去 往 從 於 于 住 來 回 至 赴 離 离 經 經過 飛 飛往 位於 位于 位在 前往 來自 住在 回到 來到 到達 抵達 "
    "離開 開往 遷往 搬到 生於 生于 出生於 出生于 遊覽 參觀 訪問";

// Any asks nothing of its side, so a rule with Any on one side is decided by the other alone: 很長
// needs only the 很 before it, whatever follows. With Any on both sides, as in the last rule of 切,
// a rule holds wherever its character stands, and a rule for the same character placed after it
// would never be met.
constexpr Neighbour Any{Neighbour::Any, ""};
// The list is one string whose entries are parted by spaces, so a space typed inside an entry
// makes two entries of it. A name in angle brackets stands for a class, and classes and plain
// words may share a list: in "<number> 幾 多少 每" either a number or one of the three words selects
// hang2 for 行. The table passes literals, which last as long as the program.
constexpr Neighbour Is(const char* words) { return Neighbour{Neighbour::Is, words}; }
// Takes the same kind of list as Is, but an entry may be just the character that stands against
// the polyphone, not the whole neighbouring word. The rule of 量 shows it: 量體溫 is served by the
// entry 體 and 量身高 by 身, though the words there are 體溫 and 身高. Choose it where the words that begin
// or end with a character are too many to list, and Is where a longer word with that character
// must not count.
constexpr Neighbour Touches(const char* words) { return Neighbour{Neighbour::Touches, words}; }

// Each row holds the character, its reading with the tone as a digit (5 for the neutral tone),
// what stands before, what stands after, and a note. Where both sides are asked, both must hold:
// 我得走 is dei3 through 我 and 走 together. Order decides overlaps. 睡 is in the verb list too, so 睡著
// is zhao2 only because that row precedes the zhe5 one; 去得了 at a sentence's end is liao3 because
// that row precedes le5; 這種花 is zhong3, since 這 is tried before 花. Put a new row above any wider
// row of its character.
constexpr ReadingRule Rules[] = {
    {"為", "wei4", Any, Is("<pronoun> 人民 國家 社會 大眾 民眾 孩子 子女 朋友 父母 家人 人類 顧客"),
     "for someone: 為你, 為人民"},
    {"為", "wei2", Touches("成 認 稱 視 作 改 化 選 評 譽 封 立 轉 變 淪 定 列"), Any,
     "to be, to become, after a verb of naming or turning: 選為, 改為"},
    {"為", "wei2", Any, Is("主 止 例 首 準 伍 期 難 數 上 重 佳 宜"), "to be, to take as: 為例, 為止, 為數"},
    {"行", "hang2", Is("<number> 幾 多少 每"), Any, "a row, a line, after a number: 三行, 每行"},
    {"行", "hang2", Any, Is("列 業 情 家 號 距 長"), "a row, a trade, before its nouns: 行列, 行業"},
    {"長", "chang2", Is("很 太 好 真 多 那麼 這麼 非常 比較 更 最 特別 相當 越來越 挺 蠻 較 夠 不 這樣 那樣 一樣"), Any,
     "long, after a word of degree: 很長, 太長"},
    {"長", "chang2", Any, Is("<end>"), "long, ending a sentence: 路很長。"},
    {"長", "zhang3", Any, Is("大 高 出 滿 成 胖 壯 得 著 了 肉 草 芽"), "to grow: 長大, 長高, 長得"},
    {"還", "huan2", Any, Is("<pronoun> 錢 債 款 書 清 給 回"), "to give back, before whom or what: 還我錢, 還債"},
    {"重", "chong2", Is("<number>"), Any, "a layer, after a number: 九重天"},
    {"重", "chong2", Any,
     Is("新 複 覆 逢 建 返 申 播 組 整 修 演 寫 做 來 考 讀 選 開 啟 生 現 疊 溫 訂 裝 印 審 聚 排 算 設 回 試 畫 拍 製"),
     "again, before a verb: 重新, 重寫, 重來"},
    {"得", "de5", Is("<verb>"), Any, "the particle after a verb or an adjective: 跑得快"},
    {"得", "dei3", Is("<edge> <pronoun> 就 還 也 都 總 可 真 才 又 只 先 便 今天 明天 現在 馬上 一定 必須 誰"),
     Is("<verb> 小心 注意 準備 承認 付 花 趕快 回家 上班 工作 努力 考慮 再 先 好好 趕緊 馬上 自己"),
     "must, before a verb at a clause's start or after its subject: 得去, 我得走"},
    {"得", "de2", Any, Is("了 到 獎 分 票 病 冠軍 第一 罪 好處"), "to obtain, before what is obtained: 得獎"},
    {"調", "tiao2", Any, Is("整 節 和 解 皮 劑 配 控 好 高 低 大 小 快 慢 亮 暗 成 味 戲 教 理 養 適 勻"),
     "to adjust, to mix: 調高, 調成, 調味"},
    {"場", "chang2", Is("<number> 這 那 幾"),
     Is("雨 大雨 病 大病 夢 惡夢 噩夢 戰爭 戰鬥 災難 火 大火 風波 誤會 悲劇 革命 雪 大雪 官司 浩劫 騙局 危機 虛驚 地震 洪水"),
     "an event's spell (rain, illness, war) after a number: 一場雨"},
    {"倒", "dao3", Touches("摔 跌 打 推 撞 滑 絆 病 累 嚇 暈 昏 壓 颳 吹 踢 砍 擊 扳 撲 癱 醉 放"), Any,
     "to fall, after what makes it fall: 推倒, 累倒"},
    {"倒", "dao3", Any, Is("下 地 在 閉 塌 台 楣 霉 戈"), "to fall, to collapse: 倒在地上, 倒閉"},
    {"種", "zhong3", Is("<number> 這 那 哪 每 各 某 幾 多 同 此 該 本 整 那麼 這麼 某些 任何"), Any,
     "a kind, after a number or a demonstrative: 這種, 幾種"},
    {"種", "zhong4", Any, Touches("花 樹 菜 田 地 草 稻 麥 瓜 豆 竹 果 茶 苗 玉米 蔬菜 牙 痘"),
     "to plant, before what is planted: 種花, 種樹"},
    {"數", "shu3", Any, Is("到 錢 一 著 了 得 清 完 數"), "to count: 數錢, 數到十"},
    {"覺", "jiao4", Touches("一 個 睡 午 懶 好 著"), Any, "a nap, a sleep: 睡一覺, 睡個好覺, 睡不著覺"},
    {"量", "liang2", Any, Touches("一下 體 身 血 尺 溫 腰 胸 脈"), "to measure, before what is measured: 量體溫, 量身高"},
    {"量", "liang2", Any, Is("一 一量 了 好 著 完 出"), "to measure, before the verb's own words: 量一量, 量好"},
    {"背", "bei1", Any, Is("著 起 起來 走 負 黑鍋 孩子 小孩 行李 包袱 書包 背包 重擔 責任 罪名"),
     "to carry on the back, to bear: 背起, 背孩子"},
    {"子", "zi3", Is("<edge>"), Any, "a son, a child, the Master, at a sentence's start: 子曰"},
    {"子", "zi3", Any, Is("曰 女 孫 民 弟"), "a son, the Master, before what goes with it: 子曰"},
    {"了", "liao3", Is("得 不"), Any, "can be done, after 得 or 不: 去得了"},
    {"了", "le5", Any, Is("<end>"), "the particle ending a sentence: 走了。"},
    {"著", "zhu4", Is("所 編 合 原 新 遺 專 巨 名 論 譯 撰 主編"), Any, "written by, a work: 所著, 原著"},
    {"著", "zhu4", Any, Is("作 名 稱 述 者"), "to write, outstanding: 著作, 著名"},
    {"著", "zhao2", Touches("睡 找 猜 嚇 凍 累 見 夠"), Any, "reaching its aim, after a verb: 睡著, 找著"},
    {"著", "zhao2", Any, Is("火 涼 急 迷 魔"), "to catch, to be affected: 著火, 著急"},
    {"著", "zhuo2", Any, Is("手 想 重 陸 裝 色 眼 落 實 墨 力"), "to apply, to touch: 著手, 著想, 著陸"},
    {"著", "zhe5", Is("<verb>"), Any, "the particle of a lasting action after a verb: 走著, 拿著"},
    {"中", "zhong4", Is("<pronoun>"), Is("了"), "hit or won, after who: 他中了 (槍, 獎)"},
    {"中", "zhong4", Any, Is("獎 彩 毒 暑 風 槍 彈 計 選 標 邪 頭獎 大獎 樂透"), "to hit, to win, to be struck by: 中獎"},
    {"中", "zhong4", Is("命 打 擊 射 猜 考 看 選 砸"), Any, "hitting the mark, after a verb: 打中, 猜中"},
    {"處", "chu3", Any, Is("理 於 罰 置 分 事 世 境 在 死 決 身 以"), "to be in, to deal with: 處在, 處理"},
    {"當", "dang4", Any, Is("作 成 做 真 鋪 天 晚 日 夜"), "to take as, that very (day): 當作, 當天"},
    {"當", "dang4", Is("恰 適 妥 穩 失 典"), Any, "suitable, to pawn: 適當, 典當"},
    {"少", "shao4", Any, Is("年 女 爺 婦 將 校 尉 東 主 奶奶 男"), "young: 少年, 少女"},
    {"少", "shao4", Is("老 闊 惡"), Any, "the young: 老少"},
    {"應", "ying4", Any, Is("邀 聘 徵 試 考 戰 變 對 付 答 用 驗 酬 和 聲 急 運"), "to answer, to comply: 應邀, 應付"},
    {"應", "ying4", Is("回 反 呼 照 對 相 報 感 適 供 順 響"), Any, "to respond, after its verb: 回應, 適應"},
    {"空", "kong4", Is("有 沒 沒有 抽 得 偷 騰"), Any, "free time, after having or making it: 有空, 抽空"},
    {"空", "kong4", Any, Is("白 位 地 缺 閒 隙 兒 格 檔 子 出"), "a space, vacant: 空白, 空位"},
    {"相", "xiang4", Any, Is("片 機 貌 聲 簿 冊 館 士 國 位"), "a picture, an appearance: 相片, 相機"},
    {"相", "xiang4", Is("照 真 首 宰 長 面 手 丞 亮 吃 睡 變 外 洋"), Any, "a look, a minister: 照相, 首相"},
    {"將", "jiang4", Is("名 猛 敗 武 良 虎 女 守"), Any, "a general: 名將, 猛將"},
    {"將", "jiang4", Any, Is("領 士 帥 官 校 佐"), "a general: 將領, 將士"},
    {"結", "jie1", Any, Is("果子 果實 實 巴 籽 瓜 種子 穗"), "to bear (fruit): 結果子"},
    {"差", "chai1", Is("出 郵 兼 欽 當 聽 官 美 苦 交"), Any, "an errand, a post: 出差, 郵差"},
    {"差", "chai1", Any, Is("事 使 遣 役 人 旅 館"), "to send, an errand: 差遣, 差事"},
    {"差", "cha1", Any, Is("別 異 距 額 價 錯 值 分"), "a difference: 差別, 差距"},
    {"參", "shen1", Is("人 海 紅 高麗 西洋 野 黨 丹 苦 沙 山 花旗"), Any, "ginseng and the like: 人參, 海參"},
    {"參", "shen1", Any, Is("茶 湯 雞 鬚 片"), "ginseng: 參茶, 參湯"},
    {"參", "cen1", Any, Is("差"), "uneven: 參差"},
    {"便", "pian2", Any, Is("宜"), "cheap: 便宜"},
    {"會", "kuai4", Any, Is("計 計師"), "accounts: 會計"},
    {"會", "kuai4", Is("財"), Any, "accounts: 財會"},
    {"說", "shui4", Is("遊"), Any, "to persuade: 遊說"},
    {"說", "shui4", Any, Is("客"), "to persuade: 說客"},
    {"樂", "yue4", Any, Is("器 曲 團 隊 章 譜 手 師 壇 理 聲 音 府 律 評 界 迷"), "music: 樂器, 樂團"},
    {"樂", "yue4",
     Is("音 聲 器 民 國 雅 禮 配 奏 古典 流行 搖滾 爵士 管弦 輕 電子 交響 現代 民族 宗教 西洋 絲竹 軍 舞"), Any,
     "music, after its kind: 古典樂, 配樂"},
    {"和", "huo2", Any, Is("麵 泥 稀泥"), "to mix with water: 和麵"},
    {"和", "he4", Is("附 唱 應 酬 奉"), Any, "to join in, to chime in: 附和, 唱和"},
    {"地", "di4",
     Is("在 到 落 倒 掉 滿 遍 一 入 於 此 該 本 兩 各 當 外 某 全 天 耕 種 墓 產 目的 所在 殖民 發源 根據"), Any,
     "the ground, a place, after where or what: 倒在地, 一地"},
    {"地", "di4", Any, Is("<end> 上 面 區 方 點 圖 球 址 帶 域 形 鐵 板 毯 震"),
     "the ground, ending a sentence or before its nouns: 地上"},
    {"傳", "zhuan4", Any, Touches("》 〉"), "a biography, ending a title: 《某某傳》"},
    {"傳", "zhuan4", Is("自 列 外 正 小 評 別 前 後 經 水滸"), Any, "a biography, a commentary: 自傳, 列傳"},
    {"傳", "zhuan4", Any, Is("記 略"), "a biography: 傳記"},
    {"教", "jiao1", Any, Is("<pronoun> 書 中文 英文 數學 國文 歷史 音樂 學生 孩子 小孩 小朋友"),
     "to teach, before whom or what: 教我, 教書"},
    {"教", "jiao1", Is("<pronoun> 老師 爸爸 媽媽 父母 師父 師傅 誰 會 要 想 來 去 在 能 可以"), Any,
     "to teach, after who teaches or a verb of will: 他教, 會教"},
    {"好", "hao4", Is("愛 嗜 喜 癖 偏"), Any, "to be fond of: 愛好, 嗜好"},
    {"好", "hao4", Any, Is("學 問 客 奇 色 動 勝 強 鬥 賭 戰 辯"), "to be fond of, before what: 好學, 好客"},
    {"看", "kan1", Any, Is("守 管 護 門 家 店 孩子 小孩 牛 羊 押 顧"), "to look after: 看門, 看孩子"},
    {"分", "fen4", Any, Is("內 外 量 兒 際"), "a share, a part: 分內, 分量"},
    {"分", "fen4", Is("成 水 養 身 充 過 本 名 緣 天 輩 福 情 安"), Any, "a part, a share: 成分, 過分"},
    {"要", "yao1", Any, Is("求 挾 脅 約"), "to demand: 要求, 要挾"},
    {"乾", "qian2", Any, Is("坤 卦 元"), "heaven, the trigram: 乾坤"},
    {"只", "zhi1", Is("<number> 這 那 幾 每 哪"), Any, "a classifier, after a number (simplified 只 for 隻): 三只"},
    {"朝", "zhao1", Any, Is("氣 陽 夕 暮 露 霞"), "the morning: 朝氣, 朝陽"},
    {"朝", "zhao1", Is("今 一 明"), Any, "a morning, a day: 今朝, 一朝"},
    {"興", "xing1", Any, Is("建 起 盛 旺 奮 衰 亡 辦 修 隆 起來"), "to rise, to build: 興建, 興起"},
    {"難", "nan4", Is("災 遇 受 逃 避 患 苦 落 發 殉 蒙 責 排 國"), Any, "a disaster: 遇難, 逃難"},
    {"降", "xiang2", Any, Is("服 伏"), "to subdue: 降服"},
    {"降", "xiang2", Is("投 招 勸 乞 歸"), Any, "to surrender: 投降"},
    {"切", "qie4", Is("適 不適 貼 確 親 迫 懇 急 真 密"), Any, "close to, eager, after its word: 適切, 迫切"},
    {"切", "qie1", Any, Any, "standing alone, to cut; its other readings live in words of their own (一切, 切記)"},
    {"轉", "zhuan4", Any, Is("圈 盤 速 椅 輪 悠"), "to turn round: 轉圈"},
    {"沒", "mo4", Any, Is("收 落 頂 入 世 齒"), "to sink, to confiscate: 沒收, 沒落"},
    {"沒", "mo4", Is("淹 埋 出 隱 湮 覆"), Any, "to sink, to vanish: 淹沒, 出沒"},
    {"都", "du1", Is("首 古 故 陪 帝 京"), Any, "a capital: 首都, 古都"},
    {"都", "du1", Any, Is("市 城 督"), "a city, a capital: 都市"},
    {"給", "ji3", Any, Is("予 養 付"), "to supply: 給予"},
    {"給", "ji3", Is("供 補 自 配"), Any, "to supply: 供給, 補給"},
    {"累", "lei3", Any, Is("積 計 進 犯 世"), "to pile up: 累積, 累計"},
    {"累", "lei3", Is("積 連 拖 牽"), Any, "to pile up, to involve: 積累, 連累"},
    {"強", "qiang3", Any, Is("迫 求 逼 辯 顏"), "to force: 強迫, 強求"},
    {"強", "qiang3", Is("勉"), Any, "to force: 勉強"},
    {"似", "shi4", Any, Is("的"), "as if: 似的"},
    {"率", "shuai4", Any, Is("領 先 直 真 性 隊 兵 眾"), "to lead, frank: 率領, 率先"},
    {"率", "shuai4", Is("草 輕 坦 直 表 統 督"), Any, "rash, frank, to lead: 草率, 坦率"},
    {"假", "jia4", Is("了 個 天 放 請 休 暑 寒 病 事 婚 產 年 長 度 春 週 星期"), Any,
     "leave, a holiday: 請假, 放了假"},
    {"間", "jian4", Any, Is("隔 斷 諜 接 或 歇"), "a gap, to separate: 間隔, 間接"},
    {"更", "geng1", Any, Is("新 改 換 正 衣 替 迭 生 動"), "to change: 更新, 更改"},
    {"更", "geng1", Is("<number> 打"), Any, "a watch of the night: 三更, 打更"},
    {"露", "lou4", Any, Is("面 臉 出 頭 餡 馬腳 一手"), "to show: 露面, 露出"},
    {"角", "jue2", Any, Is("色 逐 鬥"), "a role, to contend: 角色, 角逐"},
    {"供", "gong4", Any, Is("品 奉 桌 詞 認 述 狀 出"), "an offering, a confession: 供品, 供認"},
    {"載", "zai3", Is("記 登 刊 轉 連 千 半"), Any, "to record, a year: 記載, 連載, 千載"},
    {"惡", "wu4", Is("可 厭 憎 好 嫌 交"), Any, "to loathe: 可惡, 厭惡"},
    {"盛", "cheng2", Any, Is("飯 湯 水 滿 器 菜"), "to fill (a bowl): 盛飯"},
    {"鮮", "xian3", Any, Is("為 少 見 有"), "rare: 鮮為人知, 鮮少"},
    {"散", "san3", Any, Is("文 漫 裝 光 兵 架 居 記 曲"), "loose, scattered: 散文, 散漫"},
    {"盡", "jin3", Any, Is("量 管 快 早 可能 先 速"), "as much as possible: 盡量, 盡快"},
    {"禁", "jin1", Any, Is("受 得起 不起 不住"), "to bear: 禁受, 禁不住"},
    {"模", "mu2", Any, Is("樣 具 子"), "a mould, a look: 模樣, 模具"},
    {"答", "da1", Any, Is("應 理 腔 訕"), "to answer (spoken): 答應"},
    {"縫", "feng2", Any, Is("補 好 上 衣服 扣子 起來 合 製 紉"), "to sew: 縫補, 縫合"},
    {"漂", "piao1", Any, Is("流 浮 泊 移 蕩"), "to float, to drift: 漂流"},
    {"漂", "piao3", Any, Is("白 洗"), "to bleach, to rinse: 漂白"},
    {"塞", "sai4", Any, Is("外 北"), "a frontier: 塞外"},
    {"塞", "se4", Is("堵 閉 阻 梗 搪 茅"), Any, "blocked: 堵塞, 閉塞"},
    {"殼", "qiao4", Is("地 甲 金蟬脫"), Any, "a crust, a shell: 地殼"},
    {"夾", "jia2", Any, Is("克 襖 衣"), "lined (clothes): 夾克, 夾襖"},
    {"薄", "bo2", Any, Is("弱 情 命 利"), "slight, mean: 薄弱, 薄情"},
    {"薄", "bo2", Is("淺 刻 單 稀 微 輕"), Any, "slight, mean: 淺薄, 刻薄"},
    {"曲", "qu3", Any, Is("子 調 目 譜 藝"), "a song, a tune: 曲子, 曲調"},
    {"曲", "qu3", Is("歌 樂 作 戲 插 序 名 舞 組 小 主題"), Any, "a song, a tune: 歌曲, 作曲"},
};

}  // namespace

// Hands out a view of the table itself, in the order written, which a caller must keep when it
// looks for the first rule that holds: sorting or regrouping the rows of one character would
// change readings. The table is constexpr, so it is complete before any code runs, even the
// initialisers of other files' globals, and the span stays valid until the program ends.
std::span<const ReadingRule> ReadingRules() { return Rules; }

// Compares the bare name exactly: "pronoun" finds its list, while "<pronoun>" with its brackets or
// "Pronoun" finds none. The view returned lies over a constant array, so it may be kept without
// copying, and its length stops before the array's closing null. A class that a rule names for the
// first time needs a line here as well, unless it is to be judged from the text as number, edge
// and end are; the table would compile without it.
std::string_view WordsOfClass(std::string_view name) {
  // 誰 is not in this list; the rules of 得 and 教 that want it name it beside <pronoun>. Adding it
  // here would also change 為, 還 and 中, whose rules name the same class, so a word that suits one
  // rule alone belongs in that rule's own list.
  if (name == "pronoun") return Pronouns;
  // The list mixes verbs with adjectives such as 快 and 漂亮, and both 得 and 著 draw on it. Since the
  // de5 rule of 得 is tried before the dei3 one, a word added here takes 得 away from dei3 whenever
  // it stands before it: with 還 in the list, 還得走 would turn from dei3 to de5.
  if (name == "verb") return Verbs;
  // Some words stand in this list in two forms, 於 and 于, 離 and 离, 位於 and 位于, so a plain search of
  // it finds either. A change to one form should be made to the other too.
  if (name == "place") return Places;
  // The names number, edge and end, which the rules above use, come through to here together with
  // any misspelt name, so a caller has to deal with those three before it takes the answer to mean
  // that no such class exists.
  return "";
}

}  // namespace lexicon
