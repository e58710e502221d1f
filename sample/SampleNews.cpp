/*
 * Composes fictional news items from fixed story tables and the model's shares, and stores them as
 * information tree entries with an index and a content file per key. Write goes through the kinds
 * and then the exchanges, numbering their files in one sequence; for each it sets the tree entry,
 * gathers the items and hands them to WriteItems. The choices come from random streams forked from
 * the model's seed, so the same model yields the same items. TreeSection gives the same tree
 * entries as text, without writing anything.
 */
#include "sample/SampleNews.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "comm/FixedText.h"
#include "disk/info/InfoFolders.h"
#include "disk/info/InfoIndexApi.h"
#include "disk/info/InfoIndexRecord.h"
#include "disk/install/ReceivedFiles.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "sample/SampleModel.h"
#include "sample/SampleRandom.h"
#include "sample/SampleVocabulary.h"

namespace {

constexpr char kNewsTreeFile[] = "InfoTree.ini";
constexpr char kNewsKeyFormat[] = "%s特色资讯路径";
// The kind is added to this, so the four kinds use 500 to 503, clear of the bulletins' salt of
// 600.
constexpr std::uint64_t kNewsSalt = 500;
// The information id of a kind's items with attachments: this plus the
// kind's files number.
constexpr LONG kNewsFirstId = 100;
constexpr char kFictional[] = "说明: 本资讯属样本行情, 公司、机构与数据均为虚构。\r\n";

// What a company's item says, by kind: the title after the company's name
// and the sentence of its text.
struct Story {
    const char* title;
    const char* text;
};

constexpr Story kNewsStories[] = {
    {"签订重大经营合同", "公司与客户签订年度供货合同, 合同金额约占上年营业收入的一成。"},
    {"新产品获准上市销售", "公司自主研发的新产品获得主管部门批准, 将于下季度开始销售。"},
    {"拟投资建设新生产基地", "公司拟以自有资金投资建设新生产基地, 建设期约两年。"},
    {"获得政府补助", "公司近日收到与日常经营相关的政府补助, 将计入当期损益。"},
};
constexpr Story kNoticeStories[] = {
    {"关于召开股东大会的通知", "公司董事会决定召开股东大会, 审议年度报告及利润分配预案等议案。"},
    {"董事会决议公告", "公司董事会会议审议通过了关于聘任高级管理人员的议案。"},
    {"关于股东减持股份的提示性公告", "公司持股百分之五以上股东拟通过集中竞价方式减持部分股份。"},
    {"业绩预告", "公司预计本报告期归属于上市公司股东的净利润同比有所增长。"},
};
constexpr Story kReportStories[] = {
    {"行业地位稳固, 维持“买入”评级", "我们认为公司在细分领域的优势地位稳固, 订单饱满, 维持“买入”评级。"},
    {"业绩符合预期, 给予“增持”评级", "公司业绩符合我们的预期, 毛利率稳中有升, 给予“增持”评级。"},
    {"新产能释放在即, 上调盈利预测", "随着新产能逐步释放, 我们上调公司未来两年的盈利预测。"},
};
constexpr Story kBulletinStories[] = {
    {"股票交易异常波动公告", "该股票连续三个交易日收盘价格涨跌幅偏离值累计达到规定标准, 属于股票交易异常波动情形。"},
    {"调入融资融券标的名单", "本所将该股票调入融资融券标的证券名单, 自下一交易日起生效。"},
    {"监管工作函", "本所就公司信息披露有关事项向公司发出监管工作函, 请公司及时回复并披露。"},
    {"股东大会期间停牌提示", "公司召开股东大会当日, 该股票上午停牌一小时, 十点三十分起复牌。"},
};
// Indexed like kExchangeMarkets and Exchanges(); the three must keep the same order. The assertion
// checks only the length against the markets.
constexpr const char* kExchangeNames[] = {"上海证券交易所", "深圳证券交易所"};
static_assert(std::size(kExchangeNames) == std::size(SampleNews::kExchangeMarkets));
constexpr std::uint64_t kBulletinSalt = 600;
constexpr const char* kSessions[] = {"早盘综述", "午盘评论", "收盘点评"};
// Paired by index with kSessions as HHMMSS: 93500 is 9:35:00. An item's number within its day
// selects both.
constexpr int kSessionTimes[] = {93500, 113500, 150500};
static_assert(std::size(kSessions) == SampleNews::kItemsPerDay && std::size(kSessionTimes) == SampleNews::kItemsPerDay);

// Takes one draw. The table's length is its range, so adding or removing a story changes which
// ones a given seed picks.
template <std::size_t N>
const Story& PickOf(const Story (&stories)[N], SampleRandom& random) {
    return stories[random.Below(static_cast<int>(N))];
}

std::string MonthDayText(int date) {
    char text[32];
    // For 20240315, dividing by 100 gives 202403, whose last two digits are month 3; the day is
    // 15.
    std::snprintf(text, sizeof text, "%d月%d日", date / 100 % 100, date % 100);
    return text;
}

std::string PercentText(double value) {
    char text[32];
    // The sign is dropped because the caller's wording already says up or down: -0.0123 becomes
    // 1.23%.
    std::snprintf(text, sizeof text, "%.2f%%", std::abs(value) * 100);
    return text;
}

// A research report's attachment: its summary, filed under the stamp.
void AttachSummary(SampleNews::Item& item, const std::string& company, int stamp) {
    item.attachmentName = "研究报告摘要.txt";
    // Copies the title and text as they are now, so both must be complete before the call.
    item.attachment = "【" + item.title + "】摘要\r\n" + company + "\r\n" + item.text;
    item.stamp = static_cast<DWORD>(stamp);
}

// The text of an item with an attachment: HTML that links to the
// attachment, then the attachment's descriptor (its name in 80 bytes).
std::string AttachedBody(const SampleNews::Item& item) {
    std::string lines = item.text;
    // The search goes on from the place just replaced; the inserted tag holds no line break, so
    // the loop ends.
    for (std::size_t at = lines.find("\r\n"); at != std::string::npos; at = lines.find("\r\n", at)) {
        lines.replace(at, 2, "<BR>");
    }
    // The descriptor starts as zero bytes and the name is laid over its beginning, which leaves a
    // shorter name padded to the field's full size.
    std::string descriptor(InfoIndexRecord::kFileNameSize, '\0');
    descriptor.replace(0, std::min(item.attachmentName.size(), descriptor.size()), item.attachmentName);
    return "<P>【" + item.title + "】</P><P>" + lines + "</P><P>附件: <a href=\"KXINFOATTATCH&0\">" + item.attachmentName +
           "</a></P>\r\n" + descriptor + "\r\n";
}

// The record of an item with an attachment: marked so, with the kind's
// information id, open to everyone, with its author, source and the
// attachment's stamp.
void MarkAttached(InfoIndexRecord& record, const SampleNews::Item& item, LONG id) {
    record.bytes[0] = InfoIndexRecord::kWithAttachments;
    record.bytes[InfoIndexRecord::kAttachFlagOffset] = 0;
    record.Put(InfoIndexRecord::kIdOffset, id);
    record.Put(InfoIndexRecord::kDepartmentOffset, LONG{-1});
    // WriteItems names the attachment's file after this same number, which ties the record to the
    // file.
    record.Put(InfoIndexRecord::kAttachStampsOffset, item.stamp);
    char* const text = reinterpret_cast<char*>(record.bytes);
    CopyFixedText(text + InfoIndexRecord::kAuthorOffset, InfoIndexRecord::kAuthorSize, "研究员");
    CopyFixedText(text + InfoIndexRecord::kSourceOffset, InfoIndexRecord::kSourceSize, "样本研究所");
}

}  // namespace

