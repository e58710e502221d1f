/*
 * Shows one tip at a time from a text file with one tip per line, and remembers in the
 * application's profile where to go on. The constructor opens the file and reads the first tip
 * before a window exists, so OnInitDialog finds the texts ready. Each further tip passes from
 * ReadTipLine through SplitTipLine into the members, and UpdateData carries them to the controls.
 * The reading position is saved with every tip, the startup choice only on OK.
 */
#include "shell/CTipDlg.h"

#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/core/CTime.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/ImageResources.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/sys/CFileException.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"

namespace {

constexpr char kTipSection[] = "Tip";
constexpr int kShowAtStartup = 2001;
constexpr int kMoreButton = 1266;
constexpr int kNextButton = 2002;
constexpr int kTipFrame = 2004;
constexpr int kHeaderText = 1267;
constexpr int kTipText = 1003;
constexpr int kFooterText = 1264;
constexpr int kPicturePlace = 112;
constexpr UINT kTipBitmap = 112;
constexpr int kHeaderFontPixels = 12;

// The creation time in the classic form "Fri Mar 15 10:00:00 2024".
CString CreationTimeText(const CFile& file) {
    CFileStatus status;
    if (!file.GetStatus(status)) return CString();
    const CTime time(status.m_ctime);
    // A one-digit day is padded with a blank, not a zero, so the 5th reads " 5". The text is
    // compared with the stored stamp, so changing its form would restart the tips once.
    CString day;
    day.Format("%2d", time.GetDay());
    return time.Format("%a %b ") + day + time.Format(" %H:%M:%S %Y");
}

}  // namespace

BEGIN_MESSAGE_MAP(CTipDlg, CZelBaseDialog)
    ON_COMMAND(kNextButton, &CTipDlg::OnNextTip)
    ON_WM_CTLCOLOR()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CTipDlg::CTipDlg(CWnd* pParent) : CZelBaseDialog(IDD, pParent) {
    CWinApp* app = AfxGetApp();
    // The stored value is inverted: 0, or no entry, means the box is ticked, and OnOK writes it
    // the same way.
    m_bStartup = app->GetProfileInt(kTipSection, "StartUp", 0) == 0;
    OpenTips();
}

CTipDlg::~CTipDlg() {
    if (m_bFileOpen) m_file.Close();
}

void CTipDlg::OpenTips() {
    const CString path = GetAppPath(kPathSetting) + "tips.txt";
    m_bFileOpen = m_file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeText);
    // The message takes the tip's place, and OnInitDialog greys the next button.
    if (!m_bFileOpen) {
        m_strHeader = "Oops!";
        m_strTip = "文件不存在！";
        return;
    }
    CWinApp* app = AfxGetApp();
    ULONGLONG start = app->GetProfileInt(kTipSection, "FilePos", 0);
    const CString stamp = CreationTimeText(m_file);
    // Another creation time means another file, for which the saved position has no meaning, so
    // reading starts from the top.
    if (stamp != app->GetProfileString(kTipSection, "TimeStamp")) {
        app->WriteProfileString(kTipSection, "TimeStamp", stamp);
        start = 0;
    }
    // The file may have become shorter: a saved 900 in a file of 500 bytes goes back to 0. A
    // position exactly at the end passes, and ReadTipLine wraps round.
    if (start > m_file.GetLength()) start = 0;
    m_file.Seek(static_cast<LONGLONG>(start), CFile::begin);
    GetNextTip();
}

void CTipDlg::GetNextTip() {
    if (!m_bFileOpen || m_file.GetLength() == 0) return;
    const CString line = ReadTipLine();
    // After the read the position is the start of the following line, so the next opening
    // continues there.
    AfxGetApp()->WriteProfileInt(kTipSection, "FilePos", static_cast<int>(m_file.GetPosition()));
    SplitTipLine(line);
}

CString CTipDlg::ReadTipLine() {
    CString line;
    // Fails only when nothing is left to read; the code below then rewinds and delivers the first
    // line.
    if (m_file.ReadString(line)) return line;
    for (;;) {
        try {
            m_file.SeekToBegin();
            break;
        } catch (CFileException* e) {
            e->Delete();
            ::MessageBox(m_hWnd, "读取每日一贴文件时发生错误！", "错误", MB_ICONWARNING);
        }
    }
    // A file emptied meanwhile gives an empty tip.
    m_file.ReadString(line);
    return line;
}

