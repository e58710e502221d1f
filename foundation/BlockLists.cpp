#include "foundation/BlockLists.h"

#include <algorithm>
#include <string>

#include "foundation/ApplicationProfile.h"
#include "foundation/BlockFolder.h"
#include "foundation/CPublicData.h"
#include "foundation/ProfileFiles.h"
#include "foundation/RunLog.h"
#include "platform/sys/CFile.h"
#include "platform/sys/CFileFind.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/ProfileApi.h"

namespace {

bool HasText(LPCTSTR text) { return text != nullptr && text[0] != '\0'; }

bool ContainsNoCase(const std::vector<CString>& list, LPCTSTR text) {
    return std::any_of(list.begin(), list.end(),
                       [text](const CString& entry) { return entry.CompareNoCase(text) == 0; });
}

void Append(std::vector<CString>* names, const CString& name) {
    if (names != nullptr) names->push_back(name);
}

// The block name of a block stock file: the part before the first dot of
// a name whose rest is "blk" (so "a.b.blk" names no block); empty otherwise.
CString BlockNameOfFile(const CString& fileName) {
    const int dot = fileName.Find('.');
    if (dot < 0 || fileName.Mid(dot + 1).CompareNoCase("blk") != 0) return CString();
    return fileName.Left(dot);
}

// "key=" lines of the keys, each once (without case), for
// WritePrivateProfileSection.
std::string EmptyValueLines(const std::vector<CString>& keys) {
    std::vector<CString> written;
    std::string lines;
    for (const CString& key : keys) {
        if (ContainsNoCase(written, key)) continue;
        written.push_back(key);
        lines += key.str() + "=";
        lines += '\0';
    }
    lines += '\0';
    return lines;
}

bool SameCreationTime(const CString& first, const CString& second) {
    CFileStatus a;
    CFileStatus b;
    return CFile::GetStatus(first, a) && CFile::GetStatus(second, b) && a.m_ctime == b.m_ctime;
}

// Gives the backup the creation time of the rebuilt file, its other times
// left as they are, so that the next start sees the pair as rebuilt.
void MarkRebuilt(const CString& rebuilt, const CString& backup) {
    CFileStatus target;
    if (!CFile::GetStatus(rebuilt, target)) return;
    CFileStatus status;
    CFile::GetStatus(backup, status);
    status.m_ctime = target.m_ctime;
    status.m_mtime = 0;
    status.m_atime = 0;
    try {
        CFile::SetStatus(backup, status);
    } catch (CFileException* error) {
        WriteErrorLine(kLogModuleChart, ".\\PublicData", __LINE__, DescribeFileException(*error));
        error->Delete();
    }
}

}  // namespace

int BlockLists::FillBlockList(int kind, std::vector<CString>* names, LPCTSTR stopName) {
    switch (kind & 0x0F) {
        case UserBlocks & 0x0F: return ListUserBlocks(names);
        case SystemBlocks & 0x0F: return ListSystemBlocks(names);
        case BlockFiles & 0x0F: return ListBlockFiles(names, stopName);
        default: return 0;
    }
}

int BlockLists::ListUserBlocks(std::vector<CString>* names) {
    std::vector<CString> keys;
    m_owner.ReadSectionKeys(kUserBlockSection, keys, GetBlockFolderFile(kUserBlockDefinitions));
    Append(names, kSelfBlockName);
    int rows = 1;
    for (const CString& key : keys) {
        if (key.CompareNoCase(kSelfBlockName) == 0) continue;
        Append(names, key);
        ++rows;
    }
    return rows;
}

int BlockLists::ListSystemBlocks(std::vector<CString>* names) {
    const CString file = GetBlockFolderFile(kSystemBlockDefinitions);
    int count = 0;
    for (const CString& section : SectionsOf(file)) {
        if (section.CompareNoCase(kUserBlockSection) == 0) continue;
        std::vector<CString> keys;
        m_owner.ReadSectionKeys(section, keys, file);
        for (const CString& key : keys) Append(names, key);
        count += static_cast<int>(keys.size());
    }
    return count;
}

// The folder lists names sorted without regard to ASCII case (as NTFS
// lists them), so the rows, and the block codes numbered after them, come
// in one order on every run.
int BlockLists::ListBlockFiles(std::vector<CString>* names, const CString& stopName) {
    Append(names, kSelfBlockName);
    CFileFind finder;
    for (BOOL more = finder.FindFile(GetBlockFolder() + "*.*"); more;) {
        more = finder.FindNextFile();
        if (finder.IsDirectory()) continue;
        const CString block = BlockNameOfFile(finder.GetFileName());
        if (!stopName.IsEmpty() && block.CompareNoCase(stopName) == 0) return 1;
        if (block.IsEmpty() || block.CompareNoCase(kScreeningBlockName) == 0 ||
            block.CompareNoCase(kSelfBlockName) == 0) {
            continue;
        }
        Append(names, block);
    }
    return names != nullptr ? static_cast<int>(names->size()) : 0;
}

