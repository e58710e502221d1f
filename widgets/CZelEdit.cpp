/*
 * Reduces CEdit's creation result to -1 or 0, and routes creation and the reflected colour message
 * here through the message map.
 */
#include "widgets/CZelEdit.h"

#include "platform/afx/MessageMap.h"

IMPLEMENT_DYNAMIC(CZelEdit, CEdit)

BEGIN_MESSAGE_MAP(CZelEdit, CEdit)
    ON_WM_CREATE()
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CZelEdit::CZelEdit() = default;

CZelEdit::~CZelEdit() = default;

int CZelEdit::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CEdit::OnCreate(lpCreateStruct) == -1 ? -1 : 0; }

HBRUSH CZelEdit::CtlColor(CDC*, UINT) { return HBRUSH(); }
