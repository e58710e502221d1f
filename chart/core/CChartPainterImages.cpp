// The painter's bitmap files from the face folders and the images of a
// scatter series.

#include <algorithm>

#include "chart/core/CChartPainter.h"
#include "chart/core/ChartPenSelection.h"
#include "chart/core/ChartValueApi.h"
#include "chart/core/ValueImagePoint.h"
#include "foundation/ColorItem.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "widgets/BitmapLoading.h"
#include "widgets/SkinImageApi.h"

namespace {

// A range this close to 0 counts as 1.
double UsableSpan(double span) { return span > -0.000005 && span < 0.00005 ? 1.0 : span; }

}  // namespace

// Loads a bitmap file and copies it to dc with its top at y. From face 1 up the name is looked up
// among the skin images; below that it is the path itself. Returns FALSE if the file or the memory
// context cannot be made ready.
BOOL CChartPainter::DrawBitmapFile(CDC* dc, int x, int y, LPCTSTR fileName, int face, int mode) {
    const CString path = face >= 1 ? GetSkinImagePath(fileName, face) : CString(fileName);
    CBitmap picture;
    if (!LoadBmpFile(&picture, path, nullptr)) return FALSE;
    BITMAP info{};
    picture.GetBitmap(&info);
    CDC memory;
    if (!memory.CreateCompatibleDC(dc)) return FALSE;
    CBitmap* previous = memory.SelectObject(&picture);
    const int w = info.bmWidth;
    const int h = info.bmHeight;
    if ((mode & 0xFFFF) == 1) {
        // Centred on x and widened by the high word.
        const int e = static_cast<int>(static_cast<unsigned>(mode) >> 16);
        // With x 100, a picture 20 wide and e 8, the target starts at 86 and is 28 wide, so it
        // reaches 114 and stays centred on x.
        dc->StretchBlt(x - e / 2 - w / 2, y, w + e, h, &memory, 0, 0, w, h, SRCCOPY);
    } else {
        dc->BitBlt(x, y, w, h, &memory, 0, 0, SRCCOPY);
    }
    // GDI cannot delete a bitmap that is still selected, so the earlier one goes back before
    // picture and memory are destroyed.
    memory.SelectObject(previous);
    return TRUE;
}

BOOL CChartPainter::DrawNumberedBitmap(CDC* dc, int x, int y, int number, int face, int mode) {
    CString name;
    // Number 7 becomes 7.bmp, looked up in the given face.
    name.Format("%i.bmp", number);
    return DrawBitmapFile(dc, x, y, name, face, mode);
}

// Places an image at each valid point, scaled to the painter's value ranges. points must hold at
// least start + count entries.
void CChartPainter::DrawValueImages(const ValueImagePoint* points, int start, int count, const ColorItem& penItem) {
    if (points == nullptr || count <= 0 || start < 0) return;
    CPen pen;
    MakeItemPen(pen, penItem);
    const ChartPenSelection selection(m_pDC, &pen, nullptr);
    const double xSpan = UsableSpan(m_dXMax - m_dXMin);
    const double ySpan = UsableSpan(m_dMax - m_dMin);
    for (int i = start; i < start + count; ++i) {
        const ValueImagePoint& point = points[i];
        if (!AreDoubleValuesValid(&point.x, &point.y)) continue;
        // A margin of 8 pixels is kept on both sides, hence the 16 taken off the height. With
        // bottom 300, height 216 and a value halfway up the range, the row is 300 - 100 - 8 = 192.
        // Values outside the range stop at the border.
        const int y = std::clamp(m_rcChart.bottom - Trunc((point.y - m_dMin) / ySpan * (m_nChartHeight - 16)) - 8,
                                 m_rcChart.top, m_rcChart.bottom);
        const int x = std::clamp(m_rcChart.left + 8 + Trunc((point.x - m_dXMin) / xSpan * (m_nChartWidth - 16)),
                                 m_rcChart.left, m_rcChart.right);
        // x and y are the centre so far; taking off 8 gives the image's top left corner.
        DrawChartImage(point.image, x - 8, y - 8, FALSE);
    }
}
