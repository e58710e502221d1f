/*
 * Saves a server's process list answer as a text file, one line per process entry. Write joins the
 * two halves: PathFor makes the file name and Format the content.
 */
#include "disk/files/ServerProcessListFile.h"

#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "foundation/AppPath.h"
#include "platform/sys/FileSystem.h"

namespace {

constexpr char kFileSuffix[] = ".srvProcessinfo";

}  // namespace

CString ServerProcessListFile::PathFor(int row, const CString& serverName) {
    CString name = serverName;
    name.Trim();
    MakeValidFileName(name, '_');
    // Row 3 and name "a..b" end up as "3.a__b.srvProcessinfo"; the row keeps servers of the same
    // name apart.
    name.Replace("..", "__");
    CString path;
    path.Format("%s%i.%s%s", static_cast<LPCTSTR>(GetAppPath(kPathSetting)), row, static_cast<LPCTSTR>(name), kFileSuffix);
    return path;
}

std::string ServerProcessListFile::Format(const PacketReader& answer) {
    const auto head = answer.Get<ServerProcessListHead>(0);
    const std::size_t textLength = head.textLength;
    const std::size_t skipped = head.skipped;
    const std::size_t count = head.count;
    std::string lines;
    std::size_t at = processlistlayout::kEntriesAt;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t textAt = at + sizeof(std::uint32_t);
        // An entry is a 4-byte number, the text and the skipped bytes: lengths 60 and 8 make a
        // step of 72. An answer that ends early keeps the lines of its whole entries.
        if (!answer.Holds(textAt, textLength) || !answer.Holds(textAt + textLength, skipped)) break;
        CString text(std::string(answer.TextAt(textAt, textLength)).c_str());
        text.Trim();
        lines += std::to_string(answer.Get<std::uint32_t>(at)) + "\t" + text.str() + "\r\n";
        at = textAt + textLength + skipped;
    }
    return lines;
}

bool ServerProcessListFile::Write(const PacketReader& answer, int row, const CString& serverName) {
    // The previous list is replaced, even by empty content when the answer has no entries.
    return plat::ReplaceFileContents(PathFor(row, serverName).str(), Format(answer));
}