const std::vector<std::string>& SampleNews::Kinds() {
    // The position is both the Kind value and the number of the kind's files, so the order must
    // match the enum.
    static const std::vector<std::string> kinds = {"公司新闻", "公司公告", "市场评论", "研究报告"};
    return kinds;
}

const std::vector<std::string>& SampleNews::Exchanges() {
    // Their files are numbered after the kinds': with four kinds these two get 4 and 5.
    static const std::vector<std::string> exchanges = {"上证信息", "深证信息"};
    return exchanges;
}

std::vector<SampleNews::Item> SampleNews::ItemsOf(int kind, int day) const {
    const SampleUniverse& universe = model_.Universe();
    std::vector<int> shares;
    for (std::size_t i = 0; i < universe.Securities().size(); ++i) {
        if (universe.Securities()[i].kind == SampleSecurity::Kind::kShare) shares.push_back(static_cast<int>(i));
    }
    // Each kind and day has a stream of its own, so a day's items do not depend on which other
    // days are asked for or in what order.
    SampleRandom random = SampleRandom(model_.Seed()).Fork(kNewsSalt + static_cast<std::uint64_t>(kind), static_cast<std::uint64_t>(day));
    const int date = model_.Dates()[day];
    std::vector<Item> items;
    for (int n = 0; n < kItemsPerDay && !shares.empty(); ++n) {
        // Drawn with replacement, so a share can appear more than once in a day. The share is
        // drawn before the story; swapping the draws would change the items of every seed.
        const SampleSecurity& share = universe.Securities()[shares[random.Below(static_cast<int>(shares.size()))]];
        const std::string company = share.name + "(" + std::string(share.code.CodeView()) + ")";
        const std::string industry = SampleVocabulary::Industries()[share.industry].block.text;
        Item item;
        item.date = date;
        item.time = kSessionTimes[n];
        item.code = std::string(share.code.CodeView());
        if (kind == kCommentary) {
            // A day past the factors counts as no move, which the wording below reports as a rise
            // of 0.00%.
            const double move = day < model_.Factors().Days() ? model_.Factors().Market(day) : 0;
            item.title = MonthDayText(date) + kSessions[n] + ": 大盘" + (move >= 0 ? "上涨" : "下跌") + PercentText(move);
            item.text = MonthDayText(date) + "两市" + (move >= 0 ? "震荡走高" : "震荡走低") + ", 大盘" +
                        (move >= 0 ? "上涨" : "下跌") + PercentText(move) + "。" + industry + "板块表现活跃, " + share.name +
                        "成交明显放大。\r\n";
        } else {
            const Story& story = kind == kCompanyNews ? PickOf(kNewsStories, random)
                               : kind == kNotices     ? PickOf(kNoticeStories, random)
                                                      : PickOf(kReportStories, random);
            item.title = share.name + story.title;
            item.text = company + (kind == kResearchReports ? " " + industry + "行业研究报告\r\n" : "\r\n") + story.text + "\r\n";
        }
        // Added before the summary is made, so the attachment carries the notice too.
        item.text += kFictional;
        // The stamp puts the item's number behind the date: item 2 of 20240315 gets 202403152.
        // With three items a day the last digit is enough to keep stamps distinct, and the value
        // fits an int.
        if (kind == kResearchReports) AttachSummary(item, company, date * 10 + n);
        items.push_back(item);
    }
    return items;
}

