/*
 * Merges a stock's selection hits and memos into one map keyed by day, where either source can
 * create a day's entry and the other adds to it. A stock without a code gets an empty map.
 */
#include "chart/kline/BarNotes.h"

#include "comm/MemoRecord.h"
#include "comm/StockFiles.h"
#include "formula/SelectionHitMap.h"

namespace {

BarNotes& NotesOf(BarNotesByDay& notes, std::int32_t date) {
    // Indexing creates the day when it is new, so a date is passed here only after it has proved
    // positive.
    BarNotes& day = notes[date];
    day.date = date;
    return day;
}

}  // namespace

BarNotesByDay ReadBarNotes(const StockCode& stock) {
    BarNotesByDay notes;
    const CString code = stock.GetCode();
    if (code.IsEmpty()) return notes;
    if (const auto hits = FindStockHits(code)) {
        // A finance condition's wildcard hit names no day.
        for (const SelectionHit& hit : *hits) {
            if (hit.date > 0) NotesOf(notes, hit.date).selected = TRUE;
        }
    }
    std::vector<MemoIndexRecord> memos;
    ReadMemoIndex(code, memos);
    for (const MemoIndexRecord& bytes : memos) {
        const MemoRecord memo(bytes);
        if (memo.GetDate() > 0) NotesOf(notes, memo.GetDate()).memos.push_back(memo.GetSubject());
    }
    return notes;
}
