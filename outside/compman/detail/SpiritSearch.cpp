/*
 * Ranks what a typed text could name into five tiers and flattens them into one list. Find
 * normalises the text, then collects securities and commands into separate buckets per tier; the
 * last loop reads the buckets tier by tier, securities first. The order of collection within a
 * bucket is therefore the order shown. The matching helpers rely on a query that is already upper
 * case and free of blanks.
 */
#include "outside/compman/detail/SpiritSearch.h"

#include <algorithm>
#include <string_view>

#include "comm/CStockInfo.h"
#include "comm/CStockInfoEx.h"
#include "comm/FixedText.h"
#include "formula/CExpression.h"
#include "outside/compman/detail/FormulaStore.h"
#include "outside/compman/detail/SpiritCommandTable.h"
#include "outside/compman/detail/SpiritMarkets.h"
#include "platform/base/GbkText.h"

namespace compman {
namespace {

// Tiers index the bucket arrays: 0 whole code or key, 1 its start, 2 initials, 3 start of the
// name, 4 inside the name. Commands do not use 2.
constexpr int kSpiritTierCount = 5;
constexpr int kNoTier = -1;

char SpiritUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether target starts with the upper-cased query: ASCII compared
// without case, a double-byte character of the target exactly; blanks of
// the target are skipped when asked.
bool SpiritStartsWith(std::string_view target, std::string_view query, bool skipBlanks = false) {
    std::size_t t = 0;
    for (std::size_t q = 0; q < query.size();) {
        while (skipBlanks && t < target.size() && target[t] == ' ') ++t;
        // The target ran out before the query did, so "60" does not match a query of "600".
        if (t >= target.size()) return false;
        // The second byte of a GBK pair can equal an ASCII letter. Comparing both bytes raw and
        // stepping over them together keeps it from being upper-cased or matched as a letter.
        if (plat::GbkCharLength(target, t) == 2) {
            if (q + 1 >= query.size() || target[t] != query[q] || target[t + 1] != query[q + 1]) return false;
            t += 2;
            q += 2;
        } else {
            if (SpiritUpper(target[t]) != query[q]) return false;
            ++t;
            ++q;
        }
    }
    return true;
}

// Whether the query starts at any character of the name, blanks of the
// name skipped.
bool SpiritNameContains(std::string_view name, std::string_view query) {
    // Steps by whole characters, so a match cannot begin at the second byte of a pair.
    for (std::size_t at = 0; at < name.size(); at += plat::GbkCharLength(name, at)) {
        if (SpiritStartsWith(name.substr(at), query, true)) return true;
    }
    return false;
}

std::string_view SpiritTrimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool IsInitialsQuery(std::string_view query) {
    // Four is the size of one initials group in StockTier, so a longer query could not match
    // there.
    return query.size() <= 4 && std::all_of(query.begin(), query.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The rank of a key and a name, kNoTier when neither matches.
int TextTier(std::string_view key, std::string_view name, std::string_view query) {
    // A matching prefix of equal length is the whole key. StockTier passes an empty key, which no
    // query from Find can match, leaving just the name tests.
    if (SpiritStartsWith(key, query)) return key.size() == query.size() ? 0 : 1;
    if (SpiritStartsWith(name, query, true)) return 3;
    if (SpiritNameContains(name, query)) return 4;
    return kNoTier;
}

// The name a record is listed and found by: a block's long name.
std::string_view ShownName(const CStockInfo& record) {
    // The returned view points into the record and is good only as long as the record is.
    if (const auto* block = dynamic_cast<const CStockInfoEx*>(&record)) {
        return FixedTextView(block->longName, sizeof block->longName);
    }
    return FixedTextView(record.name, sizeof record.name);
}

int StockTier(const CStockInfo& record, std::string_view query, bool initials) {
    const std::string_view code = record.code.CodeView();
    if (SpiritStartsWith(code, query)) return code.size() == query.size() ? 0 : 1;
    if (initials) {
        // Each group of four is tested alone, so a match cannot run across two: with "ABCD" and
        // "EFGH", "EF" matches but "DE" does not.
        for (int group = 0; group < CStockInfo::kInitialsLength; group += 4) {
            if (SpiritStartsWith(FixedTextView(record.initials + group, 4), query)) return 2;
        }
    }
    return TextTier({}, SpiritTrimmed(ShownName(record)), query);
}

bool IsOffered(const SpiritFilter& filter, WORD marketType) {
    const bool any = std::all_of(filter.classes.begin(), filter.classes.end(), [](WORD c) { return c == 0; });
    // The top four bits are the class, so market 0x1101 is offered under 0x1000.
    return any || std::find(filter.classes.begin(), filter.classes.end(), marketType & 0xF000) != filter.classes.end();
}

// Holds copies, because the records are read under the market tables' lock and the list is built
// after it is released.
struct SpiritStockHit {
    StockCode code;
    CString name;
    int entry;
};

using StockTiers = std::array<std::vector<SpiritStockHit>, kSpiritTierCount>;
using CommandTiers = std::array<std::vector<SpiritMatch>, kSpiritTierCount>;

void AddCommand(CommandTiers& tiers, const SpiritMatch& match, std::string_view query) {
    const int tier = TextTier(match.key.str(), match.caption.str(), query);
    // A bucket this full can fill the whole list by itself, so further commands of the tier would
    // not be shown.
    if (tier != kNoTier && tiers[tier].size() < SpiritSearch::kMaxMatches) tiers[tier].push_back(match);
}

// The technical indicators of the formula store, by name and description.
void AddIndicators(CommandTiers& tiers, FormulaStore& formulas, std::string_view query) {
    for (const CExpression* expression : formulas.List(CExpression::kTechnical)) {
        SpiritMatch match;
        match.key = expression->GetName();
        match.caption = expression->GetDescription();
        match.category = "指标";
        match.dragCode = kDragIndicator;
        match.dragName = expression->GetName();
        match.dragType = expression->GetKind();
        AddCommand(tiers, match, query);
    }
}

}  // namespace

std::vector<SpiritMatch> SpiritSearch::Find(const CString& text, const SpiritFilter& filter) const {
    CString upper = text;
    // Removes blanks anywhere, so "6 00" searches as "600".
    upper.Remove(' ');
    upper.MakeUpper();
    // A view into upper, which must stay unchanged from here on.
    const std::string_view query = upper.str();
    // An empty query would count as the start of every code and key.
    if (query.empty()) return {};

    StockTiers stocks;
    const bool initials = IsInitialsQuery(query);
    markets_.ForEachStock([&](int entry, const CStockInfo& record) {
        if (!IsOffered(filter, record.code.marketType)) return;
        const int tier = StockTier(record, query, initials);
        if (tier == kNoTier || stocks[tier].size() >= kMaxMatches) return;
        SpiritStockHit& hit = stocks[tier].emplace_back();
        hit.code = record.code;
        hit.name = CString(SpiritTrimmed(ShownName(record)));
        hit.entry = entry;
    });

    CommandTiers commands;
    if (!filter.stocksOnly) {
        for (const SpiritCommand& page : commands_.Pages()) AddCommand(commands, page.match, query);
        // Resolved comes before matching, so a shortcut is also found by its market's category
        // name.
        for (const SpiritCommand& shortcut : commands_.Shortcuts()) AddCommand(commands, shortcut.Resolved(), query);
        for (const SpiritCommand& block : commands_.ListedBlocks()) AddCommand(commands, block.match, query);
        // Generated takes the CString itself, and gives nothing for a key the shortcuts already
        // hold.
        if (auto generated = commands_.Generated(upper)) AddCommand(commands, generated->Resolved(), query);
        AddIndicators(commands, formulas_, query);
    }

    std::vector<SpiritMatch> matches;
    // Shared by all tiers: a security met again, as through a former name or overlapping market
    // ranges, appears once, at its best tier.
    std::vector<StockCode> listed;
    for (int tier = 0; tier < kSpiritTierCount; ++tier) {
        for (const SpiritStockHit& hit : stocks[tier]) {
            // The limit covers securities and commands together, so good matches can crowd out the
            // lower tiers.
            if (matches.size() >= kMaxMatches) return matches;
            if (std::find(listed.begin(), listed.end(), hit.code) != listed.end()) continue;
            listed.push_back(hit.code);
            SpiritMatch& match = matches.emplace_back();
            match.key = hit.code.GetCode();
            match.caption = hit.name;
            match.category = markets_.CategoryOf(hit.entry, hit.code);
            match.dragCode = kDragStock;
            match.stock = hit.code;
        }
        for (const SpiritMatch& command : commands[tier]) {
            if (matches.size() >= kMaxMatches) return matches;
            matches.push_back(command);
        }
    }
    return matches;
}

}  // namespace compman
