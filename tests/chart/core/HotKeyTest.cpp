/*
 * Checks hot keys from text to action: parsing and naming key combinations, binding them in shared
 * tables, saving and loading those tables, editing them through a list control, and running the
 * action bound to a pressed key. Entries describe an action with its page and key, but they take
 * effect only once ApplyHotKeyEntry or ApplyHotKeysFromList puts them into the name and key tables
 * that are searched. Loading fills entries and both tables from the file. The tables are shared by
 * the whole program, so they are emptied for each test.
 */
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/core/CHotKeyTarget.h"
#include "chart/core/CKxView.h"
#include "chart/core/HotKeyApi.h"
#include "chart/core/HotKeyFileApi.h"
#include "chart/core/HotKeyTables.h"
#include "chart/core/HotKeyTextApi.h"
#include "platform/afx/CListCtrl.h"
#include "platform/afx/CView.h"
#include "platform/base/ByteWriter.h"
#include "platform/base/CRect.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ui/UiTest.h"

namespace {

// The comma expression registers the reset during static initialization, before a test can run,
// and gives the constant its value.
const bool g_hotKeysReset = (testsupport::AddPerTestReset(ResetHotKeys), true);

const CString kHotKeyPath = "C:\\JolenStar\\hotkey.dat";

HotKeyRecord Key(WORD modifiers, WORD keyCode) { return HotKeyRecord{modifiers, keyCode}; }

// Adds to the entry list only and binds nothing. The returned reference stays good while the list
// grows, because the vector holds pointers, but not past a reset or a load, which drop the
// entries.
HotKeyEntry& AddEntry(int id, const CString& name, const CString& page, HotKeyRecord key) {
    auto entry = std::make_unique<HotKeyEntry>();
    entry->actionId = id;
    entry->actionName = name;
    entry->pageName = page;
    entry->key = key;
    auto& entries = GetHotKeyTables().entries;
    entries.push_back(std::move(entry));
    return *entries.back();
}

int KeyAction(HotKeyRecord key) {
    // -100 stands for "not bound". A plain -1 would not do, since tests also store -1 as an action
    // id.
    int id = -100;
    return GetHotKeyTables().keys.Lookup(key.TableKey(), id) ? id : -100;
}

int NameAction(const CString& name) {
    int id = -100;
    return GetHotKeyTables().names.Lookup(name, id) ? id : -100;
}

// An archive string of fewer than 255 bytes.
void PutArchiveText(plat::ByteWriter& out, const std::string& text) {
    // One length byte comes first and the raw bytes follow, with no terminator. Lengths from 255
    // up would need a longer prefix.
    out.U8(static_cast<std::uint8_t>(text.size()));
    out.Bytes(text.data(), text.size());
}

void PutHeader(plat::ByteWriter& out) {
    for (std::uint32_t value : {0u, 1u, 0u, 0u}) out.U32(value);
}

void WriteFile(const CString& path, const std::string& bytes) {
    // A failing ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(plat::ReplaceFileContents(path.str(), bytes));
}

TEST(HotKeyTextTest, ParsesKeyTexts) {
    struct Case {
        const char* text;
        WORD modifiers;
        WORD keyCode;
    };
    // Modifiers add up from Shift 4, Ctrl 8 and Alt 16, so Ctrl and Shift make 12 and all three
    // 28. Case does not matter and empty parts between plus signs are skipped. A part that names
    // no known key falls back to its first byte, which is why F13 gives the key F.
    const Case cases[] = {
        {"ctrl+shift+F5", 12, 0x74}, {"Alt+A", 16, 0x41},  {"+", 0, 0},        {"", 0, 0},
        {"f12", 0, 0x7B},            {"Shift++F1", 4, 0x70}, {"CTRL+ALT+SHIFT+9", 28, '9'},
        // A lone modifier names the key by its first byte as well.
        {"Ctrl", 8, 'C'},            {"F13", 0, 'F'},
        // A small letter is its key, not the keypad key of its byte.
        {"ctrl+a", 8, 'A'},          {"alt+z", 16, 'Z'},
    };
    for (const Case& c : cases) {
        // Starts with all bits set, so the empty texts show that both fields are written and not
        // just left alone.
        HotKeyRecord record{0xFFFF, 0xFFFF};
        ParseKeyText(c.text, record);
        EXPECT_EQ(record.modifiers, c.modifiers) << c.text;
        EXPECT_EQ(record.keyCode, c.keyCode) << c.text;
    }
}

TEST(HotKeyTextTest, NamesKeysAndRecords) {
    // Codes 0x61 to 0x6F are named by the character 0x30 below them: 0x65 gives "5" and 0x6A gives
    // ":". Code 0x60 has no name, nor do the codes just outside the digit and function key ranges.
    const std::pair<WORD, const char*> keys[] = {
        {0x71, "F2"}, {0x7B, "F12"}, {0x7C, ""}, {0x65, "5"}, {0x61, "1"}, {0x6A, ":"}, {0x6F, "?"},
        {0x60, ""},   {0x30, "0"},   {0x39, "9"}, {0x41, "A"}, {0x5A, "Z"}, {0x2F, ""}, {0x70, "F1"},
    };
    for (const auto& [code, text] : keys) EXPECT_EQ(KeyText(code), text) << code;

    // The text lists Ctrl, Shift and Alt in this fixed order, whatever order the flags were given
    // in.
    EXPECT_EQ(KeyRecordText(Key(HotKeyRecord::kAlt | HotKeyRecord::kCtrl, 0x70)), "Ctrl+Alt+F1");
    EXPECT_EQ(KeyRecordText(Key(28, 'A')), "Ctrl+Shift+Alt+A");
    EXPECT_EQ(KeyRecordText(Key(0, 0)), "");
    // Texts in that order with their usual capitals survive parsing and naming unchanged.
    for (const char* text : {"Ctrl+Shift+F5", "Alt+Z", "Shift+7"}) {
        HotKeyRecord record;
        ParseKeyText(text, record);
        EXPECT_EQ(KeyRecordText(record), text);
    }
}

TEST(HotKeyTablesTest, EntriesBindTheirPageNamesAndKeys) {
    // An empty page name or an empty key is simply not bound, so the first entry binds only its
    // key and the second only its page. The third uses both again and replaces them: when entries
    // are applied, the last one wins.
    ApplyHotKeyEntry(AddEntry(3, "深证领先", "", Key(HotKeyRecord::kCtrl, 0x74)));
    ApplyHotKeyEntry(AddEntry(5, "自选板块", "个股", Key(0, 0)));
    ApplyHotKeyEntry(AddEntry(6, "x", "个股", Key(HotKeyRecord::kCtrl, 0x74)));
    EXPECT_EQ(KeyAction(Key(HotKeyRecord::kCtrl, 0x74)), 6);
    EXPECT_EQ(NameAction("个股"), 6);
    EXPECT_EQ(GetHotKeyTables().keys.GetCount(), 1);
    // Only a key with neither modifiers nor code is no key.
    ApplyHotKeyEntry(AddEntry(7, "y", "", Key(HotKeyRecord::kAlt, 0)));
    EXPECT_EQ(KeyAction(Key(HotKeyRecord::kAlt, 0)), 7);

    ResetHotKeys();
    EXPECT_TRUE(GetHotKeyTables().entries.empty());
    EXPECT_EQ(GetHotKeyTables().names.GetCount(), 0);
    EXPECT_EQ(GetHotKeyTables().keys.GetCount(), 0);
}

TEST(HotKeyFileTest, SavesTheTablesInTheirStoredLayout) {
    // Keys are written in the key table's bucket order, (key >> 4) % 17.
    const HotKeyRecord a{HotKeyRecord::kAlt, 'A'};
    const HotKeyRecord f5{HotKeyRecord::kCtrl, 0x74};
    // Bound first, written last.
    SetKeyAction(a, 9);
    ApplyHotKeyEntry(AddEntry(4, "日线/分时走势切换", "分时", f5));
    // This entry is never applied, yet it is saved with its -1. The key table keeps its own action
    // 9 for the same key: entries and tables are written independently.
    AddEntry(-1, "", "", a);
    // FALSE saves and TRUE loads.
    ASSERT_EQ(LoadSaveHotKeys(kHotKeyPath, FALSE), TRUE);

    plat::ByteWriter expected;
    PutHeader(expected);
    // Three counted sections follow the header. Each entry has its id, action name, page name,
    // modifiers and key code; then come page names with their ids, and last the packed keys with
    // theirs.
    expected.U32(2);
    expected.U32(4);
    PutArchiveText(expected, "日线/分时走势切换");
    PutArchiveText(expected, "分时");
    expected.U16(8);
    expected.U16(0x74);
    expected.U32(0xFFFFFFFF);
    PutArchiveText(expected, "");
    PutArchiveText(expected, "");
    expected.U16(16);
    expected.U16('A');
    expected.U32(1);
    PutArchiveText(expected, "分时");
    expected.U32(4);
    expected.U32(2);
    // Ctrl+F5 is in bucket 3, Alt+A in bucket 4.
    expected.U32(f5.TableKey());
    expected.U32(4);
    expected.U32(a.TableKey());
    expected.U32(9);
    EXPECT_EQ(plat::ReadFileContents(kHotKeyPath.str()), expected.Data());
}

TEST(HotKeyFileTest, LoadsWhatWasSavedAndReplacesOldContent) {
    // A longer file first: the save must not leave its tail behind.
    WriteFile(kHotKeyPath, std::string(500, 'x'));
    ApplyHotKeyEntry(AddEntry(0, "成交明细", "明细页", Key(HotKeyRecord::kShift, 0x70)));
    ApplyHotKeyEntry(AddEntry(8, "个股资料", "", Key(0, 0x79)));
    ASSERT_EQ(LoadSaveHotKeys(kHotKeyPath, FALSE), TRUE);
    EXPECT_LT(plat::ReadFileContents(kHotKeyPath.str())->size(), 100u);

    ResetHotKeys();
    // Loading replaces the tables instead of adding to them, so this entry must be gone
    // afterwards.
    AddEntry(1, "stale", "", Key(0, 0));
    ASSERT_EQ(LoadSaveHotKeys(kHotKeyPath, TRUE), TRUE);
    const auto& entries = GetHotKeyTables().entries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->actionName, "成交明细");
    EXPECT_EQ(entries[0]->pageName, "明细页");
    EXPECT_EQ(entries[0]->key.TableKey(), Key(HotKeyRecord::kShift, 0x70).TableKey());
    EXPECT_EQ(entries[1]->actionId, 8);
    // The name and key tables are back as well, without any entry being applied again.
    EXPECT_EQ(KeyAction(Key(0, 0x79)), 8);
    EXPECT_EQ(NameAction("明细页"), 0);
}

