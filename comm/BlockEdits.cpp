/*
 * Edits blocks in two places: a block's stock file, which lists its codes, and the definition
 * files, which list block names under categories. The public edits first go through BlockToEdit,
 * which checks the name and tells the frame before the disk is touched. ReadBlockDefinition then
 * sends an operation either to EditDefinitions or to AppendToBlock, while the two rewrites build a
 * whole code list and replace the file through WriteBlockAnew. FindBlocksOfStock goes the other
 * way, from a stock to its blocks, and sends no notice.
 */
#include "comm/BlockEdits.h"

#include <optional>
#include <string_view>

#include "comm/BlockEditFrame.h"
#include "comm/BlockFileReaders.h"
#include "comm/BlockStockFile.h"
#include "comm/CStockInfo.h"
#include "comm/CommServices.h"
#include "comm/StockLookup.h"
#include "foundation/BlockFolder.h"
#include "foundation/CPublicData.h"
#include "foundation/ProfileFiles.h"
#include "messages/RegisteredMessages.h"
#include "platform/base/GbkText.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/sys/FileApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"

namespace {

// "Compile Data" wParam by which the frame hears of a block edit.
constexpr WPARAM kBlockEditedNotice = 45;
constexpr char kWriteFailedText[] = "保存板块失败, 请您确认磁盘空间是否够用!";

bool HasText(LPCTSTR text) { return text != nullptr && text[0] != '\0'; }

// SendMessage returns after the frame has handled the notice. BlockToEdit calls this ahead of the
// edit, so the handler runs while the files still hold their old contents.
void TellFrameOfEdit() {
    const BlockEditFrame* frame = GetCommServices().blockEditFrame;
    if (frame != nullptr && IsWindow(frame->GetFrameWindow())) {
        SendMessage(frame->GetFrameWindow(), g_msgCompileData, kBlockEditedNotice, 0);
    }
}

// The stocks an add appends; nullopt when it has none to ask for.
std::optional<std::vector<const CStockInfo*>> AddCandidates(BlockEdit op, const BlockEditItem& item) {
    if (op == BlockEdit::AddStockList) {
        // A null list becomes an empty one rather than nullopt, so AppendBlockCodes still runs and
        // can create the file.
        if (item.stocks == nullptr) return std::vector<const CStockInfo*>{};
        return std::vector<const CStockInfo*>(item.stocks->begin(), item.stocks->end());
    }
    // EditsDefinitions has already taken the values 2 to 5, so what gets here besides AddStocks is
    // a value outside the enum.
    if (op != BlockEdit::AddStocks) return std::vector<const CStockInfo*>{};
    if (item.stock != nullptr) return std::vector<const CStockInfo*>{item.stock};
    const BlockEditFrame* frame = GetCommServices().blockEditFrame;
    std::vector<CStockInfo*> selected;
    // A negative number ends the edit before the file is touched; a selection of 0 stocks goes on
    // with an empty list.
    if (frame == nullptr || frame->GetSelectedStocks(selected) < 0) return std::nullopt;
    return std::vector<const CStockInfo*>(selected.begin(), selected.end());
}

int AppendToBlock(const CString& path, BlockEdit op, const BlockEditItem& item) {
    const auto candidates = AddCandidates(op, item);
    if (!candidates) return 0;
    switch (AppendBlockCodes(path, *candidates, op == BlockEdit::AddStockList)) {
        case BlockAppendResult::Foreign: return 0;
        case BlockAppendResult::Failed:
            AfxMessageBox(kWriteFailedText, MB_ICONWARNING);
            return -1;
        // Counts the candidates, not the codes written: 3 candidates of which 1 is already in the
        // block give 3.
        default: return static_cast<int>(candidates->size());
    }
}

// The definition file, made empty when missing.
CString DefinitionFile(bool userFile) {
    const CString definitions = GetBlockFolderFile(userFile ? kUserBlockDefinitions : kSystemBlockDefinitions);
    if (!ProfileFileExists(definitions)) CreateEmptyFile(definitions);
    return definitions;
}

int EditDefinitions(const CString& name, const CString& path, BlockEdit op, LPCTSTR category, bool system) {
    // Runs before the switch, so a missing definition file is made even when CreateBlock has no
    // category and writes no name.
    const CString definitions = DefinitionFile(op == BlockEdit::DeleteBlock || !system);
    CPublicData& data = *GetPublicData();
    switch (op) {
        case BlockEdit::CreateBlock:
            if (HasText(category)) data.WriteBlockDefinitions(name, category, definitions, BlockDefinitionOp::AddName);
            // The result speaks of the stock file alone; when it is 0, the name may already have
            // been put in the category.
            return CreateEmptyFile(path) ? 1 : 0;
        case BlockEdit::DeleteBlock:
            DeleteFile(path);
            data.WriteBlockDefinitions(name, nullptr, definitions, BlockDefinitionOp::RemoveNameEverywhere);
            // The result does not depend on whether there was a stock file to delete.
            return 1;
        case BlockEdit::RemoveFromCategory:
            data.WriteBlockDefinitions(name, category, definitions, BlockDefinitionOp::RemoveName);
            return 0;
        default:  // AddToCategory
            if (HasText(category)) data.WriteBlockDefinitions(name, category, definitions, BlockDefinitionOp::AddName);
            return 0;
    }
}

// Relies on the numbering of the enum: 2 to 5 edit definitions, everything else appends. A new
// operation numbered outside this range would be treated as an append.
bool EditsDefinitions(BlockEdit op) { return op >= BlockEdit::CreateBlock && op <= BlockEdit::AddToCategory; }

// The trimmed name of a block about to be edited, the frame told; nullopt
// for a null, blank or unsafe name.
std::optional<CString> BlockToEdit(LPCTSTR name) {
    if (name == nullptr) return std::nullopt;
    CString block = name;
    // Trim changes block in place, so the name checked here is the same one that later forms the
    // file path. The check has to stay ahead of the notice and of GetBlockStockFilePath.
    if (block.Trim().IsEmpty() || IsUnsafeBlockName(block)) return std::nullopt;
    TellFrameOfEdit();
    return block;
}

// The block's file written with the codes; the number of stocks given, or
// -1 (the user told) when it cannot be written.
int WriteBlockAnew(const CString& block, const std::vector<StockCode>& codes, std::size_t stockCount) {
    // Called for its side effect of creating a missing user definition file; the path it returns
    // is not needed.
    DefinitionFile(true);
    if (!WriteBlockCodeList(GetBlockStockFilePath(block), codes)) {
        AfxMessageBox(kWriteFailedText, MB_ICONWARNING);
        return -1;
    }
    // stockCount is passed apart from the codes because the two can differ: 5 stocks of which 1 is
    // null, plus 2 kept unknown codes, make 6 codes, yet the result is 5.
    return static_cast<int>(stockCount);
}

}  // namespace

