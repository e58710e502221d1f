/*
 * Exercises a CPublicData object through its lookups by id, key and index, its placeholders before
 * registration, its font zoom and what it hands to the data tip. Fixture tests get an object on
 * which InitDefaultItems has run; the plain tests build their own, some of them on purpose without
 * that call. Tip calls are recorded in one global, which the tip test clears first. The zoom tests
 * share one registry key, and the round trip expects that key to be absent when it starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/DataTipHost.h"
#include "foundation/FoundationServices.h"
#include "platform/gdi/IconApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/RegistryApi.h"

namespace setting_items_test {

constexpr char kZoomKey[] = "Software\\Brackwell Corp\\Client Software\\vtq股票分析软件\\Font Settings";

// Sets (or with no value leaves out) the stored zoom under a created key.
void StoreZoom(std::optional<float> zoom) {
    HKEY key{};
    // A failed ASSERT leaves just this helper; the calling test runs on. An existing key is
    // opened, not emptied.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kZoomKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The four raw bytes of the float are stored. Without a zoom nothing is written, so a value
    // from an earlier call under the same key would stay.
    if (zoom) RegSetValueEx(key, "Font Zoom", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&*zoom), sizeof *zoom);
    RegCloseKey(key);
}

// The stored zoom, or nothing without key or value.
std::optional<float> StoredZoom() {
    HKEY key{};
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kZoomKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    float zoom = 0;
    DWORD size = sizeof zoom;
    // The size goes in as the room available, so a longer value fails the read and gives nothing.
    // The value's type is not asked for.
    const LONG read = RegQueryValueEx(key, "Font Zoom", nullptr, nullptr, reinterpret_cast<LPBYTE>(&zoom), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS ? std::optional<float>(zoom) : std::nullopt;
}

class SettingItemsTest : public ::testing::Test {
protected:
    // Each test gets a new fixture object, so a colour or option changed in one test can't reach
    // the next.
    void SetUp() override { data.InitDefaultItems(); }
    CPublicData data;
};

// What the data tip was handed.
struct TipCalls {
    CFont* textFont = nullptr;
    CFont* titleFont = nullptr;
    // Addresses are kept, not colour values, so a test can prove that the tip points at the live
    // items and would follow later changes.
    std::vector<const COLORREF*> colours;
    std::vector<CString> shown;
    HWND window{};
    int hides = 0;
};
// The host's lambdas capture nothing, so what they record has to live in an object with static
// lifetime.
TipCalls g_tip;

const DataTipHost kRecordingHost = {
    [](POINT point, const CString& title, const CString& text, int flags, HWND window, bool hide) {
        // A hide call is only counted; it leaves the shown texts and the window as the last show
        // call set them.
        if (hide) {
            ++g_tip.hides;
            return;
        }
        g_tip.shown.push_back(title + "|" + text);
        // The point and flags are added to the text so that one string compare covers the whole
        // call: point (3,4) with flags 0x40000 ends in "|3,4|0x40000".
        g_tip.shown.back().AppendFormat("|%ld,%ld|%#x", point.x, point.y, flags);
        g_tip.window = window;
    },
    [](CFont* textFont, CFont* titleFont, const COLORREF* textBack, const COLORREF* textFore,
       const COLORREF* titleBack, const COLORREF* titleFore) {
        g_tip.textFont = textFont;
        g_tip.titleFont = titleFont;
        g_tip.colours = {textBack, textFore, titleBack, titleFore};
    }};

}  // namespace setting_items_test

using setting_items_test::SettingItemsTest;

// Without InitDefaultItems, lookups by id or index give null, while the member accessors still
// return an object with neutral contents, such as id -1 and white.
TEST(SettingObjectTest, EmptyBeforeRegistration) {
    CPublicData data;
    EXPECT_EQ(data.GetColorItem(4), nullptr);
    EXPECT_EQ(data.GetOptionById(4000), nullptr);
    EXPECT_EQ(data.GetIndicatorLineColor(0), nullptr);
    EXPECT_EQ(data.ColorMember(0).id, -1);
    EXPECT_EQ(data.ColorMember(0).colour, 0xFFFFFFU);
    EXPECT_EQ(data.FontMember(0).GetFont(), nullptr);
    // Of the two bits asked for, 0x80 and 0x04, only 0x80 comes back before registration.
    EXPECT_EQ(data.TestDisplayFlags(0x84), 0x80);
    EXPECT_EQ(data.GetPageStyle().showWindowTab, 1);
    EXPECT_EQ(data.GetSelfBlockName(), "自选板块");
    EXPECT_EQ(data.GetCursor(0), HCURSOR{});
    EXPECT_EQ(data.ChartFlags()[0], 0U);
}

TEST_F(SettingItemsTest, LookupsCutIdsTo16Bits) {
    ColorItem* background = data.GetColorItem(4);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->name, "背景");
    // 4 + 0x10000 is 65540, whose low 16 bits are 4 again, so the same object is found.
    EXPECT_EQ(data.GetColorItem(4 + 0x10000), background);
    // Found past the fast path: the list index of id 140 is not 140.
    ASSERT_NE(data.GetColorItem(140), nullptr);
    EXPECT_EQ(data.GetColorItem(140)->name, "报表动态提示前景颜色");
    // The ids 2, 3, 8 and 45 to 47 are gaps in the list. -1 is cut to 65535, which is not listed
    // either.
    for (int unlisted : {2, 3, 8, 45, 46, 47, -1, 0}) EXPECT_EQ(data.GetColorItem(unlisted), nullptr) << unlisted;
    EXPECT_EQ(data.GetFontItem(2001 + 0x10000), data.GetFontItem(2001));
    EXPECT_EQ(data.GetFontItem(-1), nullptr);
    EXPECT_EQ(data.GetFontItem(0), nullptr);
    // Members 36 and 37 carry id 0, yet looking up id 0 finds nothing: they can be reached by
    // index alone.
    EXPECT_EQ(data.FontMember(36).id, 0);
    EXPECT_EQ(data.FontMember(37).id, 0);
    EXPECT_EQ(data.GetOptionById(4018), nullptr);
    EXPECT_EQ(data.GetOptionById(4019)->key, 26165);
    // Option keys may be wider than 16 bits; the single set bit of this one is bit 26.
    EXPECT_EQ(data.GetOptionByKey(0x4000000), data.GetOptionById(4017));
    EXPECT_EQ(data.GetOptionByKey(26228)->value, "131194");
    EXPECT_EQ(data.GetOptionByKey(12345), nullptr);
}

TEST_F(SettingItemsTest, IndicatorLineColours) {
    // Valid indexes run from 0 to 22 and map to the ids 97 to 119. 65535 is what -1 becomes when
    // cut to 16 bits.
    for (int index : {-1, 23, 65535}) EXPECT_EQ(data.GetIndicatorLineColor(index), nullptr) << index;
    EXPECT_EQ(data.GetIndicatorLineColor(0)->id, 97);
    EXPECT_EQ(data.GetIndicatorLineColor(22)->id, 119);
    EXPECT_EQ(data.GetIndicatorLineColor(0x10000 + 1)->id, 98);
}

TEST_F(SettingItemsTest, LiveChangesLeaveDefaults) {
    data.GetColorItem(4)->colour = 0x123456;
    data.GetOptionById(4019)->value = "9";
    EXPECT_EQ(data.GetColorList().Defaults()[0]->colour, 0U);
    // Option 4019 stands at index 18, not 19, because the id 4018 is left out.
    EXPECT_EQ(data.GetDefaultOptions()[18]->value, "1");
}

TEST(SettingObjectTest, FirstOptionKeepsItsKey) {
    OptionKeyMap map;
    OptionItem first(4000, "a", 7, OptionItem::kDialogValue, "1");
    OptionItem second(4001, "b", 7, OptionItem::kDialogValue, "2");
    EXPECT_EQ(MapOptionKey(map, 7, &first), &first);
    // A key that is already taken keeps its first option, and the call returns that holder rather
    // than the item passed in.
    EXPECT_EQ(MapOptionKey(map, 7, &second), &first);
    EXPECT_EQ(map.at(7), &first);
}

TEST(SettingObjectTest, FirstCharMatchesNeedsBothTextsAndComparesTheFirstByte) {
    const struct {
        const char* value;
        const char* text;
        bool matches;
    } cases[] = {{"1", "1", true}, {"10", "1", true}, {"1", "10", true}, {"0", "1", false},
                 {"", "1", false}, {"1", "", false}, {"", "", false}, {"是", "是否", true}};
    for (const auto& c : cases) {
        const OptionItem option(1, "开关", 26000, OptionItem::kDialogValue, c.value);
        // One byte decides, so "10" matches "1", and a multi-byte character counts by its lead
        // byte alone. An empty text on either side is no match, even against another empty one.
        EXPECT_EQ(option.FirstCharMatches(c.text), c.matches) << c.value << " / " << c.text;
    }
}

TEST_F(SettingItemsTest, ChartFlagsCursorsAndTipStyle) {
    EXPECT_EQ(data.ChartFlags()[0], CPublicData::kDefaultChartFlags);
    EXPECT_EQ(data.ChartFlags()[1], 0U);
    // The default flags may hold more bits than this constant, so they are masked before the
    // compare.
    EXPECT_EQ(DefaultChartFlags()[0] & CPublicData::kDefaultChartFlags, CPublicData::kDefaultChartFlags);
    EXPECT_EQ(data.GetPeriodCountCap(), 3);
    EXPECT_EQ(data.GetCursor(0), LoadCursor(nullptr, IDC_ARROW));
    for (int slot : {7, 8, 9, 10, 12, 13}) EXPECT_NE(data.GetCursor(slot), HCURSOR{}) << slot;
    EXPECT_NE(data.GetCursor(7), data.GetCursor(8));
    EXPECT_EQ(data.GetCursor(12), data.GetCursor(13));
    for (int slot : {1, 6, 11, 14, 16, 17, -1}) EXPECT_EQ(data.GetCursor(slot), HCURSOR{}) << slot;
    const ReportTipStyle& tip = data.GetReportTipStyle();
    // The style refers to the registered items themselves, so a colour changed there shows in the
    // style as well.
    EXPECT_EQ(tip.background, data.GetColorItem(139));
    EXPECT_EQ(tip.foreground, data.GetColorItem(140));
    EXPECT_EQ(tip.font, data.GetFontItem(2018));
}

TEST(SettingObjectTest, DataTipGetsStyleAndTexts) {
    using setting_items_test::g_tip;
    // The host has to be in place before InitDefaultItems, since that call hands over the fonts
    // and colours checked below.
    GetFoundationServices().dataTipHost = &setting_items_test::kRecordingHost;
    g_tip = {};
    CPublicData data;
    data.InitDefaultItems();
    EXPECT_EQ(g_tip.textFont, data.GetFontItem(2022)->GetFont());
    EXPECT_EQ(g_tip.titleFont, data.GetFontItem(2021)->GetFont());
    EXPECT_EQ(g_tip.colours, (std::vector<const COLORREF*>{&data.GetColorItem(123)->colour,
                                                            &data.GetColorItem(124)->colour,
                                                            &data.GetColorItem(121)->colour,
                                                            &data.GetColorItem(122)->colour}));
    ShowDialogTip(POINT{3, 4}, "标题", "正文", 0x40000);
    HideDataTip();
    // With no host set, the next show call must do nothing, which leaves exactly one recorded
    // text. It also keeps later tests from reaching the recorder.
    GetFoundationServices().dataTipHost = nullptr;
    ShowDialogTip(POINT{}, "none", "none", 0);
    EXPECT_EQ(g_tip.shown, (std::vector<CString>{"标题|正文|3,4|0x40000"}));
    EXPECT_EQ(g_tip.window, HWND{});
    EXPECT_EQ(g_tip.hides, 1);
}

TEST(FontZoomTest, StepsKeepFloatPrecision) {
    struct Case {
        std::vector<int> steps;
        float zoom;
        int lastResult;
    } cases[] = {
        {{0}, 1.0F, 0},
        {{5}, 1.0F, 0},
        {{3}, 1.3F, 1},
        {{-3}, 0.7F, 1},
        {{1, 1}, 1.2F, 1},
        // 1.2F + 0.1 is 1.3000000477 > 1.3: the factor stays.
        {{1, 1, 1}, 1.2F, 0},
        {{2, 0}, 1.0F, 1},
        {{-4}, 1.0F, 0},
    };
    for (const Case& c : cases) {
        CPublicData data;
        // -1 is neither of the two results, so it can't pass for one.
        int result = -1;
        for (int step : c.steps) result = data.StepFontZoom(step);
        EXPECT_EQ(data.GetFontZoom(), c.zoom) << c.steps.size() << " " << c.steps[0];
        EXPECT_EQ(result, c.lastResult) << c.steps.size() << " " << c.steps[0];
    }
}

TEST(FontZoomTest, Limits) {
    CPublicData data;
    EXPECT_EQ(data.IsFontZoomAtLimit(1), 0);
    EXPECT_EQ(data.IsFontZoomAtLimit(0), 0);
    data.StepFontZoom(1);
    data.StepFontZoom(1);
    // At 1.2F the next step up would pass 1.3, so the limit counts as reached though the factor is
    // still below it.
    EXPECT_EQ(data.IsFontZoomAtLimit(1), 1);
    data.StepFontZoom(-5);
    // The sum is done in double and then cut to float. It comes out just above 0.7, so the five
    // steps are allowed.
    EXPECT_EQ(data.GetFontZoom(), static_cast<float>(static_cast<double>(1.2F) - 0.5));
    EXPECT_EQ(data.IsFontZoomAtLimit(0), 1);
}

TEST(FontZoomTest, RegistryRoundTrip) {
    using setting_items_test::StoredZoom;
    using setting_items_test::StoreZoom;
    {
        // The inner scope ends the object's life before the registry is read.
        CPublicData data;
        EXPECT_EQ(data.GetFontZoom(), 1.0F);
        data.StepFontZoom(2);
    }
    EXPECT_EQ(StoredZoom(), std::nullopt) << "no key: nothing is created";

    // Now the key exists without a value: reading still gives 1.0, but a changed zoom is stored.
    StoreZoom(std::nullopt);
    {
        CPublicData data;
        EXPECT_EQ(data.GetFontZoom(), 1.0F);
        data.StepFontZoom(2);
    }
    EXPECT_EQ(StoredZoom(), static_cast<float>(1.0 + 2 * 0.1));

    struct Case {
        // A stored 0 is replaced by 1.0, while 5.0 is taken as it is: the limits for steps don't
        // apply to reading.
        float stored, read;
    } cases[] = {{0.0F, 1.0F}, {5.0F, 5.0F}, {0.8F, 0.8F}};
    for (const Case& c : cases) {
        StoreZoom(c.stored);
        EXPECT_EQ(CPublicData().GetFontZoom(), c.read) << c.stored;
    }
}

TEST(FontZoomTest, DamagedValueGivesDefaultAndLogLine) {
    using setting_items_test::StoreZoom;
    const CString log = GetAppPath(kPathSetting) + "runlog.dat";
    StoreZoom(std::nanf(""));
    EXPECT_EQ(CPublicData().GetFontZoom(), 1.0F);
    HKEY key{};
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, setting_items_test::kZoomKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    // Two bytes are too few for a float, the second kind of damage after the NaN above.
    const BYTE shortValue[] = {0x9A, 0x99};
    RegSetValueEx(key, "Font Zoom", 0, REG_BINARY, shortValue, sizeof shortValue);
    RegCloseKey(key);
    EXPECT_EQ(CPublicData().GetFontZoom(), 1.0F);
    const std::string text = plat::ReadFileContents(log.str()).value_or("");
    std::size_t lines = 0;
    // The count covers the whole log, so it relies on no such line being there before. A log that
    // can't be read counts as zero lines.
    for (std::size_t at = 0; (at = text.find("Font Zoom damaged", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 2U);
}
