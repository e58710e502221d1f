/*
 * Stores the data window's limits as given, without ordering them.
 */
#include "chart/paint/CAreaStatChart.h"

void CAreaStatChart::SetXYRange(double xMin, double yMin, double xMax, double yMax) {
    m_dDataXMin = xMin;
    m_dDataYMin = yMin;
    m_dDataXMax = xMax;
    m_dDataYMax = yMax;
}