TEST(HotKeyFileTest, RepeatedNamesAndKeysKeepTheirFirstAction) {
    plat::ByteWriter file;
    PutHeader(file);
    file.U32(0);
    file.U32(2);
    PutArchiveText(file, "页");
    file.U32(3);
    PutArchiveText(file, "页");
    file.U32(7);
    file.U32(2);
    // A packed key holds the key code in the high word and the modifiers in the low word: 0x74
    // with 8 is Ctrl+F5.
    file.U32(0x740008);
    file.U32(1);
    file.U32(0x740008);
    file.U32(2);
    WriteFile(kHotKeyPath, file.Data());

    ASSERT_EQ(LoadSaveHotKeys(kHotKeyPath, TRUE), TRUE);
    // Loading keeps the first of two equal names or keys, whereas applying entries keeps the last.
    EXPECT_EQ(NameAction("页"), 3);
    EXPECT_EQ(KeyAction(Key(8, 0x74)), 1);
    EXPECT_EQ(GetHotKeyTables().keys.GetCount(), 1);
}

TEST(HotKeyFileTest, ADamagedFileIsSetAsideAndReadsNothing) {
    plat::ByteWriter file;
    PutHeader(file);
    file.U32(1);
    file.U32(2);
    PutArchiveText(file, "分价表");
    // The entry ends here, and a huge name count follows nothing.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut entry", file.Data()},
        {"empty", ""},
        {"count past the end", std::string("\0\0\0\0\1\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\xFF\xFF\xFF\x7F", 24)},
    };
    for (const auto& c : cases) {
        // Put in anew for each case, to show that a failed load also empties what was there
        // before.
        AddEntry(1, "old", "", Key(0, 0));
        WriteFile(kHotKeyPath, c.bytes);
        EXPECT_EQ(LoadSaveHotKeys(kHotKeyPath, TRUE), FALSE) << c.what;
        EXPECT_TRUE(GetHotKeyTables().entries.empty()) << c.what;
        EXPECT_FALSE(plat::PathExists(kHotKeyPath.str())) << c.what;
        // The damaged bytes are kept unchanged under the .bad name. Each case replaces the .bad
        // file of the one before.
        EXPECT_EQ(plat::ReadFileContents((kHotKeyPath + ".bad").str()), c.bytes) << c.what;
    }
    // A missing file is no damage.
    EXPECT_EQ(LoadSaveHotKeys(kHotKeyPath, TRUE), FALSE);
    EXPECT_FALSE(plat::PathExists(kHotKeyPath.str()));
}

