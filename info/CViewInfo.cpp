/*
 * Shows information about a stock as a strip of titles over a text pane, an embedded web view or a
 * list. A request without a selected title asks for the index; OnIndexAnswer turns the answer into
 * titles, and selecting one sends a second request for its content. A provider setting that holds
 * a web address opens the web view instead. m_nHtmlMode picks text or web, m_nF10StripState keeps
 * the strip beside a web page, and RecalcLayout applies both. The titles point into m_records, so
 * the two must be renewed together.
 */
#include "info/CViewInfo.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/FixedText.h"
#include "comm/InfoPacketLayout.h"
#include "comm/MainIndexCodeApi.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockCode.h"
#include "disk/info/InfoFolders.h"
#include "disk/info/InfoIndexApi.h"
#include "disk/info/InfoRequestApi.h"
#include "formula/CZelMainLink.h"
#include "formula/DragDataRecord.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/ColorItem.h"
#include "foundation/DibFiles.h"
#include "foundation/FontItem.h"
#include "foundation/IniFile.h"
#include "foundation/PageWord.h"
#include "foundation/TextSplit.h"
#include "foundation/ViewFlagBits.h"
#include "frame/TreeIniApi.h"
#include "info/CDlgKxInfoDataBrowse.h"
#include "info/CInfoTextCtrl.h"
#include "info/CKxDlgZiXunSetting.h"
#include "info/CKxHtmlManView.h"
#include "info/CKxIEView.h"
#include "info/InfoHtmlDocument.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/MenuStructs.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/controls/TabConstants.h"
#include "platform/controls/TabStructs.h"
#include "platform/core/CArchive.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "shell/MainFrameCaptionApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageKindApi.h"
#include "views/CZelCoolTab.h"
#include "views/CoolTabItem.h"
#include "views/CoolTabNotify.h"
#include "views/ExportFileChoice.h"
#include "widgets/CKxListBoxIndex.h"
#include "widgets/CZelListCtrlBase.h"

IMPLEMENT_DYNCREATE(CViewInfo, CViewCutPage)
REGISTER_CLASS_ROLE(CViewInfo, ClassRole::kInfoView);
REGISTER_PAGE_KIND(CViewInfo, .frameType = kPageTypeInfo, .menuBar = 26022, .popupMenu = 26022,
                   .templates = {kPageTypeInfo, kPageTypeBrowser}, .namedInPageFiles = true);

// WM_CREATE and WM_SIZE reach this class's own handlers, which call OnCreateView and OnSizeLayout
// themselves; without those calls the base view's part of creation and layout would not run.
BEGIN_MESSAGE_MAP(CViewInfo, CViewCutPage)
    JS_WM_ENTRY(WM_CREATE, CreateInt, int (ThisClass::*)(LPCREATESTRUCT), OnCreateInfo)
    JS_WM_ENTRY(WM_SIZE, Size, void (ThisClass::*)(UINT, int, int), OnSizeInfo)
    ON_WM_DESTROY()
    ON_REGISTERED_MESSAGE(g_msgChangeActiveTab, &CViewInfo::OnTitleNotify)
    ON_MESSAGE(CViewInfo::kListOpenMessage, &CViewInfo::OnListOpen)
    ON_COMMAND_RANGE(28464, 28489, &CViewInfo::OnTextPaneCommand)
    ON_WM_CHAR()
    ON_COMMAND(CViewInfo::kExportCommand, &CViewInfo::OnExportCommand)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CViewInfo::OnPrintPreview)
    ON_REGISTERED_MESSAGE(g_msgPrintOnPrint, &CViewInfo::OnPrintNotice)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kTitleStripStyle = CZelCoolTab::kDefaultStyle | CZelCoolTab::kDark;
constexpr int kTitleFontMember = 20;
constexpr DWORD kTitleTabFlags = 9;
// The "%s" of these three keys takes the market's name when BuildF10Request looks up the
// provider's setting. The request to the server carries the key with its "%s" still in place.
constexpr char kF10PathFormat[] = "%sF10资讯路径";
constexpr char kIntradayPathFormat[] = "%s分时资讯路径";
constexpr char kAfterHoursPathFormat[] = "%s盘后资讯路径";
constexpr char kInfoPathFile[] = "infopath.ini";
constexpr char kProviderButtonText[] = "配置^";
constexpr char kFundamentalTitle[] = "基本面分析";
constexpr char kBrowserTitle[] = "浏览器";
constexpr char kNoStockTitle[] = "信息浏览";
constexpr char kHtmlTabTitle[] = "[个股资料]";
// The HTML view's options on an embedded web page.
constexpr DWORD kEmbeddedHtmlOptions = CKxHtmlManView::kViewFlagTabMenu | viewflag::kEmbeddedPage | viewflag::kNested;
// The bit lies above the low 16 bits of the page word, so ShowUrl, which replaces just the low
// half, leaves it set and GetTitleText still finds it.
constexpr DWORD kFundamentalStyle = 0x20000;
// Provider entries in the menu use the ids from 1 upwards, so this id has to stay above the number
// of providers.
constexpr UINT kProviderSettings = 1024;
// TPM_RETURNCMD makes TrackPopupMenu return the chosen id, or 0 when the menu is dismissed;
// TPM_NONOTIFY keeps the menu from sending messages to the view.
constexpr UINT kMenuTrackFlags = TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY;
constexpr int kStockCodeChars = 6;
// The flag word of a character another window hands on.
constexpr UINT kForwardedCharFlags = 0xFFFF;
// The repeat and flag word of a key that keeps the title strip up.
constexpr UINT kStripKeyWord = 0x1000;
// Position in an index record's bytes: a value other than 0 makes WriteInfoHtml declare BIG5, and
// 0 makes it declare gb2312.
constexpr int kCharsetByte = 199;
constexpr char kCustomItemsFile[] = "userdefinfo.ini";
// A customised item "1,address" is a web address.
constexpr char kCustomAddressKind[] = "1";
constexpr char kExportFailed[] = "导出文件失败!";
constexpr int kPictureExport = 2;

CString InfoSettingsFile() { return GetAppPath(kPathSetting) + kInfoPathFile; }

