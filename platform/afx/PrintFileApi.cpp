/*
 * Turns a document title into a path in the print folder, and after printing reports the outcome
 * with the path translated to its place on the host.
 */
#include "platform/afx/PrintFileApi.h"

#include <string>
#include <string_view>

#include "platform/afx/MessageBoxApi.h"
#include "platform/base/GbkText.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr char kPrintFolder[] = "C:\\JolenStar\\Print\\";

}  // namespace

CString DefaultPrintFile(const CString& title) {
    std::string name(static_cast<LPCTSTR>(title));
    for (std::size_t at = 0; at < name.size(); ++at) {
        // A double-byte character's second byte may be the byte of "\" or "|".
        if (plat::IsGbkLeadByte(static_cast<unsigned char>(name[at])) && at + 1 < name.size()) {
            // Stepping over the second byte keeps the character whole; replacing that byte with
            // "_" would corrupt it. Single-byte text is checked byte by byte, so "a/b:c" becomes
            // "a_b_c". A lead byte at the very end has no partner to skip.
            ++at;
        } else if (std::string_view("\\/:*?\"<>|").find(name[at]) != std::string_view::npos) {
            name[at] = '_';
        }
    }
    plat::CreateFolders(kPrintFolder);
    return CString(kPrintFolder) + CString((name.empty() ? std::string("Print") : name).c_str()) + ".pdf";
}

void TellPrintedFile(const CString& output, bool written) {
    // The place a file manager shows, not the program's own path.
    const std::string place = plat::Utf8ToGbk(plat::HostPath(output.str()).string());
    CString text;
    text.Format(written ? "已打印到文件：\n%s" : "打印文件无法写入：\n%s", place.c_str());
    AfxMessageBox(text, (written ? MB_ICONINFORMATION : MB_ICONEXCLAMATION) | MB_OK);
}
