/*
 * Fills the colours during static initialization, so an initializer in another file may run
 * earlier and still read 0.
 */
#include "messages/StartupColours.h"

#include "platform/gdi/SystemColorApi.h"

const COLORREF StatusBarFaceColour = GetSysColor(COLOR_BTNFACE);
const std::array<COLORREF, 4> DataTipDefaultColours = {GetSysColor(COLOR_INFOBK), GetSysColor(COLOR_INFOTEXT),
                                                       GetSysColor(COLOR_INFOBK), GetSysColor(COLOR_INFOTEXT)};