// The providers of "infopath.ini", in file order.
std::vector<CString> InfoProviders() {
    std::vector<CString> sections;
    IniReadSectionKeys(nullptr, sections, InfoSettingsFile());
    return sections;
}

// "%s" replaced by the text; other '%' stay as they are.
CString FillPercentS(CString format, const CString& text) {
    // A plain replacement is used because the format can be a web address: an escape such as "%20"
    // would be read as a conversion by a printf-style call.
    format.Replace("%s", text);
    return format;
}

CString StockCodeText(const StockCode& code) {
    // The cut comes before the trim, so a shorter code padded with blanks loses its padding: "0700
    // " becomes "0700  " and then "0700".
    CString text = code.GetCode().Left(kStockCodeChars);
    text.Trim();
    return text;
}

}  // namespace

CViewInfo::CViewInfo() = default;

CViewInfo::~CViewInfo() = default;

// Creation and layout.

int CViewInfo::OnCreateInfo(LPCREATESTRUCT lpCreateStruct) {
    if (OnCreateView(lpCreateStruct) == -1) return -1;
    CreatePanes();
    ShowBottomTabs(0);
    return 0;
}

// Loads the command tabs below the page once. Without a window it returns 0 and does nothing, so
// it can be called early and again later; when the strip already has items it just removes the
// selection.
int CViewInfo::UpdatePageTabs() {
    if (!::IsWindow(m_hWnd)) return 0;
    CZelCoolTab* strip = BottomTabs().Strip();
    if (strip && strip->GetItemCount() > 0) {
        strip->SetCurSel(-1, FALSE);
        return 1;
    }
    ShowBottomTabs(0, strip);
    if (m_pTitleStrip) m_pTitleStrip->UpdateFont();
    BottomTabs().FillFromMenu(kCommandTabsMenu, strip);
    // The strip gets the show flag only after filling, and only if the menu supplied at least one
    // tab; otherwise it stays without the flag and takes no part in the page.
    ShowBottomTabs(strip && strip->GetItemCount() > 0 ? viewflag::kShowTabs : 0, strip);
    RecalcLayout();
    return 1;
}

void CViewInfo::OnInitialUpdate() {
    CViewCutPage::OnInitialUpdate();
    UpdateCaption();
    CreatePanes();
    // A page record taken before the window was made loaded no tabs.
    UpdatePageTabs();
}

// Called both on creation and from OnInitialUpdate. The test on the first line makes the second
// call harmless, and it also means that a strip removed later is not built again while the text
// pane exists.
void CViewInfo::CreatePanes() {
    if (m_pTitleStrip || m_pTextPane) return;
    m_pTitleStrip.reset(CreateCoolTab(this, kTitleStripStyle));
    if (m_pTitleStrip) {
        m_pTitleStrip->SetStyleData(&GetPublicData()->FontMember(kTitleFontMember));
        m_pTitleStrip->UpdateFont();
        m_pTitleStrip->LoadMarketTabs(kTitleListItem);
        // The provider button makes sense only when there is a choice, so it is added from two
        // providers upwards. Its text is set by id after loading, since the item arrives with a
        // text of its own.
        if (InfoProviders().size() > 1) {
            m_pTitleStrip->LoadMarketTabs(kProviderItem);
            m_pTitleStrip->SetItemTextById(kProviderItem, kProviderButtonText);
        }
        m_pTitleStrip->SetTabStyle(m_pTitleStrip->GetTabStyle() | CZelCoolTab::kMultiRow);
    }
    // This is the starting key format; SetStock chooses again for each stock, and list pages may
    // then get one of the other two.
    m_strPathKeyFormat = kF10PathFormat;
    m_pTextPane = new CInfoTextCtrl;
    if (!m_pTextPane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(), this, kTextPaneId)) {
        // The pointer is dropped when the window cannot be made, and the other methods test for
        // null and go on without a text pane.
        m_pTextPane = nullptr;
    }
    CreateListPane();
}

void CViewInfo::OnSizeInfo(UINT nType, int cx, int cy) {
    // The old size must be read before OnSizeLayout, which may store the new one. The panes are
    // placed again only if width or height differs.
    const CRect before = GetViewRectValue();
    OnSizeLayout(nType, cx, cy);
    if (before.Width() != cx || before.Height() != cy) RecalcLayout();
}

void CViewInfo::OnDestroy() {
    // Runs before the base handler, while the child windows still exist and can be destroyed in
    // order.
    DeleteContents();
    CViewCutPage::OnDestroy();
}

// May be called more than once: the window tests and cleared pointers make a repeat do nothing.
// The web view is not deleted here, only its window is destroyed and the pointer dropped, while
// the list pane is owned and its window goes before the object.
void CViewInfo::DeleteContents() {
    m_records.clear();
    m_listRecords.clear();
    if (m_pHtmlView && ::IsWindow(m_pHtmlView->m_hWnd)) m_pHtmlView->DestroyWindow();
    m_pHtmlView = nullptr;
    if (m_pListPane && ::IsWindow(m_pListPane->m_hWnd)) m_pListPane->DestroyWindow();
    m_pListPane.reset();
    CViewCutPage::DeleteContents();
}