TEST(HotKeyFileTest, AFailedSaveAnswersZero) {
    WriteFile("C:\\JolenStar\\plain", "text");
    // A plain file stands where the path needs a folder, so the save cannot create its file. It
    // reports this and leaves the plain file as it was.
    EXPECT_EQ(LoadSaveHotKeys("C:\\JolenStar\\plain\\hotkey.dat", FALSE), FALSE);
    EXPECT_EQ(plat::ReadFileContents("C:\\JolenStar\\plain"), "text");
}

class HotKeyListTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = CWnd::FromHandle(MakeTopLevel());
        ASSERT_TRUE(list_.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), parent_, 1));
        // Column 0 takes the action name, column 1 the key text and column 2 the page name.
        for (int column = 0; column < 3; ++column) list_.InsertColumn(column, "", LVCFMT_LEFT, 90);
    }

    CWnd* parent_ = nullptr;
    CListCtrl list_;
};

TEST_F(HotKeyListTest, AnEmptyListShowsTheNineDefaultActions) {
    // With no entries in the tables, filling first adds the nine defaults there and then shows
    // them. Their ids equal their rows, and they have neither key nor page.
    FillHotKeyList(&list_);
    const char* names[] = {"成交明细", "分价表",        "上证领先",      "深证领先", "日线/分时走势切换",
                           "自选板块", "日线周期-操作", "日线周期+操作", "个股资料"};
    ASSERT_EQ(list_.GetItemCount(), 9);
    for (int row = 0; row < 9; ++row) {
        EXPECT_EQ(list_.GetItemText(row, 0), names[row]);
        EXPECT_EQ(list_.GetItemText(row, 1), "");
        EXPECT_EQ(list_.GetItemText(row, 2), "");
        // The item data of a row points at the entry owned by the tables, which is how an edited
        // row finds its way back.
        const auto* entry = reinterpret_cast<const HotKeyEntry*>(list_.GetItemData(row));
        EXPECT_EQ(entry, GetHotKeyTables().entries[static_cast<std::size_t>(row)].get());
        EXPECT_EQ(entry->actionId, row);
    }
    // Filled again, the list grows by the same entries and no new defaults.
    FillHotKeyList(&list_);
    EXPECT_EQ(list_.GetItemCount(), 18);
    EXPECT_EQ(GetHotKeyTables().entries.size(), 9u);
}

