#pragma once
// The lists of block names that dialogs, menus, reports and the keyboard
// lookup show, the edits of the definition files, and the start-up rebuild
// of "block.def". The settings object owns the one instance and answers
// for it (CPublicData::FillBlockList and the others).
//
// The block report's worker thread reads these lists while the user
// interface edits blocks: the definition files are read and written whole
// through the profile functions, and the cached system block names are
// guarded by a lock.

#include <mutex>
#include <optional>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/sys/ProjectLock.h"

class CPublicData;

// The lists FillBlockList fills; only the low four bits are tested.
enum BlockListKind : int {
    // "自选板块", then the keys of section "自定义板块" of "UsrDefblock.def".
    UserBlocks = 241,
    // The keys of every section of "block.def" but "自定义板块", in file order.
    SystemBlocks = 242,
    // "自选板块", then one name per block stock file of the block folder.
    BlockFiles = 243,
};

// The edits of WriteBlockDefinitions; other values change nothing.
enum class BlockDefinitionOp : signed char {
    AddName = 2,               // key name, empty value, in section category
    RemoveNameEverywhere = 3,  // key name out of every section
    RemoveName = 4,            // key name out of section category
    RenameEverywhere = 6,      // key name, wherever it is, becomes newName
};

class BlockLists {
public:
    explicit BlockLists(CPublicData& owner) : m_owner(owner) {}
    BlockLists(const BlockLists&) = delete;
    BlockLists& operator=(const BlockLists&) = delete;

    // Appends the kind's list to names (when given). Result: UserBlocks 1 +
    // the user blocks, SystemBlocks the names listed, BlockFiles the size
    // of names afterwards (0 without names) or 1 as soon as a block file's
    // name equals stopName (without regard to case), so that without names
    // it answers whether such a block file exists.
    int FillBlockList(int kind, std::vector<CString>* names, LPCTSTR stopName);
    // The system block names, read from "block.def" the first time they
    // are asked for while none are cached, then kept.
    int GetSystemBlockCount();
    // Empty before the first count and for an index outside the cache.
    CString GetSystemBlockName(int index);
    // Whether the name is one of the UserBlocks list (without case).
    bool IsBlockNameUsed(LPCTSTR name);
    // One edit of a definition file: file, else secondFile, else the
    // default profile file, created empty when missing. 1 in every case.
    int WriteBlockDefinitions(LPCTSTR name, LPCTSTR category, LPCTSTR file, BlockDefinitionOp op,
                              LPCTSTR newName, LPCTSTR secondFile);
    // Rebuilds "block.def" from the delivered file and the user's
    // categories, unless it was rebuilt since the server last replaced it
    // (the backup's creation time matches its own). Returns 1.
    int RebuildBlockDef();

    // Tests start each case with no cached names.
    void ResetSystemBlockNames();

private:
    int ListUserBlocks(std::vector<CString>* names);
    int ListSystemBlocks(std::vector<CString>* names);
    int ListBlockFiles(std::vector<CString>* names, const CString& stopName);
    std::vector<CString> SectionsOf(const CString& file, const CString& secondFile = CString());
    // Every category and block name of the backup and of the user's file,
    // with empty values, into the new "block.def".
    void MergeDefinitions(const CString& target, const CString& backup, const CString& user);

    CPublicData& m_owner;
    plat::Mutex m_systemNamesLock;
    std::optional<std::vector<CString>> m_systemNames;
};