void CViewInfo::ShowPane(CWnd* pane, bool show) {
    if (pane && ::IsWindow(pane->m_hWnd)) pane->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Decides first which panes are visible, then where they stand. A shown list pane hides both
// content panes; otherwise mode 0 shows the text and mode 1 the web view. The title strip goes
// with the text, or with a web page when the strip state is not 0, and is hidden in list mode.
void CViewInfo::RecalcLayout() {
    if (!::IsWindow(m_hWnd)) return;
    const bool listShown = IsListPaneFocused();
    ShowPane(m_pListPane.get(), listShown);
    ShowPane(m_pTitleStrip.get(), (m_nHtmlMode == 0 || m_nF10StripState != 0) && !m_bListMode);
    ShowPane(m_pTextPane, m_nHtmlMode == 0 && !listShown);
    if (m_pHtmlView && ::IsWindow(m_pHtmlView->m_hWnd)) {
        ShowPane(m_pHtmlView, m_nHtmlMode == 1 && !listShown);
        m_pHtmlView->SetAddressBar(m_nAddressBarMode);
    }
    CRect page;
    GetContentRect(&page);
    PlacePanes(page);
    LayoutRegions(CRect(), -1);
}

// Places the title strip and returns in rest what is left for the content. A strip in list mode
// takes the whole page and leaves a rest of no height, or, when collapsed, takes nothing and
// leaves the page. Otherwise it sits on top: for a page from 0 to 400 and a row height of 20, the
// strip covers 0 to 20 and the rest runs from 20 to 400.
void CViewInfo::LayoutStripOver(const CRect& page, CRect* rest) {
    *rest = page;
    if (!m_pTitleStrip || m_bListMode || !::IsWindow(m_pTitleStrip->m_hWnd)) return;
    if (m_pTitleStrip->IsListMode()) {
        m_pTitleStrip->MoveWindow(m_bTitlesCollapsed ? CRect() : page);
        if (!m_bTitlesCollapsed) rest->top = rest->bottom;
        return;
    }
    const int height = m_pTitleStrip->CalcRowHeight().cy;
    m_pTitleStrip->MoveWindow(CRect(page.left, page.top, page.right, page.top + height));
    rest->top = page.top + height;
}

void CViewInfo::PlacePanes(const CRect& page) {
    CRect rest;
    LayoutStripOver(page, &rest);
    if (m_pTextPane && ::IsWindow(m_pTextPane->m_hWnd)) m_pTextPane->MoveWindow(rest);
    const bool html = m_nHtmlMode == 1 && m_pHtmlView && ::IsWindow(m_pHtmlView->m_hWnd);
    // With strip state 0 RecalcLayout hides the strip beside a web page, so the web view covers
    // the whole page, including the part the strip was given above.
    if (html) m_pHtmlView->MoveWindow(m_nF10StripState != 0 ? rest : page);
    if (m_pListPane && ::IsWindow(m_pListPane->m_hWnd)) {
        // The list pane lies over the same area as the content it replaces, so it follows the same
        // choice between page and rest. Its column is 20 narrower than the page: 280 for a width
        // of 300.
        m_pListPane->MoveWindow(html && m_nF10StripState == 0 ? page : rest);
        m_pListPane->SetColumnWidth(0, page.Width() - 20);
    }
}

// Switches between titles and content where one of them fills the page: mode 1 gives the page to
// the content, other modes give it to the titles. Outside the strip's list mode only mode 2 has an
// effect. Returns 0 when nothing was changed.
int CViewInfo::LayoutPanes(int mode) {
    if (!m_pTitleStrip || !::IsWindow(m_pTitleStrip->m_hWnd)) return 0;
    if (mode != 2 && !m_pTitleStrip->IsListMode()) return 0;
    CRect page;
    GetContentRect(&page);
    const bool toText = mode == 1;
    // Remembered so that LayoutStripOver repeats the same arrangement on the next resize.
    m_bTitlesCollapsed = toText;
    m_pTitleStrip->MoveWindow(toText ? CRect() : page);
    if (m_pTextPane && ::IsWindow(m_pTextPane->m_hWnd)) m_pTextPane->MoveWindow(toText ? page : CRect());
    if (m_nF10StripState != 0 && m_pHtmlView && ::IsWindow(m_pHtmlView->m_hWnd)) {
        m_pHtmlView->MoveWindow(toText ? page : CRect());
    }
    return 1;
}

// The page record and the stock.

void CViewInfo::SetPageInfo(const PageInfo& page) {
    CViewCutPage::SetPageInfo(page);
    UpdatePageTabs();
    if (page.secondWord == pageword::kInfoList && m_pTitleStrip) m_pTitleStrip->SetListMode(TRUE);
    // The titles and text belong to the previous record and would otherwise stay on screen under
    // the new page.
    ClearContent(FALSE);
}

int CViewInfo::OpenPage(const PageInfo& record, BOOL create, BOOL refresh, int reserved1, int reserved2,
                        BOOL forceTrend) {
    const int opened = CViewCutPage::OpenPage(record, create, refresh, reserved1, reserved2, forceTrend);
    // Without the frame's main data the base opens nothing; an information
    // page needs none.
    if (!GetMainData()) SetPageInfo(record);
    if (record.secondWord == pageword::kInfoList && m_pTitleStrip) m_pTitleStrip->SetListMode(TRUE);
    if (record.secondWord == pageword::kInfoBrowser) {
        GetHtmlView();
        SetAddressBarMode(1);
    }
    // The page word is compared by its low 16 bits, because the upper half carries style bits that
    // do not change the kind of page.
    if ((record.pageWord & 0xFFFF) == pageword::kCompanyInfo && record.secondWord == pageword::kInfoEmbeddedWeb) {
        if (CKxHtmlManView* view = GetHtmlView()) view->SetViewFlags(kEmbeddedHtmlOptions, TRUE);
        SetAddressBarMode(0);
        // WriteInfoHtml trims the text it is given in place and takes it by reference, so a named
        // string is needed even for an empty text.
        CString empty;
        WriteInfoHtml(empty, -1, nullptr);
    }
    return opened;
}

int CViewInfo::ChangePageStock(CStockInfo* stock, int kind, WPARAM first, LPARAM second) {
    (void)first;
    // The last argument arrives as a message parameter but holds a pointer to the market tag text,
    // which may be null.
    return SetStock(stock, static_cast<DWORD>(kind), reinterpret_cast<LPCTSTR>(second));
}

int CViewInfo::ShowStock(CStockInfo* stock, DWORD) { return SetStock(stock, 1, nullptr); }

// Moves the page to another stock. The low 16 bits of flags decide whether data is requested at
// once; with 0 there the page is just emptied and marked. A null stock changes nothing.
int CViewInfo::SetStock(CStockInfo* stock, DWORD flags, LPCTSTR marketTag) {
    if (!stock) return 0;
    if (m_pTitleStrip && m_pTitleStrip->IsListMode()) {
        if (marketTag && *marketTag) {
            // In list mode the first character of the tag selects the key: 'i' or '$' gives the
            // after-hours path, another character the intraday path. A null or empty tag keeps the
            // format chosen before.
            m_strPathKeyFormat = (*marketTag == 'i' || *marketTag == '$') ? kAfterHoursPathFormat : kIntradayPathFormat;
        }
    } else {
        m_strPathKeyFormat = kF10PathFormat;
        m_records.clear();
    }
    PageInfo* page = GetPageInfo();
    page->stockCode = stock->code;
    if (page->secondWord == pageword::kInfoBrowser || page->secondWord == pageword::kInfoEmbeddedWeb) {
        CKxHtmlManView* view = GetHtmlView();
        const CString url = view && !view->GetRelationUrl().IsEmpty() ? view->GetRelationUrl() : m_strDefaultUrl;
        if (!url.IsEmpty()) ShowUrl(FillPercentS(url, StockCodeText(page->stockCode)), m_nAddressBarMode);
        return 1;
    }
    // Clearing has to come before Refresh: with no records left there is no selected title, so
    // BuildF10Request asks for the new stock's index and not for the content of an old title.
    ClearContent(FALSE);
    page->secondWord = pageword::kInfoF10;
    if ((flags & 0xFFFF) != 0) Refresh();
    return 1;
}

// The order of the tests is the priority: the style bit wins over the browser title, and that one
// over the stock name. A browser page with the strip kept beside it shows the stock name unless it
// is on the start page.
CString CViewInfo::GetTitleText() {
    if ((GetPageInfo()->pageWord & kFundamentalStyle) != 0) return kFundamentalTitle;
    if (PageKind() == pageword::kInfoBrowser && (m_nF10StripState == 0 || m_bStartPage)) return kBrowserTitle;
    return m_strStockName.IsEmpty() ? CString(kNoStockTitle) : m_strStockName;
}

void CViewInfo::UpdateCaption() {
    // The information browser's content pane is no page of the frame.
    if (::IsWindow(m_hWnd) && !CDlgKxInfoDataBrowse::OfContentPane(this)) UpdateMainFrameTitle(GetTitleText(), FALSE);
}

// Requests.

bool CViewInfo::SendInfoRequest(const std::string& packet, UINT flags) {
    // Returns false for an empty packet as well as for a missing frame; the builders return an
    // empty packet when there is nothing to send.
    PageFrame* frame = GetActiveChildFrame();
    if (!frame || packet.empty()) return false;
    frame->SendCommRequest(packet.data(), static_cast<int>(packet.size()), flags, 0);
    return true;
}

// Chooses the builder by page kind. Besides making a packet it can switch the pane or open a page,
// so calling it is not free of effects. An empty result means that no request is to be sent.
std::string CViewInfo::BuildRegionRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    (void)stocks;
    if (!GetActiveChildFrame()) return std::string();
    const std::uint32_t kind = PageKind();
    // The strip state is tested along with the kinds, so a browser page that keeps its titles
    // still requests them and does not fall into the browser branch below.
    if (kind == pageword::kInfoF10 || kind == pageword::kInfoList || m_nF10StripState != 0) return BuildF10Request(requestIndex);
    if (kind == pageword::kInfoBrowser) {
        m_nHtmlMode = 1;
        GetHtmlView();
        RecalcLayout();
        return std::string();
    }
    if (kind >= kFirstCustomItem && kind <= kLastCustomItem) return BuildCustomItemRequest(requestIndex, kind);
    return std::string();
}

