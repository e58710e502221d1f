/*
 * Drives the icon-changing dialog, first through its static mapping from result code to message,
 * then through a modal run on files in the program folder. Before DoModal is called, the clicks
 * are queued with Then, because DoModal returns only once they have closed the dialog. Meanwhile
 * the hook stands in for the user: it logs message boxes in boxes_ and answers the file dialog
 * with a path. The boxes and the files left on disk are checked after the loop has ended.
 */
#include <cstring>
#include <string>
#include <vector>

#include "foundation/AppPath.h"
#include "platform/afx/FileDialogApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/WindowApi.h"
#include "tests/tools/ToolsDialogTest.h"
#include "tools/settings/CDlgChangeIcon.h"

namespace toolstest {
namespace {

constexpr int kIconFileEdit = 10036;
constexpr int kIconBrowseButton = 10064;
constexpr int kIconExportButton = 10070;

class ChangeIconTest : public ToolsDialogTest {
protected:
    static std::string AppFile(const char* name) { return (GetAppFolder() + name).str(); }
};

TEST_F(ChangeIconTest, EveryResultHasItsMessageNamingTheRightFile) {
    struct ResultCase {
        int result;
        std::string text;
    };
    // The module name and the icon name are separate arguments, so each text shows which one a
    // code blames: -1 and -3 name copy.exe, -2, -8 and -9 name a.ico. Codes outside the known set,
    // here -10 and 2, share one fallback text.
    const std::vector<ResultCase> cases{
        {1, "更改成功，更改后的文件是：copy.exe!"},
        {0, "更改失败：参数不合法！"},
        {-1, "更改失败：copy.exe文件不存在或不能打开!"},
        {-2, "更改失败：a.ico文件不存在或不能打开!"},
        {-3, "更改失败：copy.exe文件不合法(无资源段)!"},
        {-5, "更改失败：内存不足!"},
        {-8, "更改失败：a.ico文件不合法(与要求的组图标分类数不一对)!"},
        {-9, "更改失败：a.ico文件不合法(图标数据长度不一至)!"},
        {-10, "未知的返回"},
        {2, "未知的返回"},
    };
    for (const ResultCase& c : cases)
        EXPECT_EQ(CDlgChangeIcon::ChangeResultText(c.result, "copy.exe", "a.ico").str(), c.text) << c.result;
}

TEST_F(ChangeIconTest, ChangeWritesOneCopyAndExportWritesIntoTheProgramFolder) {
    ASSERT_TRUE(plat::ReplaceFileContents(AppFile("JolenStar.exe"), "a module file without resources"));
    // This icon file is never created, so the change must fail at opening it, after the copy has
    // been made.
    const CString icon = GetAppFolder() + "absent.ico";
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::MessageBox) {
            boxes_.emplace_back(request.caption.str() + ": " + request.text.str());
            return IDOK;
        }
        if (request.kind != plat::ModalKind::FileDialog) return std::nullopt;
        // The chosen path goes into the buffer the caller supplied in the record, which is where a
        // file dialog returns it.
        std::strcpy(static_cast<OPENFILENAME*>(request.record)->lpstrFile, icon.GetString());
        return IDOK;
    });
    CDlgChangeIcon dialog(CWnd::FromHandle(owner_));
    Then([&] {
        ClickItem(kIconBrowseButton);
        EXPECT_EQ(ItemText(kIconFileEdit), icon);
        ClickItem(IDOK);
        // The second OK finds NewJolen.exe left by the first, so it stops at the copying step and
        // gives boxes_[1] instead of the icon message again.
        ClickItem(IDOK);
        ClickItem(kIconExportButton);
        EXPECT_TRUE(::IsWindow(Item(kIconFileEdit))) << "the dialog stays open";
        ClickItem(IDCANCEL);
    });
    dialog.DoModal();
    const std::string program = (GetAppFolder() + "JolenStar.exe").str();
    const std::string copy = AppFile("NewJolen.exe");
    ASSERT_EQ(boxes_.size(), 3u);
    EXPECT_EQ(boxes_[0], "更改提示: 更改失败：" + icon.str() + "文件不存在或不能打开!");
    EXPECT_EQ(boxes_[1], "失败: 不能将文件" + program + "复制到" + copy) << "the copy is made once";
    EXPECT_EQ(boxes_[2], "导出成功: 成功导出图标到文件：" + AppFile("hqicon.ico") + "!");
    // The failed change leaves the copy with the bytes of the source.
    EXPECT_EQ(plat::ReadFileContents(copy).value_or("?"), "a module file without resources");
    EXPECT_TRUE(plat::ReadFileContents(AppFile("hqicon.ico")).has_value());
}

}  // namespace
}  // namespace toolstest
