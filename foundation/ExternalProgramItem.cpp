/*
 * Fills the gaps in a menu entry with marker texts and derives its working folder from the program
 * path.
 */
#include "foundation/ExternalProgramItem.h"

namespace {

constexpr char kNone[] = "无";
constexpr char kUntitled[] = "[无标题]";

bool HasDrive(const CString& path) { return path.GetLength() >= 2 && path[1] == ':'; }

}  // namespace

ExternalProgramItem::ExternalProgramItem() { Normalise(); }

void ExternalProgramItem::Normalise() {
    if (title.IsEmpty()) title = kUntitled;
    if (commandLine.IsEmpty()) commandLine = kNone;
    if (parameters.IsEmpty()) parameters = kNone;
    if (tag.IsEmpty()) tag = kNone;
    // The marker counts as given: an item whose folder is already "无" keeps it until the field is
    // emptied. The slashes of the path are changed only when the folder is derived.
    if (!startDirectory.IsEmpty()) return;
    commandLine.Replace('/', '\\');
    const int slash = commandLine.ReverseFind('\\');
    // "C:/Tools/a.exe" has become "C:\Tools\a.exe" and gives "C:\Tools\".
    startDirectory = HasDrive(commandLine) && slash >= 0 ? commandLine.Left(slash + 1) : CString(kNone);
}

bool ExternalProgramItem::IsValid() const {
    return !title.IsEmpty() && title != kNone && !commandLine.IsEmpty() && commandLine != kNone;
}

CString ExternalProgramItem::Given(const CString& text) { return text == kNone ? CString() : text; }
