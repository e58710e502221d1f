#pragma once
// The consulting service's action texts: key and value lines whose first
// line names the action ("Action=getdepartment"), and the grade,
// department and service tables and combo boxes the publishing dialog
// fills from their answers. A data line is a name, "=" and items "key|value"
// separated by the byte 0x02.

#include <map>
#include <vector>

#include "info/InfoEntryMap.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CComboBox;
class CWnd;

// Rows of texts; row 0 holds the column titles.
using ServiceTable = std::vector<std::vector<CString>>;
// Service number -> the kind it belongs to.
using ServiceKindMap = std::map<LONG, LONG>;

// The value of the first "key=value" line whose key matches (any case); 0
// without one (a line without a value does not count).
int FindKeyValue(LPCTSTR key, CString& value, const std::vector<CString>& lines);
// That value as a decimal number; 0 without one.
int GetKeyValueInt(LPCTSTR key, CString& value, const std::vector<CString>& lines);
// The action line ("Action=" + name + CR LF), the items' keys and values;
// 1 when at least one item was read.
int ParseActionItems(const CString& line, CString& action, std::vector<CString>& keys, std::vector<CString>& values);
// Each text as an unsigned number (0xFFFFFFFF when it is none); 0 for no
// texts or no array.
int ParseUIntList(const std::vector<CString>& texts, std::vector<UINT>* numbers);
// The key of the entry shown at that position.
int FindKeyByOrder(LONG order, LONG& key, const InfoEntryMap& map);
// The names in the box by order, each with its key as item data. Mode 0
// selects the position `selection`; any other mode lists the highest
// order first and, when the user has a grade list, selects its first
// grade.
int FillComboFromMap(const InfoEntryMap& map, CComboBox* combo, int mode, int selection);
// Departments from the answer's items, into the map and the box.
int FillDepartmentMap(InfoEntryMap& map, const std::vector<CString>& keys, const std::vector<CString>& values,
                      CComboBox* combo, int selection);
// Services and their kinds from the answer's items.
int FillServiceTables(ServiceKindMap& serviceKinds, InfoEntryMap& services, InfoEntryMap& kinds,
                      const std::vector<CString>& keys, const std::vector<CString>& values);
// Grades with their ranges and fees; 0 when a grade had to be skipped.
int FillRankTables(InfoEntryMap& grades, ServiceTable& ranges, ServiceTable& fees, const std::vector<CString>& keys,
                   const std::vector<CString>& values);
// The item data of an entry (index < 0: the selected one).
int GetComboSelectedData(CComboBox* combo, DWORD_PTR& value, int index);
// The trimmed text of a control or window; whether it is not empty.
int GetDlgItemTextTrimmed(CWnd* window, int id, CString& text);
int GetWindowTextTrimmed(CWnd* window, CString& text);
