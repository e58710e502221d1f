#include "platform/afx/CPrintInfo.h"

#include "platform/afx/PrintDialogApi.h"
#include "platform/gdi/DeviceContextApi.h"

CPrintInfo::CPrintInfo()
    : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)), dialog_(m_pPD) {}

// A printer DC the job did not take goes with the dialog.
CPrintInfo::~CPrintInfo() {
    if (m_pPD->m_pd.hDC) ::DeleteDC(m_pPD->m_pd.hDC);
}

UINT CPrintInfo::GetFromPage() const { return m_pPD->PrintRange() ? m_pPD->GetFromPage() : GetMinPage(); }

UINT CPrintInfo::GetToPage() const { return m_pPD->PrintRange() ? m_pPD->GetToPage() : GetMaxPage(); }