TEST_F(HotKeyListTest, EditedRowsApplyInRowOrder) {
    AddEntry(2, "上证领先", "大盘", Key(HotKeyRecord::kCtrl | HotKeyRecord::kAlt, 0x70));
    FillHotKeyList(&list_);
    ASSERT_EQ(list_.GetItemCount(), 1);
    EXPECT_EQ(list_.GetItemText(0, 1), "Ctrl+Alt+F1");
    EXPECT_EQ(list_.GetItemText(0, 2), "大盘");
    // Showing an entry does not bind it; its key works only after the list is applied.
    EXPECT_EQ(KeyAction(Key(HotKeyRecord::kCtrl | HotKeyRecord::kAlt, 0x70)), -100);

    AddEntry(3, "深证领先", "大盘", Key(0, 'Q'));
    // Rows are appended to those already shown, so the first entry now appears twice and the
    // second once.
    FillHotKeyList(&list_);
    // A row whose data is no entry of the tables is passed over.
    HotKeyEntry stranger{5, "自选板块", "大盘", Key(0, 'Q')};
    list_.SetItemData(list_.InsertItem(list_.GetItemCount(), "?"), reinterpret_cast<DWORD_PTR>(&stranger));
    ApplyHotKeysFromList(&list_);
    EXPECT_EQ(KeyAction(Key(HotKeyRecord::kCtrl | HotKeyRecord::kAlt, 0x70)), 2);
    EXPECT_EQ(KeyAction(Key(0, 'Q')), 3);
    EXPECT_EQ(NameAction("大盘"), 3);
}

