// Page files: a split page of six leaves written and read against a bare
// archive walk of the same bytes, and a K-line page opened from its file.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/views/PageProgram.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/core/CArchive.h"
#include "platform/sys/CMemFile.h"
#include "shell/CKxDoc.h"
#include "shell/CPageRegistry.h"
#include "shell/PageEntry.h"
#include "shell/PageTypeApi.h"
#include "tests/support/AlternatingRatio.h"
#include "views/CKxSplitViewBase.h"
#include "views/CViewCutPage.h"

namespace pagefilebench {

using benchviews::PageProgram;

// The length is taken while the position still stands at the end of what was written; the rewind
// must come before Read, which would otherwise start there and leave the string filled with zeros.
std::string Bytes(CMemFile& file) {
    std::string bytes(static_cast<std::size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

std::string WriteDocument(CKxDoc& document) {
    CMemFile file;
    {
        // The inner scope destroys the archive before Bytes looks at the file. The archive
        // buffers, and its destructor flushes the rest, so reading the file while the archive
        // still lives could miss the tail.
        CArchive ar(&file, CArchive::store);
        document.Serialize(ar);
    }
    return Bytes(file);
}

// A split page of six leaf units: the top split into columns, each column
// into rows, the lower rows into columns again.
CKxDoc* SixLeafPage(PageProgram& program) {
    CKxDoc* document = program.Open("CKxSplitViewBase", kPageTypeSplit);
    auto* top = document ? ViewOfPage(PageOfWindow(PageProgram::FirstView(*document))) : nullptr;
    if (top == nullptr) return nullptr;
    // The frame gets its size before the first split, so the panes are cut from a page of 800 by
    // 600.
    top->GetParentFrame()->MoveWindow(0, 0, 800, 600);
    top->SplitView(CViewCutPage::kSplitColumns);
    // The first split gives two columns. Each becomes an upper and a lower pane, and the lower one
    // becomes two more, so a column ends with 1 + 2 = 3 leaves and the page with 6, held together
    // by 1 + 2 + 2 = 5 split units.
    for (CViewCutPage* column : {top->GetPane1(), top->GetPane2()}) {
        column->SplitView(CViewCutPage::kSplitRows);
        column->GetPane2()->SplitView(CViewCutPage::kSplitColumns);
    }
    return document;
}

// The same bytes walked by a bare archive, field by field, the strings as
// strings; the fields read are kept so a bare archive can write them.
class FieldWalk {
public:
    struct Field {
        int size;  // 1, 2 or 4 bytes, 0 for a string, -n for n raw bytes
        DWORD number;
        std::string text;
    };

    // The archive is held by reference and has to outlive the walk.
    explicit FieldWalk(CArchive& ar) : ar_(ar) {}

    // The reads follow the stored order exactly and nothing checks them, so one field of the wrong
    // width shifts everything after it. A change to what the document serializes has to be
    // repeated here and in Record.
    void Page() {
        Number(2);
        Number(2);
        Record();
        Raw(44);
    }
    const std::vector<Field>& Fields() const { return fields_; }

    // Replays the fields in the order they were read. The casts pick the archive operator and with
    // it the width: a field of size 2 goes out as a WORD in two bytes, where the plain DWORD would
    // take four.
    static void Write(CArchive& ar, const std::vector<Field>& fields) {
        for (const Field& field : fields) {
            if (field.size == 1) ar << static_cast<BYTE>(field.number);
            if (field.size == 2) ar << static_cast<WORD>(field.number);
            if (field.size == 4) ar << field.number;
            if (field.size == 0) ar << CString(field.text);
            if (field.size < 0) ar.Write(field.text.data(), static_cast<UINT>(field.text.size()));
        }
    }

private:
    // Reads into a variable of the exact width, because its type decides how many bytes the
    // archive consumes, then widens the value to a DWORD. Sizes other than 1 and 2 read four
    // bytes. The value is returned as well as kept, so Record can branch on it.
    DWORD Number(int size) {
        DWORD value = 0;
        if (size == 1) {
            BYTE byte = 0;
            ar_ >> byte;
            value = byte;
        } else if (size == 2) {
            WORD word = 0;
            ar_ >> word;
            value = word;
        } else {
            ar_ >> value;
        }
        fields_.push_back({size, value, {}});
        return value;
    }
    void Text() {
        CString text;
        ar_ >> text;
        fields_.push_back({0, 0, text.str()});
    }
    // The size is stored negated, so 44 bytes are kept as -44 and Write takes its raw branch with
    // the length from the text.
    void Raw(int size) {
        std::string bytes(static_cast<std::size_t>(size), '\0');
        ar_.Read(bytes.data(), static_cast<UINT>(size));
        fields_.push_back({-size, 0, bytes});
    }
    // Reads one unit and, through recursion, the units below it, parent first. The common head is
    // 18 bytes of numbers, a string, 32 raw bytes and 12 words, so 74 bytes besides the string.
    // The second number decides the rest: 0 is a leaf, anything else a split with up to two panes.
    void Record() {
        Number(4);
        const DWORD splitKind = Number(4);
        Number(4);
        Number(4);
        Number(2);
        Text();
        Raw(32);
        for (int i = 0; i < 12; ++i) Number(2);
        if (splitKind == 0) {
            // Class, the unit's content (chart flag, content id, table
            // flag, view flags, strip flag, strip) and its id.
            Text();
            for (const int size : {1, 4, 1, 4, 1, 1, 2}) Number(size);
            return;
        }
        for (const int size : {4, 4, 4, 4, 2}) Number(size);
        // A flag byte stands before each pane, and a pane's record follows only when it is not 0.
        // The six leaf page therefore walks 11 records, 5 splits and 6 leaves.
        for (int pane = 0; pane < 2; ++pane) {
            if (Number(1) != 0) Record();
        }
    }

    CArchive& ar_;
    std::vector<Field> fields_;
};

// The fields are returned as a copy, so they stay valid after the walk, its archive and its file
// are gone.
std::vector<FieldWalk::Field> FieldsOf(const std::string& bytes) {
    CMemFile file(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    FieldWalk walk(ar);
    walk.Page();
    return walk.Fields();
}

void BM_SixLeafPageWritten(benchmark::State& state) {
    PageProgram program;
    CKxDoc* document = SixLeafPage(program);
    const std::string bytes = WriteDocument(*document);
    testsupport::AlternatingRatio ratio;
    auto page = [&] { benchmark::DoNotOptimize(WriteDocument(*document)); };
    // Parsed once ahead of the loop, so the bare side pays for writing the fields but not for
    // finding them.
    const std::vector<FieldWalk::Field> fields = FieldsOf(bytes);
    // Mirrors WriteDocument step by step, with a new memory file, a storing archive and the final
    // copy into a string. Those costs fall on both sides, and the ratio shows what the page's own
    // Serialize adds.
    auto bare = [&] {
        CMemFile file;
        {
            CArchive out(&file, CArchive::store);
            FieldWalk::Write(out, fields);
        }
        benchmark::DoNotOptimize(Bytes(file));
    };
    for (auto _ : state) ratio.Run(page, bare);
    state.counters["page_over_bare"] = ratio.Median();
    state.counters["bytes"] = static_cast<double>(bytes.size());
    PageProgram::Close(document);
}
BENCHMARK(BM_SixLeafPageWritten)->Unit(benchmark::kMicrosecond);

void BM_SixLeafPageRead(benchmark::State& state) {
    PageProgram program;
    CKxDoc* source = SixLeafPage(program);
    const std::string bytes = WriteDocument(*source);
    // A second page does the loading, so the source stays as it was built. Each run loads into
    // this same document, so from the second run on it meets the content left by the one before.
    CKxDoc* document = program.Open("CKxSplitViewBase", kPageTypeSplit);
    testsupport::AlternatingRatio ratio;
    auto page = [&] {
        CMemFile file(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        document->Serialize(ar);
    };
    auto bare = [&] {
        CMemFile file(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        // The walk also collects its fields into a vector, so the bare time includes that growth
        // besides the archive reads.
        FieldWalk(ar).Page();
    };
    for (auto _ : state) ratio.Run(page, bare);
    state.counters["page_over_bare"] = ratio.Median();
    PageProgram::Close(document);
    PageProgram::Close(source);
}
BENCHMARK(BM_SixLeafPageRead)->Unit(benchmark::kMicrosecond);

void BM_KLinePageOpened(benchmark::State& state) {
    PageProgram program;
    CKxDoc* made = program.Open("CViewQuote", kPageTypeQuote);
    auto* view = ViewOfPage(PageOfWindow(PageProgram::FirstView(*made)));
    // The record names stock "000001" of market 0x1201, which PageProgram registers by default,
    // and is shown before saving so that the file holds a K-line page with a stock in it.
    PageInfo record;
    record.pageWord = 105;
    record.stockCode.marketType = 0x1201;
    record.stockCode.SetCode("000001");
    view->ShowRecord(record, TRUE);
    PageEntry entry;
    entry.name = "基准";
    entry.pageType = kPageTypeQuote;
    made->SavePage(&entry, CKxDoc::kSaveAlways);
    // The registry is asked with the same entry that SavePage was given, so the path belongs to
    // the page just written. The page is then closed, and the loop opens it from the file alone.
    const CString path = GetPageRegistry()->GetPageFilePath(entry);
    PageProgram::Close(made);
    for (auto _ : state) {
        CKxDoc* opened = program.Open("CViewQuote", kPageTypeQuote, path);
        // Closing is kept out of the time, so an iteration counts the opening only. Close accepts
        // the null of a page that did not open.
        state.PauseTiming();
        if (opened == nullptr) state.SkipWithError("the page did not open");
        PageProgram::Close(opened);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KLinePageOpened)->Unit(benchmark::kMillisecond);

}  // namespace pagefilebench
