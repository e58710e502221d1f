#pragma once
// The data exchange calls of DoDataExchange. A DDX_ call moves one
// control's value to a member (pDX->m_bSaveAndValidate) or back; a text
// that is not a number of the member's kind is refused with the
// framework's message (AFX_IDP_PARSE_...). A DDV_ call after the DDX_
// call of its field checks the member while saving and refuses it with a
// message naming the limits; DDV_MaxChars also limits an edit's length
// while loading. A refusal gives the field the focus and ends the
// exchange (CDataExchange::Fail).

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CDataExchange;
class CWnd;

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
// Loading writes 6 significant digits for a float, 15 for a double.
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
// A check box's state: 0, 1, or 2 for indeterminate.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// nIDC is the first radio button of a group: the index of the checked
// one, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// The selected item of a list box or combo box: its index (-1 for none),
// or its text (empty for none). Loading a string selects the first item it
// starts; a combo box with an edit shows the string itself when no item
// matches.
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
// Attaches the control nIDC to rControl (once), which then gets its
// messages; a control that cannot be attached ends the exchange.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