// A chart view object that records which action ran with which arguments.
class RecordingTarget : public CKxView {
public:
    struct Call {
        int action;
        CView* view;
        const void* page;
        UINT repeatCount;
        UINT flags;
    };

    int ShowTradeDetails(CView* v, ViewParamBlock* p) override { return Record(0, v, p); }
    int ShowPriceVolumeTable(CView* v, ViewParamBlock* p) override { return Record(1, v, p); }
    int ShowShanghaiLead(CView* v) override { return Record(2, v); }
    int ShowShenzhenLead(CView* v) override { return Record(3, v); }
    int ToggleDailyIntraday(CView* v) override { return Record(4, v); }
    int ShowMyBlock(CView* v) override { return Record(5, v); }
    int PreviousDailyPeriod(CView* v, UINT r, UINT f) override { return Record(6, v, nullptr, r, f); }
    int NextDailyPeriod(CView* v, UINT r, UINT f) override { return Record(7, v, nullptr, r, f); }
    int ShowStockInfo(CView* v) override { return Record(8, v); }
    int ChooseSpiritEntry(CView* v) override { return Record(9, v); }
    int TableEndKey(CView* v) override { return Record(10, v); }
    int TableHomeKey(CView* v) override { return Record(11, v); }
    int NextIndexPage(CView* v) override { return Record(12, v); }
    int PreviousIndexPage(CView* v) override { return Record(13, v); }
    int NextIndicatorPage(CView* v) override { return Record(14, v); }
    int PreviousIndicatorPage(CView* v) override { return Record(15, v); }

    std::vector<Call> calls;

private:
    // Actions that take no page, repeat count or flags leave them at null and zero, which the
    // dispatch test relies on.
    int Record(int action, CView* view, const void* page = nullptr, UINT repeatCount = 0, UINT flags = 0) {
        calls.push_back({action, view, page, repeatCount, flags});
        return 100 + action;
    }
};

