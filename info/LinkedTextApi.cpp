/*
 * Recognises links that stand for a text and downloads that text to a file in the background. The
 * position from FindLinkedTextMarker is what FetchLinkedText expects as its marker.
 */
#include "info/LinkedTextApi.h"

#include <string>
#include <utility>

#include "foundation/AppPath.h"
#include "info/CQorReplaceText.h"
#include "platform/net/HttpWorkerPool.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr char kLinkedTextMarker[] = "KXINFOKXURL";
constexpr char kLinkedTextFolder[] = "OutTxt\\";

}  // namespace

int FindLinkedTextMarker(const CString& url) {
    CString upper = url;
    // Upper-casing a copy leaves the length alone, so the position found also fits the original
    // link.
    upper.MakeUpper();
    return upper.Find(kLinkedTextMarker);
}

// The marker must be above 0: with 21, the address is the first 20 characters.
bool FetchLinkedText(const CString& url, int marker, const CString& name, HWND owner,
                     std::function<void(const CString& file, bool fetched)> done) {
    // The name comes from the server: it must name a file of the folder.
    if (!plat::IsBareFileName(name)) return false;
    const CString folder = GetAppPath(kPathSetting) + kLinkedTextFolder;
    if (!CreateFolderPath(folder, TRUE)) return false;
    const CString file = folder + name + ".txt";
    // The marker follows the "&" that ends the address.
    const CString address = url.Left(marker - 1);
    // Both lambdas hold copies, because the task outlives this call.
    const DWORD task = plat::HttpWorkerPool::Instance().StartTask(
        [address, file] { return CQorReplaceText::GetFromWeb(address, file, FALSE, HWND(), FALSE).str(); }, owner,
        [file, done = std::move(done)](const std::string& answer) { done(file, !answer.empty()); });
    return task != 0;
}
