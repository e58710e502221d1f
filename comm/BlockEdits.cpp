#include "comm/BlockEdits.h"

#include <optional>

#include "comm/BlockEditFrame.h"
#include "comm/BlockFileReaders.h"
#include "comm/BlockStockFile.h"
#include "comm/CStockInfo.h"
#include "foundation/BlockFolder.h"
#include "foundation/CPublicData.h"
#include "foundation/ProfileFiles.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/sys/FileApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"

namespace {

// "Compile Data" wParam by which the frame hears of a block edit.
constexpr WPARAM kBlockEditedNotice = 45;
constexpr char kAppendFailedText[] = "加入板块失败, 请您确认磁盘空间是否够用!";

bool HasText(LPCTSTR text) { return text != nullptr && text[0] != '\0'; }

void TellFrameOfEdit() {
    const BlockEditFrame* frame = GetBlockEditFrame();
    if (frame != nullptr && IsWindow(frame->GetFrameWindow())) {
        SendMessage(frame->GetFrameWindow(), g_msgCompileData, kBlockEditedNotice, 0);
    }
}

// The stocks an add appends; nullopt when it has none to ask for.
std::optional<std::vector<const CStockInfo*>> AddCandidates(BlockEdit op, const BlockEditItem& item) {
    if (op == BlockEdit::AddStockList) {
        if (item.stocks == nullptr) return std::vector<const CStockInfo*>{};
        return std::vector<const CStockInfo*>(item.stocks->begin(), item.stocks->end());
    }
    if (op != BlockEdit::AddStocks) return std::vector<const CStockInfo*>{};
    if (item.stock != nullptr) return std::vector<const CStockInfo*>{item.stock};
    const BlockEditFrame* frame = GetBlockEditFrame();
    std::vector<CStockInfo*> selected;
    if (frame == nullptr || frame->GetSelectedStocks(selected) < 0) return std::nullopt;
    return std::vector<const CStockInfo*>(selected.begin(), selected.end());
}

int AppendToBlock(const CString& path, BlockEdit op, const BlockEditItem& item) {
    const auto candidates = AddCandidates(op, item);
    if (!candidates) return 0;
    switch (AppendBlockCodes(path, *candidates, op == BlockEdit::AddStockList)) {
        case BlockAppendResult::Foreign: return 0;
        case BlockAppendResult::Failed:
            AfxMessageBox(kAppendFailedText, MB_ICONWARNING);
            return -1;
        default: return static_cast<int>(candidates->size());
    }
}

int EditDefinitions(const CString& name, const CString& path, BlockEdit op, LPCTSTR category, bool system) {
    const bool userFile = op == BlockEdit::DeleteBlock || !system;
    const CString definitions = GetBlockFolderFile(userFile ? kUserBlockDefinitions : kSystemBlockDefinitions);
    if (!ProfileFileExists(definitions)) CreateEmptyFile(definitions);
    CPublicData& data = *GetPublicData();
    switch (op) {
        case BlockEdit::CreateBlock:
            if (HasText(category)) data.WriteBlockDefinitions(name, category, definitions, BlockDefinitionOp::AddName);
            return CreateEmptyFile(path) ? 1 : 0;
        case BlockEdit::DeleteBlock:
            DeleteFile(path);
            data.WriteBlockDefinitions(name, nullptr, definitions, BlockDefinitionOp::RemoveNameEverywhere);
            return 1;
        case BlockEdit::RemoveFromCategory:
            data.WriteBlockDefinitions(name, category, definitions, BlockDefinitionOp::RemoveName);
            return 0;
        default:  // AddToCategory
            if (HasText(category)) data.WriteBlockDefinitions(name, category, definitions, BlockDefinitionOp::AddName);
            return 0;
    }
}

bool EditsDefinitions(BlockEdit op) { return op >= BlockEdit::CreateBlock && op <= BlockEdit::AddToCategory; }

}  // namespace

int ReadBlockDefinition(LPCTSTR name, BlockEdit op, const BlockEditItem& item, LPCTSTR category, bool system) {
    if (name == nullptr) return 0;
    CString block = name;
    if (block.Trim().IsEmpty()) return 0;
    TellFrameOfEdit();
    const CString path = GetBlockStockFilePath(block);
    return EditsDefinitions(op) ? EditDefinitions(block, path, op, category, system) : AppendToBlock(path, op, item);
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
        if (ReadBlockFile(nullptr, block, TRUE, &stock->code, nullptr) == 1) result.push_back(block);
    }
    return static_cast<int>(result.size());
}
