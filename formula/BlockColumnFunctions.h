#pragma once
// The block report's column functions ("BK_..."), computed by the block
// report job over a block's member stocks, each a NowQuoteRecord:
//   BK_ZHANGDIEFUDU    the members' mean change against the previous close, %
//   BK_Q_ZHANGDIEFUDU  the change of the members' circulating value, %
//   BK_VOL, BK_AMOUNT  the members' volume (lots) and amount, summed
//   BK_DEAL            the share of members that traded, %
//   BK_HUANSHOULV      the members' volume in shares against their circulating
//                      shares, each counted as the stock table's turnover
//                      counts them, %
//   BK_SHIYING         the members' circulating value against their earnings
//   BK_LINGZHANG, BK_LINGDIE  the member that rose most (fell most)
//   BK_NUM             the number of members with a quote
// A column without a member that has what it needs gets no value.

#include "formula/ReportColumnDef.h"
#include "platform/base/CString.h"

// The function of the name (upper case); null for a name that is none.
ReportColumnFunction FindBlockColumnFunction(const CString& name);
