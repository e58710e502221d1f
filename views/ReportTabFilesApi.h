#pragma once
// The report-tab files: "ReportTab.ini", shipped, and the user's own
// "ReportTabUsr.ini", both in the settings folder, with one section per
// market class keyed "1000", "2000" ... and shown by its category name.

#include <vector>

#include "platform/base/CString.h"

inline constexpr char kHiddenReportTabSection[] = "股票风格";

CString GetReportTabIniPath();
CString GetReportTabUsrIniPath();

// "1000" "沪深股票", "2000" "香港股市", "4000" "国内期货", "5000" "国际指数",
// "8000" "外汇市场"; any other key is its own name.
CString ReportTabCategoryName(const CString& key);
// The other way; any other name is its own key.
CString ReportTabCategoryKey(const CString& name);

// The section names of the file, in file order.
std::vector<CString> ReadReportTabSections(const CString& file);
// The user file's sections; when it cannot be read or has none, the
// shipped file is copied over it first.
std::vector<CString> ReadUserReportTabSections();