// Joins the items' bodies into one content file and records where each lies in it. Without a
// folder it fails before writing anything; after that, a failed file does not stop the others, and
// the result is true only if all were written.
bool SampleNews::WriteItems(const char* section, const std::string& key, int files, const std::vector<Item>& items) const {
    CString folder;
    if (!GetInfoFolder(nullptr, {kNewsKeyFormat, section, key.c_str(), kNewsTreeFile}, folder)) return false;
    const std::string content = "content" + std::to_string(files) + ".txt";
    std::string text;
    std::vector<InfoIndexRecord> records;
    bool attachments = true;
    for (const Item& item : items) {
        std::string body = "【" + item.title + "】\r\n" + item.text;
        InfoIndexRecord record;
        record.SetTitle(item.title);
        record.SetFileName(content);
        record.SetDateTime(item.date, item.time);
        if (!item.attachmentName.empty()) {
            // Replaces the plain body, since an item with an attachment is shown as HTML. Research
            // reports are kind 3, so their records get the id 103.
            body = AttachedBody(item);
            MarkAttached(record, item, kNewsFirstId + files);
            attachments = WriteReceivedFile(folder + std::to_string(item.stamp).c_str(), item.attachment) && attachments;
        }
        // The range is start and length in bytes and must be taken before the body is appended.
        // Bodies of 120 and 80 bytes give (0, 120) and (120, 80).
        record.SetContentRange(static_cast<DWORD>(text.size()), static_cast<DWORD>(body.size()));
        records.push_back(record);
        text += body;
    }
    // Cut from the tree's value, so that the file on disk and the name in the tree cannot differ:
    // "index2.idx;%s;txt" gives "index2.idx".
    const std::string indexName = TreeValue(files).substr(0, TreeValue(files).find(';'));
    const bool index = WriteReceivedFile(folder + indexName.c_str(), EncodeInfoIndexFile(records));
    return WriteReceivedFile(folder + content.c_str(), text) && index && attachments;
}

