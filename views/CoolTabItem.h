#pragma once
// One entry of the tab strip: a market button on the left, a tab, or an
// icon item on the right. The strip owns its entries; the rectangle is
// where the entry was drawn last, which hit testing uses.

#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CArchive;
class CDC;
class CImageList;
class CWnd;
class CoolTabParent;
struct CoolTabNotify;

class CoolTabItem {
public:
    // A click on the tab while it is current is reported again.
    static constexpr DWORD kReportAgain = 0x2000;
    // The "沪深" market button with the longer market list.
    static constexpr DWORD kLongMarketList = 0x100000;
    // Ids with their own actions: a menu group, a block, a link.
    static constexpr int kMenuGroupId = 256;
    static constexpr int kBlockId = 512;
    static constexpr int kLinkId = 0x40000000;
    static constexpr int kImageWidth = 14;

    // How an entry is drawn (DrawArgs::kind).
    enum class Kind { Tab, Left, Right, Highlighted };
    // How the strip lays its tabs out (the strip's style bits).
    struct DrawArgs {
        Kind kind = Kind::Tab;
        bool multiRow = false;
        bool equalWidth = false;
        bool framed = false;
        // On the dark background; else on white.
        bool dark = false;
        // The width the strip gives the entry: a cap in multi-row mode,
        // the width itself for equal-width tabs.
        int width = 0;
        // The image list of image entries; may be null.
        CImageList* images = nullptr;
    };

    CoolTabItem() = default;
    CoolTabItem(DWORD flags, const CString& text, int id, void* data, SHORT value);

    // Draws the entry at the cursor (the dc holds the strip's font) and
    // stores where; a normal entry moves the cursor right by its width.
    void Draw(CDC* dc, CRect& cursor, const DrawArgs& args);
    // The text's width in the dc's font.
    int TextWidth(CDC* dc) const;

    // Runs the action of a side entry at the cursor through the installed
    // CoolTabItemActions; except for menu groups and links the parent,
    // when there is one, is then told with the record (its code
    // kItemPress or kItemRightPress) and the result is 1.
    int RunAction(CWnd* parent, CoolTabNotify& notify);

    // Writes the caption, then a byte 1 and the tab's content when the
    // parent stores it, else a byte 0.
    void Store(CArchive& ar, CoolTabParent* parent) const;

    DWORD flags = 0;
    CRect rect;
    CString text;
    int id = -1;
    void* data = nullptr;
    CString secondText;
    int image = -1;
    SHORT value = 0;

private:
    int Width(CDC* dc, const DrawArgs& args) const;
    void DrawFrame(CDC* dc, const DrawArgs& args) const;
    void DrawContent(CDC* dc, const DrawArgs& args) const;
    COLORREF TextColour(const DrawArgs& args) const;
};