std::vector<CString> BlockLists::SectionsOf(const CString& file, const CString& secondFile) {
    std::vector<CString> sections;
    m_owner.ReadSectionKeys(nullptr, sections, file, secondFile);
    return sections;
}

int BlockLists::GetSystemBlockCount() {
    const std::lock_guard guard(m_systemNamesLock);
    if (!m_systemNames || m_systemNames->empty()) {
        m_systemNames.emplace();
        ListSystemBlocks(&*m_systemNames);
    }
    return static_cast<int>(m_systemNames->size());
}

CString BlockLists::GetSystemBlockName(int index) {
    const std::lock_guard guard(m_systemNamesLock);
    if (!m_systemNames || index < 0 || index >= static_cast<int>(m_systemNames->size())) return CString();
    return (*m_systemNames)[static_cast<std::size_t>(index)];
}

void BlockLists::ResetSystemBlockNames() {
    const std::lock_guard guard(m_systemNamesLock);
    m_systemNames.reset();
}

bool BlockLists::IsBlockNameUsed(LPCTSTR name) {
    if (!HasText(name)) return false;
    std::vector<CString> userBlocks;
    ListUserBlocks(&userBlocks);
    return ContainsNoCase(userBlocks, name);
}

int BlockLists::WriteBlockDefinitions(LPCTSTR name, LPCTSTR category, LPCTSTR file, BlockDefinitionOp op,
                                      LPCTSTR newName, LPCTSTR secondFile) {
    const CString path = HasText(file) ? CString(file) : HasText(secondFile) ? CString(secondFile)
                                                                              : GetDefaultProfileFile();
    if (!ProfileFileExists(path)) CreateEmptyFile(path);
    if (name == nullptr) return 1;
    switch (op) {
        case BlockDefinitionOp::AddName:
            if (category != nullptr) WritePrivateProfileString(category, name, "", path);
            break;
        case BlockDefinitionOp::RemoveNameEverywhere:
            for (const CString& section : SectionsOf(path)) WritePrivateProfileString(section, name, nullptr, path);
            break;
        case BlockDefinitionOp::RemoveName:
            if (category != nullptr) WritePrivateProfileString(category, name, nullptr, path);
            break;
        case BlockDefinitionOp::RenameEverywhere:
            // Without a new name the key would be lost, not renamed.
            if (!HasText(newName)) break;
            for (const CString& section : SectionsOf(path)) {
                std::vector<CString> keys;
                m_owner.ReadSectionKeys(section, keys, path);
                const auto key = std::find_if(keys.begin(), keys.end(),
                                              [name](const CString& entry) { return entry.CompareNoCase(name) == 0; });
                if (key == keys.end()) continue;
                WritePrivateProfileString(section, *key, nullptr, path);
                WritePrivateProfileString(section, newName, "", path);
            }
            break;
        default:
            break;
    }
    return 1;
}

int BlockLists::RebuildBlockDef() {
    const CString current = GetBlockFolderFile(kSystemBlockDefinitions);
    const CString backup = current + ".def";
    if (SameCreationTime(current, backup)) return 1;
    DeleteFile(backup);
    // A delivered file that cannot be moved aside is kept as it is rather
    // than emptied: the blocks are rebuilt at a later start.
    const bool delivered = ProfileFileExists(current);
    if (!MoveFile(current, backup)) {
        if (delivered) return 1;
        // Nothing delivered yet: an empty backup stands for it, so the pair
        // can be marked rebuilt and the next start does not take this
        // rebuilt file for a delivered one.
        CreateEmptyFile(backup);
    }
    CreateEmptyFile(current);
    CFile blockInfo;
    blockInfo.Open(GetBlockFolderFile("UsrblockInfo.dat"), CFile::modeCreate | CFile::modeWrite);
    MergeDefinitions(current, backup, GetBlockFolderFile(kUserBlockDefinitions));
    blockInfo.Abort();
    MarkRebuilt(current, backup);
    return 1;
}

void BlockLists::MergeDefinitions(const CString& target, const CString& backup, const CString& user) {
    std::vector<CString> merged;
    for (const CString& section : SectionsOf(backup, user)) {
        if (ContainsNoCase(merged, section)) continue;
        merged.push_back(section);
        std::vector<CString> keys;
        m_owner.ReadSectionKeys(section, keys, backup, user);
        WritePrivateProfileSection(section, EmptyValueLines(keys).data(), target);
    }
}
