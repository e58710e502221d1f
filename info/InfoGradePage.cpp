/*
 * Builds the notice page by filling placeholders in a template that is read from the settings
 * folder or taken from built-in text. ReadInfoGradeTemplate gives the template and
 * BuildInfoGradePage does the replacing.
 */
#include "info/InfoGradePage.h"

#include <vector>

#include "foundation/AppPath.h"
#include "foundation/TextLinesFile.h"
#include "messages/SharedTexts.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr char kGradeTemplateFile[] = "Send_UpdateGrade.ini";

}  // namespace

CString BuildInfoGradePage(const CString& templateText) {
    CString page =
        "对不起，目前您没有权限查看该信息。\r\n可以通过提升会员等级获得相应权限。\r\n"
        "<DIV>  </DIV>\r\n<DIV>  </DIV>\r\n<DIV>  </DIV>";
    page += templateText;
    CString address;
    // Gives "&KXINFOQUICKUPDATE&,-1".
    address.Format("&%s&,%i", kGradeUpgradeKeyword, -1);
    // The longer placeholder first: the shorter one starts it.
    page.Replace("VrnHTML_Replace_Info_Href", address);
    page.Replace("VrnHTML_Replace_Info", "马上升级");
    return page;
}

CString ReadInfoGradeTemplate() {
    // The existence test below has to come before LoadTextLines, which may create the file;
    // afterwards a missing file could not be told from an unreadable one.
    const CString path = GetAppPath(kPathSetting) + kGradeTemplateFile;
    // A missing file is made with the built-in link, which it then holds.
    const bool existed = plat::PathExists(path.GetString());
    std::vector<CString> lines;
    if (LoadTextLines(path, lines, GradeInfoLinkTemplate) == 0) {
        return existed ? GradeNameListTemplate : GradeInfoLinkTemplate;
    }
    CString joined;
    for (const CString& line : lines) joined += line;
    // Reached with lines that may all be blank, hence the second fallback.
    return joined.IsEmpty() ? CString(GradeNameListTemplate) : joined;
}