std::string CViewInfo::BuildCustomItemRequest(int requestIndex, std::uint32_t kind) {
    // The page kind itself carries the item number: kFirstCustomItem is item 0, the next kind item
    // 1, and so on. An entry that is not found gives no request.
    const TreeIniItem entry = FindTreeIniItem(kCustomItemsFile, static_cast<int>(kind - kFirstCustomItem), nullptr);
    if (entry.IsEmpty()) return std::string();
    m_strStockName = entry.key;
    std::vector<CString> parts;
    CString path = entry.value;
    // A value "1,address" opens the address in the web view, while "0,path" asks for the path in
    // the text pane. Without a comma SplitString returns 0 and the whole value is the path. Only
    // the second part is used, so the path must not contain a comma itself.
    if (SplitString(entry.value, ",", parts) >= 2) {
        path = parts[1];
        if (parts[0] == kCustomAddressKind) {
            m_nHtmlMode = 1;
            if (CKxHtmlManView* view = GetHtmlView()) view->OpenUrl(path);
            RecalcLayout();
            return std::string();
        }
        m_nHtmlMode = 0;
        RecalcLayout();
    }
    // The request names the item in its title; the file needs no chosen
    // title to be asked for.
    InfoIndexRecord item;
    if (const InfoIndexRecord* selected = GetSelectedRecord()) {
        item = *selected;
    } else {
        item.SetTitle(std::string_view(entry.key.GetString(), entry.key.GetLength()));
    }
    return BuildPathRequest(requestIndex, kPacketInfoUserDefined, path, &item);
}

std::string CViewInfo::BuildF10Request(int requestIndex) {
    const InfoIndexRecord* record = GetSelectedRecord();
    // The selection alone decides the type: with a selected title its content is requested,
    // without one the index of titles.
    const WORD type = record ? kPacketInfoContent : kPacketInfoIndex;
    CStockInfo* stock = FindStockOrCurrent(&GetPageInfo()->stockCode, TRUE);
    if (!stock) return std::string();
    m_strStockName = CString(stock->NameView());
    m_nHtmlMode = 0;
    RecalcLayout();
    const CString pathKey = FillPercentS(m_strPathKeyFormat, GetInfoMarketName(stock->code.marketType));
    CString value;
    IniReadString(GetInfoProvider(), pathKey, value, InfoSettingsFile());
    // Lower case lets "HTTP:" and "%S" pass the test below. It applies to the whole value, so the
    // address that is opened is in lower case too.
    value.MakeLower();
    // Both marks are needed for a web provider: "http:" and a "%s" for the stock code. A value
    // with just one of them is handled as a path on the server.
    if (value.Find("http:") >= 0 && value.Find("%s") >= 0) {
        m_nHtmlMode = 1;
        RecalcLayout();
        m_strDefaultUrl = FillPercentS(value, StockCodeText(stock->code));
        ShowUrl(m_strDefaultUrl, 0);
        if (m_pTextPane) {
            m_pTextPane->SendMessage(CInfoTextCtrl::kPageMessage, 0, reinterpret_cast<LPARAM>(m_strStockName.GetString()));
        }
        return std::string();
    }
    return BuildPathRequest(requestIndex, type, m_strPathKeyFormat, record);
}