class HotKeyDispatchTest : public testsupport::UiTest {
protected:
    static void HoldKeys(const std::vector<int>& keys) {
        // Starts from all keys released, so keys held by an earlier call do not linger. The high
        // bit, 0x80, marks a key as down.
        std::array<BYTE, 256> state{};
        for (int vk : keys) state[static_cast<std::size_t>(vk)] = 0x80;
        SetKeyboardState(state.data());
    }

    RecordingTarget target_;
    // Serves only as an address to compare with what the action receives. The cast does not make a
    // CView of target_, so nothing may be called through it.
    CView* view_ = reinterpret_cast<CView*>(&target_);
};

TEST_F(HotKeyDispatchTest, EachBoundKeyRunsItsActionWithItsArguments) {
    // All keys are bound before the first is pressed, so each lookup has to pick its own among the
    // others: id 0 is A, id 1 is B and so on.
    for (int id = 0; id < kHotKeyActionCount; ++id) SetKeyAction(Key(0, static_cast<WORD>('A' + id)), id);
    HoldKeys({});
    for (int id = 0; id < kHotKeyActionCount; ++id) {
        target_.calls.clear();
        EXPECT_EQ(target_.OnHotKey('A' + id, 3, 0x1E, view_), 100 + id);
        ASSERT_EQ(target_.calls.size(), 1u);
        const RecordingTarget::Call& call = target_.calls[0];
        EXPECT_EQ(call.action, id);
        EXPECT_EQ(call.view, view_);
        EXPECT_EQ(call.page, nullptr);
        // Only actions 6 and 7 receive the repeat count and flags of the key press.
        const bool counted = id == 6 || id == 7;
        EXPECT_EQ(call.repeatCount, counted ? 3u : 0u) << id;
        EXPECT_EQ(call.flags, counted ? 0x1Eu : 0u) << id;
    }
}

TEST_F(HotKeyDispatchTest, TheModifiersHeldNowChooseTheBinding) {
    SetKeyAction(Key(HotKeyRecord::kCtrl | HotKeyRecord::kShift, 0x74), 4);
    SetKeyAction(Key(HotKeyRecord::kAlt, 0x74), 5);
    struct Case {
        std::vector<int> held;
        int result;
    };
    // The held modifiers must match a binding exactly. Ctrl alone is too few for Ctrl+Shift+F5,
    // and with Alt added the set fits neither binding.
    const Case cases[] = {
        {{VK_CONTROL, VK_SHIFT}, 104},
        {{VK_MENU}, 105},
        {{VK_CONTROL}, CHotKeyTarget::kNoHotKeyAction},
        {{}, CHotKeyTarget::kNoHotKeyAction},
        {{VK_CONTROL, VK_SHIFT, VK_MENU}, CHotKeyTarget::kNoHotKeyAction},
    };
    for (const Case& c : cases) {
        HoldKeys(c.held);
        EXPECT_EQ(target_.OnHotKey(0x74, 1, 0, view_), c.result);
    }
}

TEST_F(HotKeyDispatchTest, AnIdOutsideTheActionsRunsNothing) {
    HoldKeys({});
    // Binding does not check the id, so 16 and -1 do get into the table. They are turned down at
    // dispatch, with the same answer as a key that is not bound.
    SetKeyAction(Key(0, 'X'), 16);
    SetKeyAction(Key(0, 'Y'), -1);
    EXPECT_EQ(target_.OnHotKey('X', 1, 0, view_), CHotKeyTarget::kNoHotKeyAction);
    EXPECT_EQ(target_.OnHotKey('Y', 1, 0, view_), CHotKeyTarget::kNoHotKeyAction);
    EXPECT_TRUE(target_.calls.empty());
    // The chart library's own view object does nothing.
    CKxView plain;
    // Id 7 is valid, so the key is dispatched, and the 0 comes from the view's own version of the
    // action.
    SetKeyAction(Key(0, 'Z'), 7);
    EXPECT_EQ(plain.OnHotKey('Z', 1, 0, nullptr), 0);
}

}  // namespace
