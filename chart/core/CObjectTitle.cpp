/*
 * Keeps a display name that an empty, non-null text still replaces.
 */
#include "chart/core/CObjectTitle.h"

void CObjectTitle::SetTitle(LPCTSTR text) {
    if (text != nullptr) m_strTitle = text;
}
