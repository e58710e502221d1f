/*
 * Reads one profile string and splits it twice, at semicolons into groups and at commas into
 * names. Records are appended, so the count returned includes those the list already held.
 */
#include "views/TabFormulaGroupApi.h"

#include "platform/afx/CWinApp.h"

int ParseTabFormulaGroups(LPCTSTR section, LPCTSTR key, std::vector<IndicatorGroupEntry>& out) {
    CWinApp* app = AfxGetApp();
    const CString value = app != nullptr ? app->GetProfileString(section, key, "") : CString();
    int groupAt = 0;
    // Both scans keep their own position and end when it turns negative: "A,x,y;B" gives A with x
    // and y, then B with no further names.
    for (CString group = value.Tokenize(";", groupAt); groupAt >= 0; group = value.Tokenize(";", groupAt)) {
        IndicatorGroupEntry record;
        int nameAt = 0;
        record.first = group.Tokenize(",", nameAt);
        for (CString name = group.Tokenize(",", nameAt); nameAt >= 0; name = group.Tokenize(",", nameAt)) {
            record.further.push_back(name);
        }
        out.push_back(std::move(record));
    }
    return static_cast<int>(out.size());
}
