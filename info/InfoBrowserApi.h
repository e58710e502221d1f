#pragma once
// The program's pop-up information browser, which the information trees,
// favourites, charts' information marks, the ticker and the downloads use
// to show information.

#include "info/InfoBrowseParams.h"

class CWnd;
class CDlgKxInfoDataBrowse;

// Makes the pop-up browser when there is none (the given parent), loads
// the titles into it and restores it when minimised; null when its
// window cannot be made.
CDlgKxInfoDataBrowse* OpenInfoBrowseDialog(CWnd* parent, const InfoBrowseParams& params);