std::string CViewInfo::BuildPathRequest(int requestIndex, WORD type, const CString& path,
                                        const InfoIndexRecord* record) {
    TellTextPaneStock();
    // The servers file the main indexes under their exchange codes.
    StockCode code;
    // The mapped code goes only into the packet; the page record keeps its own code, which
    // TellTextPaneStock has already given to the pane.
    MapIndexCode(&GetPageInfo()->stockCode, &code);
    int length = 0;
    std::string packet = BuildInfoRequest(&code, static_cast<BYTE>(requestIndex), &length, type, path,
                                          static_cast<DWORD>(m_hWnd.value), record, CString(), CString(),
                                          kInfoPathFile);
    UpdateCaption();
    return length > 0 ? packet : std::string();
}

void CViewInfo::TellTextPaneStock() {
    if (!m_pTextPane) return;
    // SendMessage returns after the pane has handled the message, so the name and the code must
    // stay valid during these calls. The second parameter tells the pane which of the two it is
    // getting.
    m_pTextPane->SendMessage(CInfoTextCtrl::kPageMessage, 0, reinterpret_cast<LPARAM>(m_strStockName.GetString()));
    m_pTextPane->SendMessage(CInfoTextCtrl::kPageMessage, CInfoTextCtrl::kStockCode,
                             reinterpret_cast<LPARAM>(&GetPageInfo()->stockCode));
}

void CViewInfo::Refresh() {
    const std::string packet = BuildRegionRequests(NextRequestIndex(1), nullptr);
    if (SendInfoRequest(packet, 1)) return;
    const std::uint32_t kind = PageKind();
    // With a strip state other than 0 the request was for titles or their content, and no web page
    // is opened in its place.
    if (m_nF10StripState != 0) return;
    if (kind == pageword::kInfoBrowser) ShowUrl(CString(), m_nAddressBarMode);
    if (kind == pageword::kInfoEmbeddedWeb && !m_pTextPane) ShowUrl(CString(), 0);
}

LRESULT CViewInfo::OnCommData(WPARAM wParam, LPARAM lParam) {
    (void)wParam;
    if (m_pTextPane && ::IsWindow(m_pTextPane->m_hWnd)) m_pTextPane->SendMessage(g_msgCommData, 0, lParam);
    return 0;
}

// Titles.

const InfoIndexRecord* CViewInfo::GetSelectedRecord() const {
    // The titles hold pointers into m_records. Once the records are cleared, titles may still
    // stand with pointers that lead nowhere, and this test keeps them from being used.
    if (m_records.empty() || !m_pTitleStrip) return nullptr;
    // The list of a list page holds copies of the records.
    TCITEM item{};
    item.mask = TCIF_PARAM;
    if (!m_pTitleStrip->GetItem(m_pTitleStrip->GetCurSel(), &item)) return nullptr;
    return reinterpret_cast<const InfoIndexRecord*>(item.lParam);
}

void CViewInfo::OnIndexAnswer(int pathKind, const PacketReader& answer) {
    std::vector<InfoIndexRecord> records;
    if (!ParseInfoIndexAnswer(pathKind, answer, &records, nullptr)) return;
    // Replacing the records leaves the old titles pointing at freed memory, so FillTitles must
    // follow directly. An answer that cannot be parsed returns above and keeps the present titles.
    m_records = std::move(records);
    FillTitles();
    RecalcLayout();
}

void CViewInfo::FillTitles() {
    if (!m_pTitleStrip) return;
    m_pTitleStrip->DeleteAllItems();
    for (InfoIndexRecord& record : m_records) {
        // Each title stores the address of its record as item data. m_records must therefore not
        // grow or shrink until the titles are deleted or filled again.
        m_pTitleStrip->InsertItem(kTitleTabFlags, m_pTitleStrip->GetItemCount(), record.Title(), -1, &record);
    }
    const int count = m_pTitleStrip->GetItemCount();
    // A remembered position that does not fit selects the first title. It is reset only if there
    // are several: position 5 with three titles becomes 0, but with a single title it stays 5, and
    // the next stock with eight titles shows position 5 again.
    if (m_nCurrentTitle < 0 || m_nCurrentTitle >= count) {
        m_pTitleStrip->SetCurSel(0, TRUE);
        if (count > 1) m_nCurrentTitle = 0;
    } else {
        m_pTitleStrip->SetCurSel(m_nCurrentTitle, TRUE);
    }
    // In list mode the titles fill the page and the content waits until one is chosen.
    if (!m_pTitleStrip->IsListMode()) RequestSelectedContent();
}

void CViewInfo::RequestSelectedContent() {
    const InfoIndexRecord* record = GetSelectedRecord();
    if (!record) return;
    if (m_nHtmlMode == 1) {
        m_nHtmlMode = 0;
        RecalcLayout();
    }
    // State 2 lets one selection pass without a request: it turns into 1, the web mode is set
    // again and the selection removed. The next call with a selected title sends its request.
    if (m_nF10StripState == 2) {
        SetF10StripState(1);
        m_nHtmlMode = 1;
        m_pTitleStrip->SetCurSel(-1, TRUE);
        return;
    }
    // The old text is removed before the request goes out, so it does not stand under the new
    // title while the answer is on its way.
    if (m_pTextPane) m_pTextPane->SendMessage(CInfoTextCtrl::kPageMessage, CInfoTextCtrl::kClearText, 0);
    SendInfoRequest(BuildRegionRequests(NextRequestIndex(0), nullptr), 1);
}

