/*
 * Exercises the settings page that edits named combinations of technical formulas, from its
 * controls to the profile section where they are stored. OnPage() opens the page and runs a test's
 * steps on it, while a modal hook answers the message boxes and name prompts that the page raises
 * and records them for later checks. The formula chooser is replaced by an entry that returns
 * whatever ChosenFormula() holds. Answers therefore have to be set in typed_, yesNo_ and
 * ChosenFormula() before the button that needs them is pressed.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CompManRequest.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/CPublicData.h"
#include "outside/compman/CompManEntries.h"
#include "platform/afx/CComboBox.h"
#include "platform/afx/CListBox.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/core/LibraryRegistry.h"
#include "platform/win/WinMessages.h"
#include "shell/CCompManLib.h"
#include "shell/ShellServices.h"
#include "shell/SystemSettingsApi.h"
#include "tests/support/ui/IdleScript.h"
#include "tests/tools/SchemeTest.h"
#include "tools/settings/CSystemSetProSheet.h"
#include "tools/settings/CTechUnionDlg.h"
#include "widgets/CDlgPublicInput.h"

namespace toolstest {
namespace {

// The profile section of the combinations: the key is a combination's name, the value its formula
// names joined by semicolons.
constexpr char kSection[] = "我的收藏夹";
constexpr char kChooserLibrary[] = "TechUnionCompMan.dll";

// The formula the chooser hands back next; null: the user cancels.
CExpression*& ChosenFormula() {
    // Kept outside the fixture because the chooser entry is a plain function without access to it.
    // TearDown() resets it to null.
    static CExpression* formula = nullptr;
    return formula;
}

// Returns 1 with the formula in second, or 0 for a cancelled choice and for requests of another
// type. The page has to take 0 as "nothing chosen".
LRESULT ChooseFormula(LONG_PTR, CompManRequest* request) {
    if (request->type != kCompManChooseFormula || ChosenFormula() == nullptr) return 0;
    request->second = ChosenFormula();
    return 1;
}

// Registers the entry under the library name that chooser_ is built with, so calls through
// chooser_ arrive at ChooseFormula(). The two names have to stay the same.
const plat::LibraryRegistry::EntryRegistrar kChooser(kChooserLibrary, kZelOpenExpressEntry, &ChooseFormula);

// Provides three formulas, VOL, MACD and KDJ, and answers the page's dialogs without a user. KDJ
// has no description, so the list shows its bare name where the others read as name-description.
class TechUnionPageTest : public SchemeTest {
protected:
    void SetUp() override {
        SchemeTest::SetUp();
        GetShellServices().runSystemSettings = &CSystemSetProSheet::RunSettings;
        GetPublicFormulaObjects().InitSharedObjects(*GetPublicData(), {});
        for (const auto& [name, description] : {std::pair{"VOL", "成交量"}, std::pair{"MACD", "平滑异同平均"},
                                                std::pair{"KDJ", ""}}) {
            AddTechnicalFormula(name, description);
        }
        previousLib_ = SetCompManLib(&chooser_);
        // Message boxes are kept as "caption|text"; a yes/no box gets yesNo_, another gets IDOK. A
        // name prompt takes the next text from typed_ and is cancelled when none is left. Other
        // modal requests get no answer here.
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind == plat::ModalKind::MessageBox) {
                boxes_.push_back(request.caption.str() + "|" + request.text.str());
                return (request.style & MB_YESNO) != 0 ? yesNo_ : IDOK;
            }
            auto* input = dynamic_cast<CDlgPublicInput*>(request.object);
            if (request.kind != plat::ModalKind::Dialog || input == nullptr) return std::nullopt;
            inputs_.push_back(input->m_strCaption.str());
            input->m_strText = typed_.empty() ? "" : typed_.front();
            if (!typed_.empty()) typed_.pop_front();
            return input->m_strText.IsEmpty() ? IDCANCEL : IDOK;
        });
    }
    void TearDown() override {
        ChosenFormula() = nullptr;
        SetCompManLib(previousLib_);
        // The formula table is shared and outlives the fixture, so the formulas are removed by
        // name. That also covers a test that has replaced the objects.
        for (const char* name : {"VOL", "MACD", "KDJ"}) Table().RemoveFormula(name, CExpression::kTechnical);
        GetShellServices().runSystemSettings = ShellServices().runSystemSettings;
        SchemeTest::TearDown();
    }

    static CFormulaMap& Table() { return *GetPublicFormulaObjects().GetFormulaTable(0); }
    static CExpression* Formula(const char* name) {
        return GetPublicFormulaObjects().FindFormula(name, CExpression::kTechnical);
    }

    void OnPage(std::function<void(CTechUnionDlg&)> steps) { OnSettingsPage<CTechUnionDlg>(std::move(steps)); }

    static CComboBox& Names(CTechUnionDlg& page) {
        // Goes through the permanent handle map to reach the page's own combo object, as the cast
        // to CComboBox needs the real type.
        return *static_cast<CComboBox*>(CWnd::FromHandlePermanent(page.GetDlgItem(10219)->m_hWnd));
    }
    static std::vector<std::string> Combo(CTechUnionDlg& page) {
        std::vector<std::string> names;
        CComboBox& combo = Names(page);
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString text;
            combo.GetLBText(i, text);
            names.push_back(text.str());
        }
        return names;
    }
    static std::vector<std::string> Items(CTechUnionDlg& page) {
        std::vector<std::string> items;
        CWnd& list = *page.GetDlgItem(10211);
        const auto count = static_cast<int>(list.SendMessage(LB_GETCOUNT));
        for (int i = 0; i < count; ++i) {
            // LB_GETTEXT takes no buffer size, so a test formula's name and description must fit
            // in 63 bytes together with the dash.
            char text[64] = {};
            list.SendMessage(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            items.emplace_back(text);
        }
        return items;
    }
    static void Choose(CTechUnionDlg& page, const char* name) {
        CWnd& combo = *page.GetDlgItem(10219);
        // Searches from the top and matches by beginning, so one test's combination names should
        // not start alike. The message moves the selection without notifying the page; the
        // CBN_SELCHANGE sent next makes it load the combination.
        combo.SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
        page.SendMessage(WM_COMMAND, MAKEWPARAM(10219, CBN_SELCHANGE), static_cast<LPARAM>(combo.m_hWnd.value));
    }
    static void Pick(CTechUnionDlg& page, int item) {
        CWnd& list = *page.GetDlgItem(10211);
        // As in Choose(), the selection is set silently and the notification is sent by hand, so
        // that the page updates its buttons.
        list.SendMessage(LB_SETCURSEL, static_cast<WPARAM>(item));
        page.SendMessage(WM_COMMAND, MAKEWPARAM(10211, LBN_SELCHANGE), static_cast<LPARAM>(list.m_hWnd.value));
    }
    static int Picked(CTechUnionDlg& page) { return static_cast<int>(page.GetDlgItem(10211)->SendMessage(LB_GETCURSEL)); }
    // The buttons enabled, of 10060 保存, 10057 删除, 10207 添加, 10212
    // 删除, 10210 全部删除, 10208 上移, 10209 下移, 10213 另存为.
    static std::vector<int> Enabled(CTechUnionDlg& page) {
        std::vector<int> ids;
        for (int id : {10060, 10057, 10207, 10212, 10210, 10208, 10209, 10213}) {
            if (page.GetDlgItem(id)->IsWindowEnabled()) ids.push_back(id);
        }
        return ids;
    }
    static void Press(CTechUnionDlg& page, int id) {
        // A command sent directly reaches the page even if the button is disabled, so the state is
        // checked first. On failure only Press() returns, and the calling step goes on.
        ASSERT_TRUE(page.GetDlgItem(id)->IsWindowEnabled()) << id;
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), static_cast<LPARAM>(page.GetDlgItem(id)->m_hWnd.value));
    }
    std::string Stored(const char* name) const { return profile_->GetProfileString(kSection, name, "<none>").str(); }

    CCompManLib chooser_{kChooserLibrary};
    CCompManLib* previousLib_ = nullptr;
    std::vector<std::string> boxes_;
    std::vector<std::string> inputs_;
    std::deque<std::string> typed_;
    INT_PTR yesNo_ = IDYES;
};

// A first opening writes "缺省", which shows but cannot be edited; other
// combinations load without the formulas that no longer exist.
TEST_F(TechUnionPageTest, TheDefaultCombinationIsMadeOnceAndUnknownFormulasAreLeftOut) {
    // GONE is no known formula and is dropped from the list. The lower-case kdj finds KDJ and is
    // shown in the formula's own spelling.
    profile_->WriteProfileString(kSection, "我的", "MACD;GONE;kdj;");
    OnPage([&](CTechUnionDlg& page) {
        // 缺省 was not in the profile, so it is added after the stored names, and the page opens on
        // the first entry.
        EXPECT_EQ(Combo(page), (std::vector<std::string>{"我的", "缺省"}));
        EXPECT_EQ(Items(page), (std::vector<std::string>{"MACD-平滑异同平均", "KDJ"}));
        // With no item picked, removing (10212) and both moves (10208, 10209) are disabled.
        // Picking the last item below enables them except for moving down.
        EXPECT_EQ(Enabled(page), (std::vector<int>{10060, 10057, 10207, 10210, 10213}));
        Pick(page, 1);
        EXPECT_EQ(Enabled(page), (std::vector<int>{10060, 10057, 10207, 10212, 10210, 10208, 10213}));
        Choose(page, "缺省");
        EXPECT_EQ(Items(page), (std::vector<std::string>{"VOL-成交量", "MACD-平滑异同平均"}));
        Pick(page, 0);
        EXPECT_EQ(Enabled(page), (std::vector<int>{10213})) << "缺省 is read only";
    });
    EXPECT_EQ(Stored("缺省"), "VOL;MACD");
    EXPECT_EQ(Stored("我的"), "MACD;GONE;kdj;") << "loading writes nothing";

    // Found again: not written twice.
    profile_->WriteProfileString(kSection, "缺省", "KDJ");
    OnPage([&](CTechUnionDlg& page) { EXPECT_EQ(Items(page), (std::vector<std::string>{"MACD-平滑异同平均", "KDJ"})); });
    EXPECT_EQ(Stored("缺省"), "KDJ");
}

// Adding through the chooser, moving, removing, then saving the list in
// its order; "另存为" under a new name.
TEST_F(TechUnionPageTest, TheListIsEditedAndSavedInItsOrder) {
    profile_->WriteProfileString(kSection, "缺省", "VOL;MACD");
    profile_->WriteProfileString(kSection, "我的", "MACD;KDJ");
    OnPage([&](CTechUnionDlg& page) {
        Choose(page, "我的");
        ChosenFormula() = Formula("VOL");
        // The chosen formula is added at the end of the list, whatever is selected.
        Press(page, 10207);
        EXPECT_EQ(Items(page), (std::vector<std::string>{"MACD-平滑异同平均", "KDJ", "VOL-成交量"}));
        ChosenFormula() = nullptr;
        Press(page, 10207);
        EXPECT_EQ(Items(page).size(), 3u) << "nothing chosen, nothing added";

        Pick(page, 2);
        EXPECT_EQ(Enabled(page), (std::vector<int>{10060, 10057, 10207, 10212, 10210, 10208, 10213}))
            << "the last item does not move down";
        // VOL moves from 2 to 1 and then to 0, where moving up is disabled; moving down brings it
        // back to 1. The selection follows it each time.
        Press(page, 10208);
        EXPECT_EQ(Items(page), (std::vector<std::string>{"MACD-平滑异同平均", "VOL-成交量", "KDJ"}));
        EXPECT_EQ(Picked(page), 1) << "the moved item stays selected";
        Press(page, 10208);
        EXPECT_EQ(Picked(page), 0);
        EXPECT_FALSE(page.GetDlgItem(10208)->IsWindowEnabled());
        Press(page, 10209);
        EXPECT_EQ(Items(page), (std::vector<std::string>{"MACD-平滑异同平均", "VOL-成交量", "KDJ"}));
        EXPECT_EQ(Picked(page), 1);

        Press(page, 10212);
        EXPECT_EQ(Items(page), (std::vector<std::string>{"MACD-平滑异同平均", "KDJ"}));
        EXPECT_EQ(Picked(page), 0) << "the item before the removed one";
        EXPECT_EQ(Stored("我的"), "MACD;KDJ") << "nothing stored before 保存";
        // The list is back to its stored content, so this save changes nothing. The swap that
        // follows proves that the order is saved.
        Press(page, 10060);
        EXPECT_EQ(Stored("我的"), "MACD;KDJ");
        Pick(page, 1);
        Press(page, 10208);
        Press(page, 10060);
        EXPECT_EQ(Stored("我的"), "KDJ;MACD");

        // Saving under a new name stores the list shown, adds the name to the combo and selects
        // it. The older combination keeps its own entry.
        typed_ = {"第二组"};
        Press(page, 10213);
        EXPECT_EQ(Combo(page), (std::vector<std::string>{"缺省", "我的", "第二组"}));
        EXPECT_EQ(Names(page).GetCurSel(), 2);
        EXPECT_EQ(Items(page), (std::vector<std::string>{"KDJ", "MACD-平滑异同平均"}));
        // Clears only the list on the page. The stored 第二组 still reads "KDJ;MACD" after the page
        // has closed.
        Press(page, 10210);
        EXPECT_TRUE(Items(page).empty());
        EXPECT_EQ(Enabled(page), (std::vector<int>{10060, 10057, 10207, 10213}));
    });
    EXPECT_EQ(Stored("第二组"), "KDJ;MACD");
    EXPECT_EQ(inputs_, std::vector<std::string>{"指标组合另存为..."});
    EXPECT_TRUE(boxes_.empty());
}

// "缺省" never becomes a new name, with each road's own message.
TEST_F(TechUnionPageTest, TheDefaultNameIsRefusedAsANewName) {
    profile_->WriteProfileString(kSection, "缺省", "VOL;MACD");
    profile_->WriteProfileString(kSection, "我的", "KDJ");
    // Saving under a new name offers another try, so its message is a question; adding and saving
    // only refuse.
    const std::string again = "提示|不能使用:缺省 作为指标组合名!\n要重新输入吗？";
    const std::string refused = "提示|不能使用:缺省 作为指标组合名！";
    OnPage([&](CTechUnionDlg& page) {
        Choose(page, "我的");
        // 另存为 asks again on a yes, and gives up on a no.
        typed_ = {"缺省"};
        yesNo_ = IDNO;
        Press(page, 10213);
        EXPECT_EQ(boxes_, std::vector<std::string>{again});
        // The first text is refused, the yes brings the prompt back, and the second text is
        // accepted. boxes_ was not cleared, so it now holds the question twice.
        typed_ = {"缺省", "其他"};
        yesNo_ = IDYES;
        Press(page, 10213);
        EXPECT_EQ(boxes_, (std::vector<std::string>{again, again}));
        EXPECT_EQ(Combo(page), (std::vector<std::string>{"缺省", "我的", "其他"}));
        // A name typed into the combo for 添加 or 保存.
        Choose(page, "我的");
        // Changes the text of the combo without choosing an entry, as typing would. The list on
        // the page stays that of 我的.
        page.GetDlgItem(10219)->SetWindowText("缺省");
        boxes_.clear();
        // A formula is ready to be chosen, so an unchanged list below shows that the refusal came
        // before the chooser.
        ChosenFormula() = Formula("VOL");
        Press(page, 10207);
        EXPECT_FALSE(page.SaveCombination());
        EXPECT_EQ(boxes_, (std::vector<std::string>{refused, refused}));
        EXPECT_EQ(Items(page), std::vector<std::string>{"KDJ"}) << "nothing chosen after the refusal";
    });
    EXPECT_EQ(Stored("缺省"), "VOL;MACD");
    EXPECT_EQ(Stored("其他"), "KDJ");
    // One prompt for the round answered with no, two for the round answered with yes.
    EXPECT_EQ(inputs_.size(), 3u);
}

// 添加 without a name asks for one and saves it before choosing; 保存
// with an empty name asks as 另存为 does.
TEST_F(TechUnionPageTest, ANameIsAskedForWhenTheComboIsEmpty) {
    profile_->WriteProfileString(kSection, "缺省", "VOL;MACD");
    profile_->WriteProfileString(kSection, "甲", "VOL;MACD");
    OnPage([&](CTechUnionDlg& page) {
        Choose(page, "甲");
        // The name is emptied but the list of 甲 stays on the page, and this list is what gets
        // saved under the new name.
        page.GetDlgItem(10219)->SetWindowText("");
        typed_ = {"新组"};
        ChosenFormula() = Formula("KDJ");
        Press(page, 10207);
        EXPECT_EQ(Combo(page), (std::vector<std::string>{"缺省", "甲", "新组"}));
        // The combination is stored before the formula is chosen, so KDJ is in the list but not
        // yet in the profile.
        EXPECT_EQ(Stored("新组"), "VOL;MACD") << "saved with the list shown";
        EXPECT_EQ(Items(page), (std::vector<std::string>{"VOL-成交量", "MACD-平滑异同平均", "KDJ"}));
        page.GetDlgItem(10219)->SetWindowText("");
        typed_ = {"第三组"};
        EXPECT_TRUE(page.SaveCombination());
        // typed_ is empty by now, so the hook cancels the prompt and saving reports false.
        page.GetDlgItem(10219)->SetWindowText("");
        EXPECT_FALSE(page.SaveCombination()) << "cancelled";
    });
    EXPECT_EQ(Stored("第三组"), "VOL;MACD;KDJ");
    // The first caption belongs to adding, the other two to saving, which uses the same prompt as
    // 另存为.
    EXPECT_EQ(inputs_, (std::vector<std::string>{"请输入指标组名称...", "指标组合另存为...", "指标组合另存为..."}));
}

// 删除: "缺省" is refused; another name goes after a yes.
TEST_F(TechUnionPageTest, DeletingAsksAndNeverTakesTheDefault) {
    profile_->WriteProfileString(kSection, "缺省", "VOL;MACD");
    profile_->WriteProfileString(kSection, "甲", "KDJ");
    profile_->WriteProfileString(kSection, "乙", "MACD");
    OnPage([&](CTechUnionDlg& page) {
        Choose(page, "缺省");
        // Sent directly because Press() insists on an enabled button, and this one is disabled for
        // 缺省. The command handler has to refuse by itself.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(10057, BN_CLICKED));
        EXPECT_EQ(boxes_, std::vector<std::string>{"提示|“缺省”组合图不能删除!"});
        boxes_.clear();
        Choose(page, "乙");
        yesNo_ = IDNO;
        Press(page, 10057);
        EXPECT_EQ(boxes_, std::vector<std::string>{"提示：|你确定要删除命名为：“乙”的指标组合图？"});
        // Answering no leaves all three names in place.
        EXPECT_EQ(Combo(page).size(), 3u);
        yesNo_ = IDYES;
        Press(page, 10057);
        EXPECT_EQ(Combo(page), (std::vector<std::string>{"缺省", "甲"}));
        // 乙 had index 2. After its removal the selection goes to index 1, and the list is reloaded
        // with the content of 甲.
        EXPECT_EQ(Names(page).GetCurSel(), 1) << "the entry before it";
        EXPECT_EQ(Items(page), std::vector<std::string>{"KDJ"});
    });
    EXPECT_EQ(Stored("乙"), "<none>");
    EXPECT_EQ(Stored("缺省"), "VOL;MACD");
}

// The formula manager may replace the formula objects while the page is
// open (its dialog edits them): the list saves the formulas' names.
TEST_F(TechUnionPageTest, SavingAfterTheFormulasWereReplacedKeepsTheirNames) {
    profile_->WriteProfileString(kSection, "我的", "MACD;KDJ");
    OnPage([&](CTechUnionDlg& page) {
        Choose(page, "我的");
        // Puts new objects under the same names while the page still shows its list. Moving and
        // saving must then work by name, not through the objects the page found when it loaded.
        for (const auto& [name, description] : {std::pair{"MACD", "平滑异同平均"}, std::pair{"KDJ", ""}}) {
            Table().RemoveFormula(name, CExpression::kTechnical);
            AddTechnicalFormula(name, description);
        }
        Pick(page, 1);
        Press(page, 10208);
        Press(page, 10060);
    });
    EXPECT_EQ(Stored("我的"), "KDJ;MACD");
}

}  // namespace
}  // namespace toolstest
