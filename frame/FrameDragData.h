#pragma once
// What a page frame does with "Compile Drag Data": the picks of the
// keyboard spirit and what other windows hand it (stocks, pages, periods,
// addresses, blocks, formulas, tips), acting itself or handing the record
// to its active view. The frame routes the message here.

#include "platform/base/CString.h"

class CKxChildFrame;
class CWnd;
struct DragDataRecord;
struct ViewParamBlock;

class FrameDragData {
public:
    explicit FrameDragData(CKxChildFrame& frame) : m_frame(frame) {}

    // Drag-data command codes.
    static constexpr int kOfferDragDataCode = 0x1002;
    static constexpr int kViewTipCode = 0x100C;
    // The record of kViewTipCode: the tip's caption and text.
    struct TipTexts {
        const char* title = nullptr;
        const char* text = nullptr;
    };

    // What the active view takes itself (Classify 0) goes to RunCommand;
    // the frame opens a picked stock's page (the frame showing it then
    // hands the record to its view), a named page, an address, a page
    // record, a period, or gives a block to the quote report. 0, or the
    // result of the hand-over.
    LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);
    // 1 when the frame acts or hands over, 0 when the active view takes
    // the record (a stock the detail and information pages take is made
    // the view's current one), 29797 for the line-drawing tool bar.
    int Classify(int code, DragDataRecord* record);
    // A drag-data command for the page's active content view (none for a
    // tab manager): 0x1000 the codes 71 to 76 the named information items
    // (1), else a stock the view takes into its page record and
    // opens with the keyboard spirit's Enter (the frame's window handle,
    // 0 with Ctrl held); 0x1002 offers the record to the other live views
    // of the frame's list, then to the active view, as "Compile Drag
    // Data", 1 when one took it; 0x1005 opens the named block page (1);
    // 0x1010 an index stock's page, which takes the record (-1 for a
    // record without one); 0x100C shows its TipTexts in the data tip at
    // the pointer when the text is not empty (0). 0 for anything not
    // done.
    int RunCommand(int code, LPARAM record);

private:
    LRESULT OpenDraggedStock(const DragDataRecord& record);
    LRESULT GiveChartFormula(int code, LPARAM record);
    LRESULT GiveReportBlock(LPARAM record);
    void OpenDraggedPage(const CString& name);
    void OpenDraggedAddress(int code, const DragDataRecord& record);
    void OpenDraggedPageRecord(const ViewParamBlock& record);
    void SwitchToDraggedPeriod(const CString& period);
    int OfferFormula(CWnd* active, LPARAM record);
    // 0x100D: the broker seat window (made on first use) shows the seat;
    // 1, or -1 when the seat's broker is unknown.
    int ShowBrokerSeat(const char* seat);
    static int ShowViewTip(const TipTexts* tip);
    // Typed 15: the exchange's special information for the active view's
    // stock ("上证信息" or "深证信息" of "InfoTree.ini") asked for.
    void RequestSpecialInfo(CWnd* active);
    // 0x1006: the favourite combination of the name on the active page
    // view's chart; 1.
    int ShowFavourite(CWnd* active, const char* name);
    int OpenBlockPage(CWnd* active, const CString& name);
    int GiveViewStock(CWnd* active, const DragDataRecord& record);
    static bool SendInfoViewKey(CWnd* view, const CString& text);
    int OpenIndexStock(DragDataRecord* record);

    CKxChildFrame& m_frame;
};