LRESULT CViewInfo::OnTitleNotify(WPARAM wParam, LPARAM lParam) {
    const auto* notify = reinterpret_cast<const CoolTabNotify*>(lParam);
    // The command tabs below the page are the base view's.
    if (!notify || notify->strip != m_pTitleStrip.get() || !m_pTitleStrip) {
        return CViewCutPage::OnTabItemSelected(wParam, lParam);
    }
    // The meaning of wParam depends on the code: for a press it is a pointer to the item, for the
    // codes handled further down it is compared with -1 as a number. Presses must return before
    // that point.
    switch (notify->code) {
    case CoolTabNotify::kHover: return 0;
    case CoolTabNotify::kItemPress:
    case CoolTabNotify::kItemRightPress: {
        const auto* item = reinterpret_cast<const CoolTabItem*>(wParam);
        if (item && item->id == kTitleListItem) ShowTitleMenu();
        if (item && item->id == kProviderItem) ShowProviderMenu();
        return 0;
    }
    default: break;
    }
    if (static_cast<int>(wParam) == -1) return 0;
    if (notify->code == CoolTabNotify::kDoubleClick) return 1;
    RequestSelectedContent();
    // Read after the request, because RequestSelectedContent can remove the selection. A
    // remembered -1 is accepted by FillTitles, which then takes the first title.
    m_nCurrentTitle = m_pTitleStrip->GetCurSel();
    return 1;
}

void CViewInfo::ShowTitleMenu() {
    if (m_pTitleStrip->TrackItemMenu(nullptr, -1, -1) <= 0) return;
    RequestSelectedContent();
    m_nCurrentTitle = m_pTitleStrip->GetCurSel();
}

void CViewInfo::ShowProviderMenu() {
    const std::vector<CString> providers = InfoProviders();
    const CString current = GetInfoProvider();
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    for (std::size_t n = 0; n < providers.size(); ++n) {
        CString text;
        text.Format("%i、%s", static_cast<int>(n + 1), providers[n].GetString());
        const UINT check = providers[n].CompareNoCase(current) == 0 ? MF_CHECKED : MF_UNCHECKED;
        // Ids start at 1 because 0 is what a dismissed menu returns. The third provider has id 3
        // and is read back below as providers[2].
        menu.AppendMenu(MF_STRING | check, n + 1, text);
    }
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, kProviderSettings, "设置...");
    CPoint cursor;
    ::GetCursorPos(&cursor);
    const UINT chosen = static_cast<UINT>(menu.TrackPopupMenu(kMenuTrackFlags, cursor.x, cursor.y, this));
    if (chosen == kProviderSettings) {
        if (!ShowInfoProviderSettings(this)) return;
    } else if (chosen >= 1 && chosen <= providers.size()) {
        SetInfoProvider(providers[chosen - 1], TRUE);
    } else {
        return;
    }
    // Another provider has its own titles. Emptying the records first makes Refresh ask for the
    // index again; with a title still selected it would ask for that title's content.
    ClearContent(FALSE);
    Refresh();
}

// With keep set only the text pane is emptied and the titles stay. Otherwise the titles go first
// and then the records they point to.
void CViewInfo::ClearContent(BOOL keep) {
    if (!keep) {
        if (m_pTitleStrip) m_pTitleStrip->DeleteAllItems();
        m_records.clear();
    }
    if (m_pTextPane && ::IsWindow(m_pTextPane->m_hWnd)) {
        m_pTextPane->SendMessage(CInfoTextCtrl::kPageMessage, CInfoTextCtrl::kClearText, 0);
    }
}

// Changes the state only. The strip appears or disappears on the next RecalcLayout, which is left
// to the caller.
void CViewInfo::SetF10StripState(int state) {
    m_nF10StripState = state;
    if (state != 0) m_bListMode = FALSE;
}

// Content.

int CViewInfo::ShowUrl(const CString& url, int addressBarMode) {
    m_nAddressBarMode = addressBarMode;
    m_bStartPage = url.IsEmpty();
    PageInfo* page = GetPageInfo();
    page->pageWord = (page->pageWord & ~0xFFFFu) | pageword::kCompanyInfo;
    if (page->secondWord != pageword::kInfoEmbeddedWeb) page->secondWord = pageword::kInfoBrowser;
    m_nHtmlMode = 1;
    CKxHtmlManView* view = GetHtmlView();
    if (!view) return 0;
    view->SetAddressBar(addressBarMode);
    view->OpenUrl(url);
    RecalcLayout();
    UpdateCaption();
    return 1;
}

// Makes the web view on first use, and again when its window has gone. It is created hidden, so
// RecalcLayout has to show it. A failed creation returns null and is tried again on the next call.
CKxHtmlManView* CViewInfo::GetHtmlView() {
    if (m_pHtmlView && ::IsWindow(m_pHtmlView->m_hWnd)) return m_pHtmlView;
    auto* view = new CKxHtmlManView;
    if (!view->Create(nullptr, nullptr, WS_CHILD, CRect(), this, kHtmlViewId)) return nullptr;
    // The view is created directly and not through a frame, so its initial update has to be called
    // by hand.
    view->OnInitialUpdate();
    if (CKxIEView* pane = view->GetActivePane()) view->SetTabTitle(kHtmlTabTitle, pane);
    m_pHtmlView = view;
    return view;
}

// The name follows from the page kind alone: kind 12 gives "12.htm", and kind 0 gives
// "content.htm". The stock has no part in it, so new content replaces the old file.
CString CViewInfo::ContentFileName() {
    const PageInfo* page = GetPageInfo();
    const int kind = page ? static_cast<int>(page->secondWord) : 0;
    CString name;
    if (kind > 0) {
        name.Format("%s%d.htm", GetAppPath(kPathHtml).GetString(), kind);
    } else {
        name = GetAppPath(kPathHtml) + "content.htm";
    }
    return name;
}

