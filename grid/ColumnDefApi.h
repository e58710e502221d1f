#pragma once
// The registry of column groups: one program-wide map from group name to
// group, built once (by the first grid or by the main frame) and released
// when the main frame closes, which writes every definition back to
// "ColProperty.cfg" in the settings folder.
//
// A field id belongs to a group by fixed id ranges; ids between the ranges
// have no definition.

#include <initializer_list>
#include <memory>
#include <vector>

#include "grid/ColumnDef.h"
#include "grid/ColumnGroup.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// Builds every group and its definitions unless a group is registered.
void BuildColumnDefTable();
// Whether a group is registered.
bool IsColumnDefTableBuilt();
// Has the program's end release the registry, so that the definitions are
// written back when the main frame closes.
void WriteColumnDefsBackAtEnd();
// Releases every group (writing back those with the load flag) and empties
// the registry. Nothing may use a definition afterwards.
void ReleaseColumnDefTable();
// Writes back the group's definitions when it has the load flag, then
// frees the group; the registry entry stays for the caller to remove.
void ReleaseColumnGroup(const CString& groupName);

ColumnGroup* FindColumnGroup(const CString& groupName);
// The registered group names in the order they were registered.
std::vector<CString> GetColumnGroupNames();
// Enters the group under its name; nothing for an empty name or no group.
void RegisterColumnGroup(const CString& groupName, std::unique_ptr<ColumnGroup> group);
// The group name by the field's id range, empty outside every range.
CString GetColumnGroupName(WORD fieldId);
ColumnGroup* FindColumnGroupOfField(WORD fieldId);

// The field's definition, or null. In the internal group a missing
// definition is made (width 12), its file entry applied except the title.
ColumnDef* FindColumnDef(WORD fieldId);
// The definition's title, else "无".
CString GetColumnTitle(WORD fieldId);
// The definition's column style and title format words, to read and
// change in place; null without a definition.
int* GetColumnFlags(WORD fieldId);
int* GetColumnTitleFormat(WORD fieldId);

// Gives the master the link title and appends the existing definitions of
// the linked ids, which end at -1 or 0. Nothing without a master.
void LinkColumnDefs(const CString& linkTitle, WORD masterId, std::initializer_list<int> linkedIds);

// The field's value in the group's section of the file; true when it is
// not empty.
bool ReadColumnProperty(WORD fieldId, CString& value, const CString& groupName);
// Writes the definition's entry (and takes its width as saved): into the
// field's own group section and the settings folder's file unless a
// section or a file is given. Nothing without a definition.
void WriteColumnProperty(WORD fieldId, ColumnDef* def, LPCTSTR groupName = nullptr, LPCTSTR filePath = nullptr);

// The user fields of group "自定义" (ids 11324-11523), an indicator's
// column each. An id is taken while the application profile's section
// "自定义" has a value under it.
inline constexpr WORD kFirstUserField = 11324;
inline constexpr WORD kLastUserField = 11523;
// The first id not taken, or 0 when all are.
WORD NextFreeUserFieldId();
// Makes the field the indicator's column: its definition (the one grids
// may hold, changed in place) takes the name as title, width twice the
// name's length, the default formats and no style; it is written to
// "ColProperty.cfg" and the id is taken. Null outside the user fields.
ColumnDef* DefineUserColumn(WORD fieldId, const CString& name);
// Frees the id and takes the field out of its group and the file. The
// definition lives on until the registry is released, since grid items
// may still point to it. Nothing for fields of other groups.
void DeleteUserColumn(WORD fieldId);
