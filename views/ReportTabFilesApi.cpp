/*
 * Translates category keys to display names and back through one small table, and lists the
 * sections of the two report-tab files. The user's file is read first; when that gives nothing,
 * the shipped file is copied over it and the read is repeated, so the caller sees the shipped
 * sections from then on.
 */
#include "views/ReportTabFilesApi.h"

#include <array>
#include <utility>

#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "platform/sys/FileApi.h"

namespace {

constexpr std::array<std::pair<const char*, const char*>, 5> kCategoryNames{{
    {"1000", "沪深股票"},
    {"2000", "香港股市"},
    {"4000", "国内期货"},
    {"5000", "国际指数"},
    {"8000", "外汇市场"},
}};

}  // namespace

CString GetReportTabIniPath() { return GetAppPath(kPathSetting) + "ReportTab.ini"; }

CString GetReportTabUsrIniPath() { return GetAppPath(kPathSetting) + "ReportTabUsr.ini"; }

CString ReportTabCategoryName(const CString& key) {
    for (const auto& [categoryKey, name] : kCategoryNames) {
        if (key == categoryKey) return name;
    }
    return key;
}

CString ReportTabCategoryKey(const CString& name) {
    for (const auto& [key, categoryName] : kCategoryNames) {
        if (name == categoryName) return key;
    }
    return name;
}

std::vector<CString> ReadReportTabSections(const CString& file) {
    std::vector<CString> sections;
    GetPublicData()->ReadSectionKeys(nullptr, sections, file);
    return sections;
}

std::vector<CString> ReadUserReportTabSections() {
    std::vector<CString> sections = ReadReportTabSections(GetReportTabUsrIniPath());
    if (!sections.empty()) return sections;
    // FALSE lets the copy replace an existing file; with TRUE, a user file that exists but has no
    // sections would stay as it is.
    CopyFile(GetReportTabIniPath(), GetReportTabUsrIniPath(), FALSE);
    return ReadReportTabSections(GetReportTabUsrIniPath());
}