void CViewInfo::WriteInfoHtml(CString& text, int mode, LPCTSTR title) {
    text.TrimLeft();
    const CString file = ContentFileName();
    bool html = IsInfoHtmlText(text);
    const bool address = IsInfoAddress(text);
    if (address && text.GetLength() < 256 && text.FindOneOf("\r\n") < 0) html = true;
    // Recognised HTML, or a single-line address under 256 characters, always selects the web view,
    // whatever mode says. For other text -1 means the text pane, and another value is taken as it
    // is.
    m_nHtmlMode = html ? 1 : (mode == -1 ? 0 : mode);
    if (m_nHtmlMode == 1) {
        if (address) {
            ShowUrl(text, 0);
            return;
        }
        CString document;
        if (GetSelectedRecord()) {
            document = GetSelectedRecord()->bytes[kCharsetByte] != 0
                           ? "<HEAD><meta http-equiv=Content-Type content=text/html;charset=BIG5>"
                           : "<HEAD><meta http-equiv=Content-Type content=text/html;charset=gb2312>";
        }
        document += BuildInfoHtmlDocument(text, title ? CString(title) : CString());
        // The document goes to a file since the web view opens addresses. When writing fails the
        // method ends here, and no address is opened.
        if (!plat::ReplaceFileContents(file.GetString(), std::string_view(document.GetString(), document.GetLength()))) {
            return;
        }
        ShowUrl(file, 0);
        return;
    }
    if (!m_pTextPane) return;
    // A page of another kind that shows text needs no titles, so the strip is removed for good:
    // CreatePanes does not make it again while the text pane exists. Later code must expect a null
    // strip.
    if (m_pTitleStrip && m_nF10StripState == 0 && PageKind() != pageword::kInfoF10 && PageKind() != pageword::kInfoList) {
        m_pTitleStrip->DestroyWindow();
        m_pTitleStrip.reset();
    }
    RecalcLayout();
    m_pTextPane->ShowText(text);
}

void CViewInfo::GetContentText(CString& text, int& htmlMode) {
    htmlMode = m_nHtmlMode;
    if (m_nHtmlMode == 0) {
        text.Empty();
        if (m_pTextPane && ::IsWindow(m_pTextPane->m_hWnd)) m_pTextPane->GetWindowText(text);
        return;
    }
    const std::optional<std::string> bytes = plat::ReadFileContents((GetAppPath(kPathSetting) + "temp.htm").GetString());
    text = bytes ? CString(bytes->data(), static_cast<int>(bytes->size())) : CString();
}

// State.

void CViewInfo::SerializeCurrentRegion(CArchive& ar) {
    // The base part comes first in both directions; the order of reading has to match the order of
    // writing.
    CViewCutPage::SerializeCurrentRegion(ar);
    if (ar.IsStoring()) {
        // The low byte holds the mode and the next one the strip state, so both must lie between 0
        // and 255. Mode 1 with state 2 is stored as 513, which loads as 513 & 255 = 1 and 513 >> 8
        // = 2.
        ar << static_cast<DWORD>((m_nHtmlMode & 0xFF) | ((m_nF10StripState & 0xFF) << 8));
    } else {
        DWORD word = 0;
        ar >> word;
        m_nHtmlMode = static_cast<int>(word & 0xFF);
        m_nF10StripState = static_cast<int>((word >> 8) & 0xFF);
    }
    if (m_nHtmlMode != 1) return;
    // The web view's own part exists only for mode 1. When loading, the mode has just been read,
    // so the view is created here if needed before it reads its part.
    if (CKxHtmlManView* view = GetHtmlView()) view->SerializeCurrentRegion(ar);
}

// Keys and commands.

void CViewInfo::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // While the titles fill the page, their list box gets each key, Enter and Escape included. An
    // empty strip rectangle means that LayoutPanes has collapsed the titles, and the key is then
    // handled below.
    if (m_pTitleStrip && m_pTitleStrip->IsListMode() && m_pTitleStrip->GetListBox()) {
        CRect strip;
        m_pTitleStrip->GetClientRect(&strip);
        if (!strip.IsRectEmpty()) {
            m_pTitleStrip->GetListBox()->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
            return;
        }
    }
    if (nChar == VK_RETURN) {
        if (m_bListMode) {
            TogglePane();
        } else {
            CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
        }
        return;
    }
    if (!m_pTextPane) return;
    if (nChar == VK_ESCAPE) {
        // Escape goes back one step: from the content to the collapsed titles if there are any,
        // else out of list mode, and otherwise it is left to the base view.
        if (m_bTitlesCollapsed && m_pTitleStrip && m_pTitleStrip->IsListMode()) {
            LayoutPanes(0);
        } else if (!m_bListMode || m_bFocusOnList) {
            CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
        } else {
            TogglePane();
        }
        return;
    }
    m_pTextPane->SetFocus();
    m_pTextPane->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
    // The combined word must be exactly 0x1000, as with a repeat count of 0 and flags of 0x1000. A
    // normal key press has a repeat count of 1, which sets the lowest bit and cannot match.
    if ((nRepCnt | nFlags) == kStripKeyWord) SetF10StripState(1);
}

void CViewInfo::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (m_bListMode) {
        TogglePane();
        return;
    }
    CViewCutPage::OnLButtonDblClk(nFlags, point);
}

void CViewInfo::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // The flag word separates a Tab handed on by another window from one typed here. Only the
    // former moves on to the title strip, and only if the strip is visible.
    if (nChar == VK_TAB && nFlags == kForwardedCharFlags && m_pTitleStrip && m_pTitleStrip->IsWindowVisible()) {
        m_pTitleStrip->SendMessage(WM_CHAR, VK_TAB, kForwardedChar);
        return;
    }
    CViewCutPage::OnChar(nChar, nRepCnt, nFlags);
}

void CViewInfo::OnContextMenu(CWnd* pWnd, CPoint point) {
    const std::uint32_t kind = PageKind();
    if (kind == pageword::kInfoBrowser || kind == pageword::kInfoEmbeddedWeb) return;
    if (IsListPaneFocused()) {
        CMenu menu;
        auto* frame = dynamic_cast<CWnd*>(GetActiveChildFrame());
        // The frame's popup operation shows the menu's first popup.
        if (menu.LoadMenu(CInfoTextCtrl::IDR_TEXT_MENU)) TrackContextMenu(pWnd, point, &menu, frame);
        return;
    }
    if (!m_pTextPane || !::IsWindow(m_pTextPane->m_hWnd)) return;
    m_pTextPane->SetFocus();
    m_pTextPane->SendMessage(WM_CONTEXTMENU, static_cast<WPARAM>(m_pTextPane->m_hWnd.value),
                             MAKELPARAM(point.x, point.y));
}

