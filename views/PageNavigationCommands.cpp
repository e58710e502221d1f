#include "views/PageNavigationCommands.h"

#include "frame/SystemCommandIds.h"
#include "platform/afx/MessageMap.h"
#include "views/CViewCutPage.h"

BEGIN_MESSAGE_MAP(PageNavigationCommands, CCmdTarget)
    ON_COMMAND(syscmd::kTechnicalPage, &PageNavigationCommands::OnTechnicalPage)
    ON_COMMAND(syscmd::kTrendPage, &PageNavigationCommands::OnTrendPage)
    ON_COMMAND(syscmd::kTradeDetails, &PageNavigationCommands::OnTradeDetails)
    ON_COMMAND(syscmd::kPriceTable, &PageNavigationCommands::OnPriceTable)
    ON_COMMAND(syscmd::kGoBack, &PageNavigationCommands::OnBack)
    ON_COMMAND(syscmd::kAutoPageTurn, &PageNavigationCommands::OnAutoPageTurn)
END_MESSAGE_MAP()

void PageNavigationCommands::OnTechnicalPage() { m_view.SwitchToTechPage(nullptr); }

void PageNavigationCommands::OnTrendPage() { m_view.OpenStockTrendPage(); }

void PageNavigationCommands::OnTradeDetails() { m_view.ShowTradeDetails(&m_view, nullptr); }

void PageNavigationCommands::OnPriceTable() { m_view.ShowPriceVolumeTable(&m_view, nullptr); }

void PageNavigationCommands::OnBack() { m_view.OnEscape(1); }

void PageNavigationCommands::OnAutoPageTurn() { m_view.SetAutoPageTimer(!m_view.IsAutoPageTurning()); }
