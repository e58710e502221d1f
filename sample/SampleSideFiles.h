#pragma once
// The files beside the quotes: the pinyin table, the shipped one with the
// names' characters ("pyjc.dat", merged into one the folder may hold), former names of a few
// shares, the finance figures,
// quarterly finance reports and the ex-rights events of the shares, the industry, region and
// concept blocks with their definition file, the members of each block
// index (also under the start of the index's name, as the home page's
// lower table looks them up; never under its code, which would list as
// a block of that name) and the user block "自选板块",
// and the F10 pages of the shares with their information index and path
// definition (the main indexes' too, under their exchange codes), and the Hong Kong static records ("hkstatic.dat": board lot,
// a note, a warrant's strike price, the stocks related by industry and the
// calls and puts on a stock), and the value texts of the markets.

#include <string>
#include <vector>

#include "sample/SampleFinanceReports.h"
#include "sample/SampleSeries.h"

class SampleMarketTables;
class SampleModel;
struct SampleSecurity;
struct StockCode;

class SampleSideFiles {
public:
    SampleSideFiles(const SampleModel& model, const SampleMarketTables& tables) : model_(model), tables_(tables) {}

    // Before the tables are built: their initials come from this table.
    static bool WritePinyinTable();
    // The finance file from each share's closing quote, the ex-rights
    // file from each security's events.
    bool WriteFinance(const std::vector<SampleQuote>& closing) const;
    bool WriteExRights(const std::vector<std::vector<SampleExRights>>& events) const;
    bool WriteBlocks() const;
    // The former names of a few shares ("oldname.ini"), of characters the
    // sample's names do not use.
    bool WriteFormerNames() const;
    // The futures calculator's kinds ("FuturesCalc.ini"): one per
    // commodity the sample trades, with its margin, fee and lot.
    bool WriteFuturesKinds() const;
    bool WriteHongKongStatic() const;
    // The value texts a server sends: "NegativeIndex.ini" lists each market
    // with shares under special treatment, whose file gives such a share's
    // name with its warning in the name column.
    bool WriteValueTexts() const;
    // The companies listed in several markets, for the linked analysis
    // ("UniteAnalyseStock.ini") and the A/H price comparison
    // ("HACompare.txt").
    bool WriteDualListings() const;
    // The information path definition and folders and the name of the
    // server's commentary source, then each share's F10 page and finance
    // reports (any security, from any thread, once the definition is
    // there).
    bool WriteInformationPaths() const;
    // The same definition as a section of the configuration text a server
    // sends with a login: the terminal rebuilds "infopath.ini" from that
    // text at every login, so a server of the sample must send it.
    static std::string InformationPathsSection();
    bool WriteInformation(int security, const SampleQuote& closing, const std::vector<SampleExRights>& events) const;

private:
    // A titled section of an F10 page.
    struct F10Section {
        std::string title;
        std::string text;
    };
    // The F10 page of a main index, under its exchange code.
    bool WriteIndexInformation(const SampleSecurity& spec) const;
    // The index and text of the F10 page filed under the code in the
    // market's information folder.
    bool WriteF10Page(const StockCode& market, const std::string& code, const std::vector<F10Section>& sections) const;
    // A share's finance record from its closing quote.
    FinanceRecord RecordOf(std::size_t security, const SampleQuote& closing) const;
    // The quarterly reports of a share whose finance record is given.
    std::vector<SampleFinanceReports::Report> Reports(const FinanceRecord& record, std::size_t security) const;
    bool WriteBlockFile(const CString& name, const std::vector<int>& members) const;
    // The static record of a Hong Kong security among the members.
    std::string HongKongStaticRecord(int member, const std::vector<int>& members) const;

    const SampleModel& model_;
    const SampleMarketTables& tables_;
};
