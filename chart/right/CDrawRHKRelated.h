#pragma once
// The securities related to a Hong Kong stock, from its Hong Kong static
// record: related stocks, call warrants and put warrants, each section
// under its header and paged, with the record's note below the list. A
// click on a code switches the page to that security.

#include "chart/right/CDrawRHKPageTable.h"
#include "comm/HkStaticTable.h"

class PacketReader;

class CDrawRHKRelated : public CDrawRHKPageTable {
    DECLARE_DYNCREATE(CDrawRHKRelated)
public:
    static constexpr int kColumns = 4;
    static constexpr std::size_t kNoteAt = HkStaticTable::kNoteOffset;
    static constexpr std::size_t kNoteLength = HkStaticTable::kNoteLength;
    static constexpr std::size_t kCountsAt = HkStaticTable::kRelatedCountsOffset;
    static constexpr std::size_t kCodesAt = HkStaticTable::kRelatedCodesOffset;
    // What a click hands the main window with "Compile Drag Data".
    static constexpr WPARAM kOpenStock = 0x1000;

    CDrawRHKRelated();

    BOOL IsKindOfClass() const override;
    virtual int BuildRows(CKxView* view, int rowsPerColumn);
    // The base's, then the list of the stock's static record.
    void SetStocks(const CStockInfo* records, int count, CKxView* view) override;
    // The sections of the record (none for an empty one) from page 0.
    void BuildList(const PacketReader& staticRecord);
    void Draw(CDC* dc, const RECT& clip) override;
    // A click on a security's code opens it.
    int OnLButtonDown(UINT flags, int x, int y) override;

    const CString& GetNote() const { return m_note; }

private:
    // The top of the first note row.
    int NoteTop() const;

    CString m_note;
};