void CTipDlg::SplitTipLine(const CString& line) {
    // Defaults are set first, so nothing of the previous tip remains when a line has fewer fields.
    m_strHeader = "您是否知道...";
    m_strFooter.Empty();
    m_helpContext = 0;
    // A line is tip, header and footer separated by tabs. "A<tab>B<tab> C" gives tip "A", header
    // "B" and footer "C"; "A<tab><tab>C" keeps the default header.
    const int tab = line.Find('\t');
    if (tab < 0) {
        m_strTip = line;
        return;
    }
    m_strTip = line.Left(tab);
    const CString rest = line.Mid(tab + 1);
    const int second = rest.Find('\t');
    if (second < 0) {
        m_strHeader = rest;
        return;
    }
    if (second > 0) m_strHeader = rest.Left(second);
    m_strFooter = rest.Mid(second + 1);
    m_strFooter.TrimLeft(" \t");
}

void CTipDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, kShowAtStartup, m_bStartup);
    DDX_Text(pDX, kTipText, m_strTip);
    DDX_Text(pDX, kFooterText, m_strFooter);
    DDX_Text(pDX, kHeaderText, m_strHeader);
}

BOOL CTipDlg::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    GetDlgItem(kNextButton)->EnableWindow(m_bFileOpen);
    GetDlgItem(kMoreButton)->EnableWindow(m_helpContext != 0);
    m_headerFont = CPublicData::CreateFont("宋体", kHeaderFontPixels, 0);
    // The control uses the font without owning it, so the member has to keep it alive while the
    // dialog shows.
    if (m_headerFont) SendDlgItemMessage(kHeaderText, WM_SETFONT, HFONT(*m_headerFont).value, TRUE);
    return TRUE;
}

void CTipDlg::OnNextTip() {
    // Fetches the checkbox first; otherwise UpdateData(FALSE) below would undo a tick the user has
    // just changed.
    UpdateData(TRUE);
    GetNextTip();
    GetDlgItem(kMoreButton)->EnableWindow(m_helpContext != 0);
    UpdateData(FALSE);
}

void CTipDlg::OnOK() {
    UpdateData(TRUE);
    AfxGetApp()->WriteProfileInt(kTipSection, "StartUp", m_bStartup ? 0 : 1);
    CZelBaseDialog::OnOK();
}

HBRUSH CTipDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    const int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
    if (id == kTipText || id == kFooterText || id == kHeaderText) {
        // White matches the area PaintPicture fills behind these texts. A stock brush need not be
        // deleted.
        return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    }
    return CZelBaseDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CTipDlg::OnPaint() {
    {
        // The inner block ends this paint DC before the base class starts its own painting.
        CPaintDC dc(this);
        PaintPicture(dc);
    }
    CZelBaseDialog::OnPaint();
}

void CTipDlg::PaintPicture(CDC& dc) {
    CRect white;
    GetDlgItem(kTipFrame)->GetWindowRect(&white);
    ScreenToClient(&white);
    white.DeflateRect(6, 6);
    dc.FillSolidRect(&white, RGB(255, 255, 255));
    CBitmap bitmap;
    if (!bitmap.Attach(LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(kTipBitmap)))) return;
    BITMAP info{};
    bitmap.GetBitmap(&info);
    CRect place;
    GetDlgItem(kPicturePlace)->GetWindowRect(&place);
    ScreenToClient(&place);
    // The placeholder control gives only the position; the size comes from the bitmap.
    const CRect picture(place.TopLeft(), CSize(info.bmWidth, info.bmHeight));
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    dc.FillSolidRect(CRect(white.left, white.top, picture.right, white.bottom), shadow);
    // The picture's white background takes the band's colour.
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&bitmap);
    CBrush brush(shadow);
    CBrush* oldBrush = memory.SelectObject(&brush);
    // Fills only the white area connected to the top left corner; white enclosed within the
    // picture stays.
    memory.ExtFloodFill(0, 0, RGB(255, 255, 255), FLOODFILLSURFACE);
    // A GDI object must not be deleted while selected, so brush and bitmap are both swapped out
    // before their destructors run.
    memory.SelectObject(oldBrush);
    dc.BitBlt(picture.left, picture.top, picture.Width(), picture.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}
