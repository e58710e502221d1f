#pragma once
// The common indicators (常用指标) the technical-analysis charts step their
// bottom indicator through: an ordered list of formula entries the user
// picks in the settings, keyed by kind character and name. The list does
// not own its entries; an expression in it carries
// CExpression::kCommonIndicator. The bottom indicators used last are
// remembered in the application profile, section "日线分析", key
// "底部技术指标列表" ("KDJ;RSI;MACD;", the latest last). The list itself
// is kept there too, in its order, under section "常用指标", key
// "指标列表", rewritten by every command that changes it, so the next
// start can restore it.

#include "formula/FormulaEntryMap.h"
#include "platform/base/CString.h"

class CFormulaMap;
class CObject;

// The program's one list, made empty on first use.
FormulaEntryMap& GetFormulaMap();

// The commands on the list; item is a formula entry (CValue) for "+" and
// "-", a CExpression for "&":
//   "+" adds an indicator (kind 1) not yet listed;
//   "-" removes it;
//   "&" records it as the bottom indicator used last (0 without an item);
//   "!" forgets every recorded one (deletes the profile section);
//   "d" empties the list.
// 1 otherwise, also for unknown commands.
int LoadIndicatorList(CObject* item, int, int, char command);

// Adds the indicators the profile kept, in their order, taking them from
// formulas; a kept name formulas no longer holds is skipped. The number
// added.
int RestoreCommonIndicators(const CFormulaMap& formulas);

// The name of the index-th entry; empty when there is none.
CString GetCommonIndicatorName(int index);
// The name of the entry before (forward false) or after the one named
// current (in any letter case), wrapping round; for a name not listed,
// the first entry backward and the last forward. Empty for an empty list.
CString GetAdjacentIndicatorName(const CString& current, bool forward);
