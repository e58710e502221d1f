/*
 * Checks the page name that GetSystemPageName gives for a market word and a command under
 * different values of the page style's displayFlags. A table drives the test: a row sets the
 * flags, asks for the name and compares the answer. The flags live in the global public data, so
 * the fixture saves them in SetUp and writes them back in TearDown.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/CPublicData.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "views/SystemPageApi.h"

namespace {

// The page style's naming for one test, put back afterwards.
class SystemPageNameTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = GetPublicData()->GetPageStyle().displayFlags; }
    void TearDown() override { GetPublicData()->GetPageStyle().displayFlags = saved_; }
    static void Naming(int flags) { GetPublicData()->GetPageStyle().displayFlags = flags; }
    // An empty market is passed on as a null pointer, and a false return comes back as nullopt.
    // The output starts with a marker text, so a refusal that still wrote to the string fails
    // here.
    static std::optional<std::string> Name(std::optional<WORD> market, UINT command) {
        CString out = "untouched";
        const WORD type = market.value_or(0);
        if (!GetSystemPageName(market ? &type : nullptr, command, out)) {
            EXPECT_EQ(out, "untouched");
            return std::nullopt;
        }
        return std::string(out);
    }

    int saved_ = 0;
};

TEST_F(SystemPageNameTest, EachNamingNamesThePagesByMarketFirstRowWinning) {
    struct Case {
        int naming;
        std::optional<WORD> market;
        UINT command;
        std::optional<std::string> name;
    };
    const std::optional<WORD> none;
    // Flags may be combined: the row with 4 | 2 expects a picture-style name, so bit 4 is decided
    // before bit 2.
    const Case cases[] = {
        // Plain names.
        {0, 0x1101, 26201, "报价"},
        {0, 0x1101, 30014, "资料"},
        {0, none, 30012, "期货技术"},
        {0, 0x4401, 30012, "黄金期货分时"},
        {0, 0x4401, 30013, "黄金期货分时"},
        {0, 0x4501, 30012, "股指期货技术"},
        {0, 0x2103, 30012, "港股技术"},
        {0, 0x2103, 30013, "股证实时"},
        {0, 0x2301, 30013, "港股指数"},
        {0, 0x2101, 30013, "港股实时"},
        {0, 0x1101, 30012, "股票技术"},
        {0, 0x1101, 30013, "股票分时"},
        {0, 0x4201, 30013, "期货分时"},
        {0, 0x8101, 30012, "外汇技术"},
        {0, 0x9101, 30012, "期货技术"},
        {0, 0x1101, 30015, std::nullopt},
        // Page-style names.
        {2, none, 30012, "期货技术页"},
        {2, none, 30013, "期货分时页"},
        {2, 0x4501, 30012, "期货技术页"},
        {2, 0x2103, 30012, "股证技术页"},
        {2, 0x1101, 28407, "分价页"},
        // Picture-style names: one technical page for every market.
        {4, none, 30013, "股票大利市"},
        {4, 0x4501, 30013, "期货大利市"},
        {4, 0x8101, 30012, "技术分析图"},
        {4 | 2, 0x1101, 26201, "报价图"},
        // No system pages, and never for an index.
        {1, 0x1101, 30012, std::nullopt},
        {0, 0x1100, 26201, std::nullopt},
        {4, 0x120E, 30013, std::nullopt},
    };
    for (const Case& c : cases) {
        Naming(c.naming);
        // A missing market prints as -1 in the failure text.
        EXPECT_EQ(Name(c.market, c.command), c.name)
            << c.naming << " " << (c.market ? *c.market : -1) << " " << c.command;
    }
}

}  // namespace
