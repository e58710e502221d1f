#pragma once
// The global display-settings object: everything that decides how windows
// look and behave across the terminal. There is exactly one, a static
// instance whose address never changes, reached through GetPublicData.
//
// Its profile operations take a first and a second file: an empty first
// file is replaced by the second, both empty by the default profile file;
// the first file is consulted, then the second, so a value found in the
// second file wins.

#include <vector>

#include "foundation/BlockLists.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CPublicData {
public:
    CPublicData() = default;
    CPublicData(const CPublicData&) = delete;
    CPublicData& operator=(const CPublicData&) = delete;
    virtual ~CPublicData() = default;

    // The colour, font and option items with their lookups, the font zoom,
    // the page style state and the formula tables belong here too; they
    // arrive with the settings they serve.

    // Appends the key names of the section (a null section: the section
    // names) of the first file, then of the second. A section whose keys
    // the profile does not report gives its raw lines. 1 when the first
    // file was read, the second file's result when the first is missing,
    // 0 when neither exists or the first is empty.
    int ReadSectionKeys(LPCTSTR section, std::vector<CString>& keys, CString file,
                        CString secondFile = CString());
    // The value (at most 127 bytes) into value, left alone when none is
    // found; empty values count as absent. 1 when a value was found.
    int ReadIniString(LPCTSTR section, LPCTSTR key, CString& value, CString file,
                      CString secondFile = CString());
    // Writes to each of the files that exists; never creates one. 1 when
    // the first file was written, else the second file's result.
    int WriteIniString(LPCTSTR section, LPCTSTR key, LPCTSTR value, CString file,
                       CString secondFile = CString());
    // Appends the ";"-separated integers of the value in the default
    // profile file (empty pieces dropped, "x7" reads 0); 0 when there is
    // no value.
    int ReadIniIntList(LPCTSTR section, LPCTSTR key, std::vector<int>& list);
    // The integer (0 when absent) of the file, the default profile file for
    // null; 0 with value left alone when the file is missing.
    int ReadIniInt(LPCTSTR section, LPCTSTR key, int& value, LPCTSTR file = nullptr);

    // The block lists and definition files (BlockLists.h).
    int FillBlockList(int kind, std::vector<CString>* names, LPCTSTR stopName = nullptr);
    int GetSystemBlockCount();
    CString GetSystemBlockName(int index);
    bool IsBlockNameUsed(LPCTSTR name);
    int WriteBlockDefinitions(LPCTSTR name, LPCTSTR category, LPCTSTR file, BlockDefinitionOp op,
                              LPCTSTR newName = nullptr, LPCTSTR secondFile = nullptr);
    int RebuildBlockDef();
    // Tests start each case with no cached system block names.
    void ResetSystemBlockNames() { m_blockLists.ResetSystemBlockNames(); }

private:
    BlockLists m_blockLists{*this};
};

// The one instance; never null.
CPublicData* GetPublicData();
