#pragma once
// The program's pop-up information browser, which the information trees,
// favourites, charts' information marks, the ticker and the downloads use
// to show information.

#include <vector>

#include "disk/info/InfoFolders.h"
#include "info/InfoBrowseParams.h"

class CWnd;
class CDlgKxInfoDataBrowse;
struct ChartInfoRequest;

// Makes the pop-up browser when there is none (the given parent), loads
// the titles into it and shows it, or restores it when minimised; null
// when its window cannot be made.
CDlgKxInfoDataBrowse* OpenInfoBrowseDialog(CWnd* parent, const InfoBrowseParams& params);
// The favourite records in the pop-up browser under the caption; kind and
// path as InfoBrowseParams takes them. Nothing without records.
void ShowInfoRecords(const std::vector<InfoFavRecord>& records, BYTE kind, const CString& caption,
                     const CString& path);
// The index records of the path entry in the pop-up browser over the
// parent, the first one shown, under the caption; the stock they were
// picked for (null: none) is the one its refreshes ask for. Nothing
// without records.
void ShowInfoIndexRecords(CWnd* parent, const InfoPathFields& path, const std::vector<InfoIndexRecord>& records,
                          const CString& caption, const StockCode* stock);
// A chart's information in the pop-up browser, over the chart's window.
void OpenChartInfo(const ChartInfoRequest& request);
