/*
 * Supplies the block tests with scripted answers to modal requests and with helpers that write and
 * read block and definition files. SetUp replaces the parent's hook with one that answers message
 * boxes and menus at once and offers dialogs to dialogAnswer_. Tests change the answer members
 * between steps, since the hook reads them on each request.
 */
#include "tests/tools/BlockDialogTest.h"

#include <optional>

#include "comm/BlockStockFile.h"
#include "foundation/BlockFolder.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/base/ByteWriter.h"
#include "platform/sys/FileSystem.h"

namespace toolstest {

// Text before a colon is read as a hexadecimal type, so "1201:000001" gives type 0x1201 and code
// 000001. Without a colon the type is 0x1101. A prefix that is not hexadecimal makes std::stoi
// throw.
StockCode BlockEntry(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return Code(0x1101, text.c_str());
    return Code(static_cast<WORD>(std::stoi(text.substr(0, colon), nullptr, 16)), text.substr(colon + 1).c_str());
}

void BlockDialogTest::SetUp() {
    ToolsDialogTest::SetUp();
    hook_.reset();
    hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::MessageBox) {
            boxes_.emplace_back(request.text.GetString());
            // The low four bits of the style hold the button set; the mask drops icon and
            // default-button flags, which would spoil the comparison.
            const UINT buttons = request.style & 0xF;
            return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? yesNoAnswer_ : IDOK;
        }
        if (request.kind == plat::ModalKind::PopupMenu) return menuAnswer_ ? menuAnswer_(request.menu) : 0;
        if (request.kind == plat::ModalKind::Dialog && dialogAnswer_) return dialogAnswer_(request);
        // Anything left unanswered proceeds as usual, so a dialog really opens.
        return std::nullopt;
    });
}

void BlockDialogTest::WriteBlock(const char* name, const std::vector<std::string>& entries) {
    plat::ByteWriter writer;
    writer.I32(kBlockFileMagic);
    for (const std::string& entry : entries) {
        const StockCode code = BlockEntry(entry);
        // Entries are written as the raw memory of StockCode, so its layout is the file's layout.
        writer.Bytes(&code, sizeof code);
    }
    ASSERT_TRUE(plat::ReplaceFileContents(GetBlockStockFilePath(name).str(), writer.Take()));
}

std::vector<std::string> BlockDialogTest::BlockCodes(const char* name) {
    const std::optional<std::vector<StockCode>> codes = ReadBlockCodes(name);
    // Keeps an unreadable file apart from an empty block, which gives an empty vector.
    if (!codes) return {"?"};
    std::vector<std::string> texts;
    for (const StockCode& code : *codes) texts.push_back(code.GetCode().str());
    return texts;
}

bool BlockDialogTest::BlockExists(const char* name) {
    return plat::ReadFileContents(GetBlockStockFilePath(name).str()).has_value();
}

void BlockDialogTest::WriteFolderFile(const char* file, const std::string& text) {
    ASSERT_TRUE(plat::ReplaceFileContents(GetBlockFolderFile(file).str(), text));
}

std::string BlockDialogTest::ReadFolderFile(const char* file) {
    return plat::ReadFileContents(GetBlockFolderFile(file).str()).value_or("?");
}

}  // namespace toolstest
