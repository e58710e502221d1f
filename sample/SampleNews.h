#pragma once
// The sample's information items beside the F10 pages: company news,
// notices, market commentary and research reports of its last trading
// days, as items of the information tree ("InfoTree.ini", section
// "样本资讯", a key per kind: "index<n>.idx;%s;txt"). Each kind's folder
// below the information data folder holds that index file and one content
// file, as the tree's item pages, the offline answers and the local
// information search read them; a research report is an item with an
// attachment (its summary), listed with its author and source, whose HTML
// text links to the attachment. All of it fictional, and said so.

#include <string>
#include <vector>

#include "comm/MarketType.h"

class SampleModel;

class SampleNews {
public:
    // The tree's section, and the kinds (its keys) in their order.
    static constexpr char kSection[] = "样本资讯";
    enum Kind { kCompanyNews, kNotices, kCommentary, kResearchReports };
    static const std::vector<std::string>& Kinds();
    // The exchanges' section, and its keys in the order of kExchangeMarkets.
    static constexpr char kExchangeSection[] = "交易所信息";
    static const std::vector<std::string>& Exchanges();
    static constexpr WORD kExchangeMarkets[] = {kMarketShanghai, kMarketShenzhen};
    // Items a kind lists for each day.
    static constexpr int kItemsPerDay = 3;
    // Days listed, the last played day the latest.
    static constexpr int kDays = 20;

    struct Item {
        std::string title;  // GBK, at most 64 bytes
        std::string text;
        int date = 0;  // YYYYMMDD
        int time = 0;  // HHMMSS
        // The company's code the item is about.
        std::string code;
        // A research report's attachment, filed under its stamp: its name
        // (which its text links to) and its content; no name for none.
        std::string attachmentName;
        std::string attachment;
        DWORD stamp = 0;
    };

    explicit SampleNews(const SampleModel& model) : model_(model) {}
    bool Write() const;
    // The kind's items of the days listed, the latest first (as an index
    // lists them).
    std::vector<Item> Items(int kind) const;
    // An exchange's (Exchanges() index) bulletins, one per share of that
    // exchange on one of the days listed, the latest first.
    std::vector<Item> ExchangeItems(int exchange) const;
    // The tree's sections as sections of the configuration text a server
    // sends with a login: the terminal rebuilds "InfoTree.ini" from that
    // text at every login, so a server of the sample must send it.
    static std::string TreeSection();

private:
    // The kind's items of a day (Dates() index).
    std::vector<Item> ItemsOf(int kind, int day) const;
    // Writes a tree key's index and content files; files numbers them
    // apart from the other keys' files.
    bool WriteItems(const char* section, const std::string& key, int files, const std::vector<Item>& items) const;
    // The tree's value of a key numbered files: its index and content
    // templates and type.
    static std::string TreeValue(int files);

    const SampleModel& model_;
};
