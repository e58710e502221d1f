#pragma once
// The user's rights as the servers grant them: the program-wide record
// against which information items, groups and lists are filtered while
// the rights are in force. The information service fills the maps; the
// login handling writes userBlock and the report server's address. Main
// thread only.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// An entry of the group and list maps: the value the lookups answer.
struct UserRightsEntry {
    std::int32_t value = 0;
    CString text;
    std::int32_t field = 0;
    CString text2;
};

class CUserRights {
public:
    static constexpr int kUserBlockSize = 78;

    CUserRights() = default;
    CUserRights(const CUserRights&) = delete;
    CUserRights& operator=(const CUserRights&) = delete;

    BOOL IsEnabled() const { return enabled != 0; }
    // While in force, an information id listed with a nonzero value is
    // hidden: 0; else 1.
    BOOL CanViewInfo(DWORD id) const;
    BOOL IsUserId(DWORD id) const { return id == userId; }
    // The list's value, 1 for a list that is not there.
    int LookupListValue(LPCTSTR name) const;
    // With the list there and the rights in force: the group's value, 0
    // for a group that is not there; else 1.
    int LookupGroupValue(LPCTSTR listName, LPCTSTR groupName) const;
    // While in force, a group listed with a nonzero value is hidden: 0; else 1.
    BOOL CanViewGroup(LPCTSTR name) const;
    // Empties the four maps; the other fields keep their values.
    void Clear();

    // The user of the consulting service, as its requests name him: the
    // department number (l_depart_no), user number and user name.
    std::int32_t DepartmentNumber() const { return value1; }
    void SetDepartmentNumber(std::int32_t number) { value1 = number; }
    const CString& UserNumber() const { return text2; }
    const CString& UserName() const { return text3; }
    void SetUserName(const CString& name) { text3 = name; }
    // The current grade: its number as text (the grade code) and name.
    const CString& GradeText() const { return text1; }
    const CString& GradeName() const { return text4; }
    // The grades the user may apply for, one a CR LF line, the highest first.
    const CString& GradeList() const { return text6; }
    // The application modes the user may take (1 allowed).
    BOOL AllowsDailyAssetsMode() const { return value5 == 1; }
    BOOL AllowsMemberMode() const { return value6 == 1; }
    // The research reports: the report server's address put in front of
    // every report URL, the stocks asked at once (0 no limit) and the
    // reports asked per stock, for research reports and the information
    // express, and for the report search.
    const CString& ReportServerAddress() const { return text5; }
    std::int32_t ReportStockLimit() const { return value7; }
    std::int32_t SearchStockLimit() const { return value8; }
    std::int32_t ReportCount() const { return value9; }
    std::int32_t SearchCount() const { return value10; }

    BYTE userBlock[kUserBlockSize] = {};
    signed char enabled = 0;
    std::map<std::string, UserRightsEntry> groupMap;
    std::map<DWORD, std::int32_t> infoMap;
    std::map<std::string, UserRightsEntry> listMap;
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
    DWORD userId = 0;
    CString text1;
    std::int32_t value3 = 0;
    std::int32_t value4 = 1;
    CString text2;
    CString text3;
    std::int32_t value5 = 0;
    std::int32_t value6 = 0;
    CString text4;
    std::int32_t value7 = 0;
    std::int32_t value8 = 0;
    std::int32_t value9 = 0;
    std::int32_t value10 = 0;
    CString text5;
    std::int32_t value11 = -1;
    std::int32_t value12 = -1;
    CString text6;
    std::int32_t value13 = 1;
    std::int32_t value14 = 1;
    std::map<std::string, CString> nameMap;
    CString text7;
};

// The program's record, made on first use.
CUserRights& GetUserRights();

// The section of a login answer's configuration text with the user's
// rights, and its key naming the report server's address.
inline constexpr char kUserRightsSection[] = "用户权限";
inline constexpr char kReportServerKey[] = "研报服务器";
// The report server's address of the program's record taken from a login
// answer's configuration text holding the rights' section; empty when the
// section names none.
void TakeReportServerAddress(std::string_view configurationText);
