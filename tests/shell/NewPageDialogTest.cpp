/*
 * Runs the new-page dialog modally in its different modes and checks which input it refuses, what
 * it returns and which stored pages it lists or deletes. Steps are queued with Then and Submit
 * before DoModal and run in order while the dialog idles. A refused submit leaves the dialog open
 * for the next step; if the steps run out first, the fixture ends it with -2. Pinyin tables and
 * page settings are therefore written before the dialog starts.
 */
#include <string>
#include <vector>

#include "comm/PinyinInitials.h"
#include "platform/base/CRect.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/CZelDlgNewPage.h"
#include "tests/shell/PageDialogTest.h"
#include "tests/shell/ShellFiles.h"

namespace shelltest {
namespace {

constexpr int kNameBox = 10269;
constexpr int kKeyboardCode = 10151;
constexpr int kDescription = 10268;
constexpr int kNotOverwritable = 10131;
constexpr int kDeleteButton = 3;

using Texts = std::vector<CString>;

class NewPageDialogTest : public PageDialogTest {
protected:
    // Fills in the name and keyboard code and presses Enter (OK).
    void Submit(const char* name, const char* code) {
        // The step keeps the two pointers, not copies of the text, and runs only inside DoModal.
        // The strings must live until then, as the literals passed by the tests do.
        Then([this, name, code] {
            SetDlgItemText(GetActiveWindow(), kNameBox, name);
            SetDlgItemText(GetActiveWindow(), kKeyboardCode, code);
            backend_->PressKey(VK_RETURN);  // through the dialog's keyboard
        });
    }
    static int WindowHeight() {
        CRect rect;
        // Measures the active window, so it gives the dialog's height only when called from a step
        // that runs while the dialog is open.
        GetWindowRect(GetActiveWindow(), &rect);
        return rect.Height();
    }
    static Texts ListedPages() {
        Texts pages;
        const HWND box = Item(kNameBox);
        for (int i = 0; i < static_cast<int>(SendMessage(box, CB_GETCOUNT, 0, 0)); ++i) {
            // CB_GETLBTEXT is not told the buffer's size, so the page names used in these tests
            // have to fit in 63 bytes and a terminator.
            char text[64] = {};
            SendMessage(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            pages.emplace_back(text);
        }
        return pages;
    }
};

TEST_F(NewPageDialogTest, ANewPageNeedsANameWithoutForbiddenCharactersAKeyboardCodeAndNoSystemName) {
    // Each section is a letter and lists the characters read with it, so 报 gives B, 价 gives J and
    // typing 报价 fills in "BJ". The file has to exist before LoadPinyinTable reads it.
    WriteTextFile(SettingFile("pyjc.dat"), "[B]\r\nB=报\r\n[J]\r\nJ=价\r\n");
    LoadPinyinTable();
    CZelDlgNewPage dialog(Owner());
    Then([&] {
        EXPECT_EQ(WindowHeight(), 148);  // the options hidden
        // The focus is in the edit field inside the combo box, so it is the parent of the focused
        // window that matches.
        EXPECT_EQ(GetParent(GetFocus()), Item(kNameBox));
        Type("报价");
        EXPECT_EQ(ItemText(kKeyboardCode), "BJ");
    });
    // Four of the five submits are refused, each with one message box, in the order checked below.
    // The fifth is accepted and ends DoModal with IDOK.
    Submit("", "X");
    Submit("日/周", "X");
    Submit("新页", "");
    Then([&] { EXPECT_EQ(GetFocus(), Item(kKeyboardCode)); });
    Submit("技术分析", "JS");
    Submit("  ", "KG");  // spaces are a name
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(boxes_.size(), 4u);
    EXPECT_EQ(boxes_[0], "页面名称不能为空，请输入。");
    EXPECT_EQ(boxes_[1], "页面名称不能包含下列任何字符之一:\r\\/:*\"<>|");
    EXPECT_EQ(boxes_[2], "键盘精灵不能为空，请输入。");
    // Find returning 0 compares only the start of the text, up to the second hint's number.
    EXPECT_EQ(boxes_[3].Find("\r\n1、抱歉！\" 技术分析 \"是系统页面名称，请换一个名称。\r\n\r\n2、"), 0);
    EXPECT_EQ(dialog.m_entry.name, "  ");
    EXPECT_EQ(dialog.m_entry.keyboardCode, "KG");
}

TEST_F(NewPageDialogTest, ANameWithoutReadingsKeepsTheKeyboardCodeOfTheSavedPage) {
    WriteTextFile(SettingFile("pyjc.dat"), "[B]\r\nB=报\r\n");
    LoadPinyinTable();
    CZelDlgNewPage dialog(Owner());
    dialog.m_mode = CZelDlgNewPage::kSaveAs;
    dialog.m_entry.keyboardCode = "WD";
    Then([&] {
        EXPECT_EQ(ItemText(kKeyboardCode), "WD");
        // Letters and digits have no reading in the table, so the code stays "WD". Once 报 follows,
        // the code is replaced by the readings found, just "B", and the page2 part adds nothing to
        // it. The name comes back in upper case.
        Type("page2");
        EXPECT_EQ(ItemText(kKeyboardCode), "WD");
        Type("报");
        EXPECT_EQ(ItemText(kKeyboardCode), "B");
        backend_->PressKey(VK_RETURN);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(dialog.m_entry.name, "PAGE2报");
    EXPECT_EQ(dialog.m_entry.keyboardCode, "B");
}

TEST_F(NewPageDialogTest, ANewPageMayNotTakeTheNameOfAnOpenPage) {
    app_.pages = {kPageTypeReport};
    ASSERT_TRUE(Start());
    ASSERT_EQ(OpenPages().size(), 1u);
    OpenPages()[0]->m_entry.name = "我的页";
    CZelDlgNewPage dialog(Owner());
    Submit("我的页", "WD");
    // The refusal leaves the dialog open with no steps left, so the result is the fixture's -2 and
    // not IDOK.
    EXPECT_EQ(dialog.DoModal(), -2);
    EXPECT_EQ(boxes_, Texts{"该页面已经打开,无法产生"});
}

// Properties take the options; save-as shows them but keeps the entry's.
TEST_F(NewPageDialogTest, PropertiesCheckOnlyANewNameAndSaveAsLeavesTheOptions) {
    WritePages("[我的页]\r\n页面ID=26201\r\n[别的页]\r\n页面ID=26201\r\n");
    CZelDlgNewPage properties(Owner());
    properties.m_mode = CZelDlgNewPage::kProperties;
    properties.m_entry.name = "我的页";
    properties.m_entry.keyboardCode = "WD";
    Then([&] {
        EXPECT_EQ(ItemText(kNameBox), "我的页");
        EXPECT_GT(WindowHeight(), 148);
        ClickItem(kNotOverwritable);
    });
    // Another stored page's name is refused. The page's own name then passes although it is stored
    // too, because it has not changed, and the new keyboard code is taken over.
    Submit("别的页", "WD");
    Submit("我的页", "WD2");
    EXPECT_EQ(properties.DoModal(), IDOK);
    EXPECT_EQ(boxes_, Texts{"页面 [别的页] 已经存在,请换个名称。"});
    EXPECT_EQ(properties.m_entry.keyboardCode, "WD2");
    EXPECT_EQ(properties.m_entry.notOverwritable, 1);

    CZelDlgNewPage saveAs(Owner());
    saveAs.m_mode = CZelDlgNewPage::kSaveAs;
    saveAs.m_title = "页面另保存为...";
    Then([&] {
        char caption[64] = {};
        GetWindowText(GetActiveWindow(), caption, sizeof caption);
        EXPECT_STREQ(caption, "页面另保存为...");
        EXPECT_TRUE(IsWindowVisible(Item(kNotOverwritable)));
        ClickItem(kNotOverwritable);
    });
    // Save-as ends with IDOK even for the name of a stored page, which the properties refused
    // above.
    Submit("别的页", "BD");
    EXPECT_EQ(saveAs.DoModal(), IDOK);
    EXPECT_EQ(saveAs.m_entry.notOverwritable, 0);
}

TEST_F(NewPageDialogTest, TheOpenListOffersStoredPagesAndDeletesThoseThatMayGo) {
    // Three pages are stored but two are listed: 乙页 has its main menu setting at 0 and is left
    // out. 丙页 is first and so is the one shown on opening.
    WritePages(
        "[丙页]\r\n页面ID=26201\r\n快键=BY\r\n描述=丙的描述\r\n不可覆盖=1\r\n"
        "[乙页]\r\n页面ID=26201\r\n在主菜单里显示=0\r\n"
        "[丁页]\r\n页面ID=26201\r\n快键=DY\r\n描述=丁的描述\r\n");
    WriteDocument("丁页");
    CZelDlgNewPage dialog(Owner());
    dialog.m_mode = CZelDlgNewPage::kOpenPage;
    Then([&] {
        EXPECT_EQ(WindowHeight(), 148);
        EXPECT_EQ(ListedPages(), (Texts{"丙页", "丁页"}));
        EXPECT_EQ(ItemText(kKeyboardCode), "BY");
        EXPECT_EQ(ItemText(kDescription), "丙的描述");
        EXPECT_TRUE(IsWindowVisible(Item(kDeleteButton)));
        // One answer for each box, in order: yes to deleting 丙页, OK to the notice that it cannot
        // go, no for 丁页 and then yes for it.
        boxAnswers_ = {IDYES, IDOK, IDNO, IDYES};
        ClickItem(kDeleteButton);  // a page not to be overwritten stays
        EXPECT_EQ(ListedPages(), (Texts{"丙页", "丁页"}));
        // The click moved the focus to the button, so the name box needs it back before the down
        // key can select the next page.
        SetFocus(Item(kNameBox));
        PressKey(VK_DOWN);
        EXPECT_EQ(ItemText(kKeyboardCode), "DY");
        ClickItem(kDeleteButton);  // no
        EXPECT_TRUE(DocumentExists("丁页"));
        ClickItem(kDeleteButton);
        EXPECT_FALSE(DocumentExists("丁页"));
        // Deleting removes both the document and the page's section in the settings; the list then
        // falls back to 丙页 and its code.
        EXPECT_EQ(PageValue("丁页", "页面ID"), "<none>");
        EXPECT_EQ(ListedPages(), Texts{"丙页"});
        EXPECT_EQ(ItemText(kKeyboardCode), "BY");
    });
    EXPECT_EQ(dialog.DoModal(), -2);
    EXPECT_EQ(boxes_, (Texts{"您确定删除页面\" 丙页 \"吗？", "系统页面，不能删除!", "您确定删除页面\" 丁页 \"吗？",
                             "您确定删除页面\" 丁页 \"吗？"}));
}

TEST_F(NewPageDialogTest, DeletingTheLastListedPageLeavesNothingToOpen) {
    // No document is written for this page, so the deletion also has to work when only the
    // settings know it.
    WritePages("[丁页]\r\n页面ID=26201\r\n快键=DY\r\n描述=丁的描述\r\n");
    CZelDlgNewPage dialog(Owner());
    dialog.m_mode = CZelDlgNewPage::kOpenPage;
    Then([&] {
        boxAnswers_ = {IDYES};
        ClickItem(kDeleteButton);
        EXPECT_EQ(ListedPages(), Texts{});
        EXPECT_FALSE(IsWindowEnabled(Item(IDOK)));
        EXPECT_FALSE(IsWindowEnabled(Item(kDeleteButton)));
        EXPECT_EQ(ItemText(kKeyboardCode), "");
        EXPECT_EQ(ItemText(kDescription), "");
    });
    EXPECT_EQ(dialog.DoModal(), -2);
}

}  // namespace
}  // namespace shelltest