std::vector<SampleNews::Item> SampleNews::Items(int kind) const {
    std::vector<Item> items;
    // Goes back from the last played day, leaving out the open days. A history shorter than kDays
    // ends at day 0; a full one gives 20 days of 3 items, 60 in all.
    for (int day = model_.LastDay(); day >= 0 && day > model_.LastDay() - kDays; --day) {
        for (Item& item : ItemsOf(kind, day)) items.push_back(std::move(item));
    }
    return items;
}

std::vector<SampleNews::Item> SampleNews::ExchangeItems(int exchange) const {
    const WORD market = kExchangeMarkets[exchange];
    // Limits the days drawn from to those that exist: with LastDay() at 4 there are 5, and the
    // draws of 0 to 4 below reach back to index 0 at most.
    const int days = std::min(kDays, model_.LastDay() + 1);
    SampleRandom random = SampleRandom(model_.Seed()).Fork(kBulletinSalt, static_cast<std::uint64_t>(exchange));
    std::vector<Item> items;
    for (const SampleSecurity& share : model_.Universe().Securities()) {
        // The mask drops the low byte, which tells sub-markets apart: 0x1101 becomes 0x1100.
        if (share.kind != SampleSecurity::Kind::kShare || (share.code.marketType & 0xFF00) != market) continue;
        // Each share takes its draws from the exchange's one stream in the order story, day, time,
        // so another share in the universe shifts the bulletins of those after it.
        const Story& story = PickOf(kBulletinStories, random);
        Item item;
        item.date = model_.Dates()[model_.LastDay() - random.Below(days)];
        item.time = kSessionTimes[random.Below(kItemsPerDay)];
        item.code = std::string(share.code.CodeView());
        item.title = share.name + "(" + item.code + ")" + story.title;
        item.text = std::string(kExchangeNames[exchange]) + "\r\n" + story.text + "\r\n" + kFictional;
        items.push_back(std::move(item));
    }
    // Dates and times both fall; bulletins of the same date and time keep the universe's order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.date != b.date ? a.date > b.date : a.time > b.time;
    });
    return items;
}

std::string SampleNews::TreeValue(int files) { return "index" + std::to_string(files) + ".idx;%s;txt"; }

std::string SampleNews::TreeSection() {
    std::string text = std::string("[") + kSection + "]\r\n";
    for (int kind = 0; kind < static_cast<int>(Kinds().size()); ++kind) {
        text += Kinds()[static_cast<std::size_t>(kind)] + "=" + TreeValue(kind) + "\r\n";
    }
    text += std::string("[") + kExchangeSection + "]\r\n";
    for (std::size_t exchange = 0; exchange < Exchanges().size(); ++exchange) {
        // Numbers the files as Write does. The two must agree, or a tree rebuilt from this text
        // would point a key at another key's files.
        text += Exchanges()[exchange] + "=" + TreeValue(static_cast<int>(Kinds().size() + exchange)) + "\r\n";
    }
    return text;
}

bool SampleNews::Write() const {
    const CString tree = GetAppPath(kPathSetting) + kNewsTreeFile;
    bool written = true;
    for (int kind = 0; kind < static_cast<int>(Kinds().size()); ++kind) {
        // The write is tried before the earlier result is looked at, so a failed key does not keep
        // the later ones from being written.
        written = IniWriteString(kSection, Kinds()[static_cast<std::size_t>(kind)].c_str(), TreeValue(kind).c_str(), tree) &&
                  written;
        written = WriteItems(kSection, Kinds()[static_cast<std::size_t>(kind)], kind, Items(kind)) && written;
    }
    for (int exchange = 0; exchange < static_cast<int>(Exchanges().size()); ++exchange) {
        const int files = static_cast<int>(Kinds().size()) + exchange;
        const std::string& key = Exchanges()[static_cast<std::size_t>(exchange)];
        written = IniWriteString(kExchangeSection, key.c_str(), TreeValue(files).c_str(), tree) && written;
        written = WriteItems(kExchangeSection, key, files, ExchangeItems(exchange)) && written;
    }
    return written;
}