int CViewInfo::OnCompileUpdate(WPARAM code, LPARAM data) {
    // Only the pair 0 and 0 reloads the colours and fonts; the base view is told in each case.
    if (code == 0 && data == 0) ApplyDisplaySettings();
    return CViewCutPage::OnCompileUpdate(code, data);
}

void CViewInfo::ApplyDisplaySettings() {
    if (m_pTitleStrip) m_pTitleStrip->UpdateFont();
    if (m_pTextPane && ::IsWindow(m_pTextPane->m_hWnd)) m_pTextPane->ApplyColors();
    if (!m_pListPane || !::IsWindow(m_pListPane->m_hWnd)) return;
    CPublicData* settings = GetPublicData();
    const ColorItem* back = settings->GetColorItem(kInfoBackColourId);
    const ColorItem* text = settings->GetColorItem(kInfoTextColourId);
    if (back) {
        // Both background colours are set, since a list control paints the area behind its text
        // separately from the rest. A missing colour item leaves the present colours.
        m_pListPane->SetBkColor(back->GetColor());
        m_pListPane->SetTextBkColor(back->GetColor());
    }
    if (text) m_pListPane->SetTextColor(text->GetColor());
    const FontItem* font = settings->GetFontItem(kInfoFontId);
    // Falls back to the system's stock font when the setting or its font is missing, so the list
    // gets a valid handle.
    const auto handle = font && font->GetFont() ? font->GetFont()->GetSafeHandle().value
                                                : ::GetStockObject(DEFAULT_GUI_FONT).value;
    m_pListPane->SendMessage(WM_SETFONT, static_cast<WPARAM>(handle), TRUE);
}

void CViewInfo::OnTextPaneCommand(UINT nID) {
    if (m_pTextPane && ::IsWindow(m_pTextPane->m_hWnd)) m_pTextPane->SendMessage(WM_COMMAND, nID, 0);
}

int CViewInfo::NotifyActiveRegion(WPARAM kind, LPARAM data) {
    if (kind != kAddressNotice || data == 0) return CViewCutPage::NotifyActiveRegion(kind, data);
    const auto* record = reinterpret_cast<const DragDataRecord*>(data);
    // The name is a field of fixed length, so its view is bounded by kNameLength and copied into a
    // string before use.
    ShowUrl(CString(FixedTextView(record->name, DragDataRecord::kNameLength)), 0);
    // The opened address belongs to none of the titles, so the selection is removed.
    if (m_pTitleStrip) m_pTitleStrip->SetCurSel(-1, TRUE);
    return 1;
}

// Export and printing.

void CViewInfo::OnExportCommand() {
    int kind = 0;
    const CString file = GetToolCommands().AskExportFile(ExportFileChoice::kAllFormats, &kind);
    // An empty name means that no file was chosen, and nothing is written.
    if (!file.IsEmpty()) ExportOwnData(file, kind, GetParent());
}

// Kind 2 saves a picture of the window, other kinds the text from GetContentText. Returns 1 when
// written; a failure shows a message box and returns -1.
int CViewInfo::ExportOwnData(LPCTSTR file, int kind, CWnd*) {
    bool written = false;
    if (kind == kPictureExport) {
        written = SaveWindowAsBitmap(file, m_hWnd) != 0;
    } else {
        CString text;
        int htmlMode = 0;
        GetContentText(text, htmlMode);
        written = plat::ReplaceFileContents(file, std::string_view(text.GetString(), text.GetLength()));
    }
    if (written) return 1;
    ::MessageBox(m_hWnd, kExportFailed, "提示", MB_OK | MB_ICONWARNING);
    return -1;
}

bool CViewInfo::HasTextPane() const { return m_pTextPane && ::IsWindow(m_pTextPane->m_hWnd); }

// This and the other print handlers pass the job to the text pane under the same test, so that the
// object which prepares the job also prints and ends it. Without the pane the base view does the
// printing.
BOOL CViewInfo::OnPreparePrinting(CPrintInfo* pInfo) {
    return HasTextPane() ? m_pTextPane->OnPreparePrinting(pInfo) : CViewCutPage::OnPreparePrinting(pInfo);
}

void CViewInfo::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    if (HasTextPane()) {
        m_pTextPane->OnBeginPrinting(pDC, pInfo);
    } else {
        CViewCutPage::OnBeginPrinting(pDC, pInfo);
    }
}

void CViewInfo::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    // Painting keeps the page's own mapping; a printed page is the pane's.
    if (pInfo && HasTextPane()) {
        m_pTextPane->OnPrepareDC(pDC, pInfo);
    } else {
        CViewCutPage::OnPrepareDC(pDC, pInfo);
    }
}

void CViewInfo::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    if (HasTextPane()) {
        m_pTextPane->OnPrint(pDC, pInfo);
    } else {
        CViewCutPage::OnPrint(pDC, pInfo);
    }
}

void CViewInfo::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {
    if (HasTextPane()) {
        m_pTextPane->OnEndPrinting(pDC, pInfo);
    } else {
        CViewCutPage::OnEndPrinting(pDC, pInfo);
    }
}

// Switches the text pane between screen and print colours. The flag is kept even without a pane.
void CViewInfo::SetPrintColours(BOOL print) {
    m_bPrinting = print ? 1 : 0;
    if (!HasTextPane()) return;
    m_pTextPane->ApplyForeColor(print);
    m_pTextPane->ApplyBackColor(print);
}

void CViewInfo::OnPrintPreview() {
    // The print colours must be set before the preview draws its first page. If the preview does
    // not start they are taken back here, otherwise EndPrintPreview does it.
    SetPrintColours(TRUE);
    if (!StartPrintPreview()) SetPrintColours(FALSE);
}

LRESULT CViewInfo::OnPrintNotice(WPARAM wParam, LPARAM lParam) {
    // Both parameters being 0 is the notice that the preview has ended; other values belong to the
    // print job itself.
    if (wParam != 0 || lParam != 0) return OnPrintMessage(wParam, lParam);
    EndPrintPreview();
    return 0;
}

void CViewInfo::EndPrintPreview() {
    SetPrintColours(FALSE);
    if (HasTextPane()) m_pTextPane->Invalidate();
}