int ReadBlockDefinition(LPCTSTR name, BlockEdit op, const BlockEditItem& item, LPCTSTR category, bool system) {
    const std::optional<CString> block = BlockToEdit(name);
    if (!block) return 0;
    const CString path = GetBlockStockFilePath(*block);
    return EditsDefinitions(op) ? EditDefinitions(*block, path, op, category, system) : AppendToBlock(path, op, item);
}

int RewriteBlockStocks(LPCTSTR name, const std::vector<CStockInfo*>& stocks) {
    const std::optional<CString> block = BlockToEdit(name);
    return block ? WriteBlockAnew(*block, BlockCodesOf({stocks.begin(), stocks.end()}), stocks.size()) : 0;
}

int RewriteBlockKeepingUnknown(LPCTSTR name, const std::vector<CStockInfo*>& stocks) {
    const std::optional<CString> block = BlockToEdit(name);
    if (!block) return 0;
    std::vector<StockCode> codes = BlockCodesOf({stocks.begin(), stocks.end()});
    // The old codes must be read before WriteBlockAnew replaces the file; a file that gives no
    // code list adds nothing.
    for (const StockCode& code : ReadBlockCodes(*block).value_or(std::vector<StockCode>{})) {
        // A known stock missing from the list given counts as removed, while a code without a
        // record is kept. A file of A, B and X, with X unknown, rewritten with A alone becomes A,
        // X.
        if (FindStockByCode(&code, FALSE) == nullptr) codes.push_back(code);
    }
    return WriteBlockAnew(*block, codes, stocks.size());
}

int FindBlocksOfStock(const CStockInfo* stock, std::vector<CString>& result, LPCTSTR category) {
    if (stock == nullptr) return static_cast<int>(result.size());
    std::vector<CString> candidates;
    CPublicData& data = *GetPublicData();
    if (HasText(category)) {
        data.ReadSectionKeys(category, candidates, GetBlockFolderFile(kSystemBlockDefinitions),
                             GetBlockFolderFile(kUserBlockDefinitions));
    } else {
        data.FillBlockList(BlockFiles, &candidates);
    }
    for (const CString& block : candidates) {
        // With test set the call appends nothing and answers 1 or 0; it reads one block file per
        // candidate.
        if (ReadBlockFile(nullptr, block, TRUE, &stock->code, nullptr) == 1) result.push_back(block);
    }
    // Includes what the caller already had in result: 2 blocks there before and 3 found give 5.
    return static_cast<int>(result.size());
}
