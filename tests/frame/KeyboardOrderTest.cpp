#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "comm/FixedText.h"
#include "comm/MarketTables.h"
#include "formula/CompManRequest.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "frame/KeyboardSpiritApi.h"
#include "outside/compman/CompManEntries.h"
#include "outside/compman/KeyboardMarketEntry.h"
#include "platform/core/LibraryApi.h"
#include "shell/CCompManLib.h"

namespace frametest {
namespace {

// The market order the test formula manager was handed last.
std::vector<WORD>& HandedOrder() {
    static std::vector<WORD> order;
    return order;
}

// Requests with another code or type answer 0 and leave the captured order alone. For the keyboard
// codes, first points to the entry count and second to the entries.
LRESULT OrderOpenExpress(LONG_PTR code, CompManRequest* request) {
    if (code != kCompManMarketOrderCode || request->type != kCompManKeyboardCodes) return 0;
    const int count = *static_cast<const std::int32_t*>(request->first);
    const auto* entries = static_cast<const KeyboardMarketEntry*>(request->second);
    // assign replaces the whole vector, so a shorter list leaves nothing of a longer one behind.
    HandedOrder().assign(count, 0);
    for (int i = 0; i < count; ++i) HandedOrder()[static_cast<std::size_t>(i)] = entries[i].marketType;
    return 1;
}

// Registered during static initialisation, so the library name resolves by the time a fixture uses
// lib_.
const plat::LibraryRegistry::EntryRegistrar kOrderOpenExpress("FrameOrderCompMan.dll", kZelOpenExpressEntry,
                                                               &OrderOpenExpress);

// record is the slot in the table's sub-market array, so a spec may leave gaps.
struct SubMarketSpec {
    int record;
    WORD type;
    const char* name;
    int count;
};

class KeyboardOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        HandedOrder().clear();
        previous_ = SetCompManLib(&lib_);
        previousStyle_ = GetPublicData()->GetPageStyle().styleName;
        AddTable(0x1100, {{0, 0x1100, "上证指数", 2}, {1, 0x1101, "上证A股", 3}, {2, 0x1102, "上证B股", 0}});
        AddTable(0x2100, {{0, 0x2100, "期货", 1}, {11, 0x210B, "期货连续", 1}});
        AddTable(0x1200, {{0, 0x1200, "深证指数", 1}, {1, 0x1201, "深证A股", 2}});
    }
    void TearDown() override {
        DestroyAllMarketTables();
        GetPublicData()->GetPageStyle().styleName = previousStyle_;
        // lib_ dies with the fixture, so the earlier library has to be back in place before that.
        SetCompManLib(previous_);
    }

    static void AddTable(WORD type, std::vector<SubMarketSpec> subs) {
        auto table = std::make_unique<CMarketTable>(type);
        MarketImage& image = table->marketImage;
        image.header.marketType = type;
        for (const SubMarketSpec& sub : subs) {
            SubMarketRecord& record = image.subMarkets[sub.record];
            record.subMarketType = sub.type;
            record.stockCount = static_cast<std::int16_t>(sub.count);
            CopyFixedText(record.name, sizeof record.name, sub.name);
            // The count must reach past the highest slot used: records 0 and 11 give 12, in
            // whatever order they are listed.
            image.header.subMarketCount = std::max<std::int16_t>(image.header.subMarketCount, static_cast<std::int16_t>(sub.record + 1));
        }
        RegisterMarketTable(std::move(table));
    }
    static std::vector<WORD> Load(const char* style) {
        // LoadKeyboardOrder takes no argument; the style reaches it through the public page style,
        // which must be set first.
        GetPublicData()->GetPageStyle().styleName = style;
        LoadKeyboardOrder();
        return HandedOrder();
    }
    static std::vector<CString> FileKeys(const char* style) {
        std::vector<CString> keys;
        IniReadSectionKeys(style, keys, GetAppPath(kPathSetting) + "KeyboardOrder.ini");
        return keys;
    }

    CCompManLib lib_{"FrameOrderCompMan.dll"};
    CCompManLib* previous_ = nullptr;
    CString previousStyle_;
};

// Sub-markets with securities come before their table's own market, the
// listed futures series never; a style without an order lists them as the
// tables walk and writes them down; a style's order places its markets and
// the others follow; a market added later goes to the end.
TEST_F(KeyboardOrderTest, EachStyleKeepsItsMarketOrderAndNewMarketsAreAppended) {
    using Order = std::vector<WORD>;
    EXPECT_EQ(Load("甲"), (Order{0x1101, 0x1100, 0x2100, 0x1201, 0x1200}));
    EXPECT_EQ(FileKeys("甲"), (std::vector<CString>{"1101", "1100", "2100", "1201", "1200"}));

    IniWriteString("乙", "1201", "深证A股", GetAppPath(kPathSetting) + "KeyboardOrder.ini");
    IniWriteString("乙", "1100", "上证指数", GetAppPath(kPathSetting) + "KeyboardOrder.ini");
    // The followers stand differently in the two places: 0x2100, 0x1200, 0x1101 as handed over,
    // but 1101, 2100, 1200 in the file.
    EXPECT_EQ(Load("乙"), (Order{0x1201, 0x1100, 0x2100, 0x1200, 0x1101}));
    EXPECT_EQ(FileKeys("乙"), (std::vector<CString>{"1201", "1100", "1101", "2100", "1200"}));

    // 甲 already has five keys on file from the first load, so 0x1A00 is the one it lacks.
    AddTable(0x1A00, {{0, 0x1A00, "新市场", 1}});
    EXPECT_EQ(Load("甲"), (Order{0x1101, 0x1100, 0x2100, 0x1201, 0x1200, 0x1A00}));
    EXPECT_EQ(FileKeys("甲").back(), CString("1A00"));
}

}  // namespace
}  // namespace frametest
