// The figure's user lines on disk: the stored form (a count, then each
// line's kind and record) and the stock's ".dawline" file in the drawings
// folder, named by the 6-character code alone, so a code shared by two
// markets shares its drawings.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "chart/core/CKxView.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/figure/CDrawLineTool.h"
#include "chart/figure/CKxMinuteFigure.h"
#include "foundation/RunLog.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/core/CArchive.h"
#include "platform/core/CArchiveException.h"
#include "platform/sys/CException.h"
#include "platform/sys/CMemFile.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"

namespace {

// The four ints before the lines; read and not checked.
constexpr std::array<LONG, 4> kLineFileHeader = {0, 1, 0, 0};
constexpr char kLineFileExtension[] = ".dawline";
constexpr char kLinesNotSaved[] = "画线保存失败";

void StoreLines(CArchive& ar, const std::vector<CDrawLineTool*>& lines) {
    ar << static_cast<LONG>(lines.size());
    for (CDrawLineTool* line : lines) {
        ar << static_cast<LONG>(line->GetLineType());
        line->Serialize(ar);
    }
}

int SaveLineFile(CKxMinuteFigure* figure, const CString& path) {
    CMemFile file;
    try {
        CArchive ar(&file, CArchive::store);
        for (LONG value : kLineFileHeader) ar << value;
        figure->Serialize(ar);
        ar.Close();
    } catch (CException* error) {
        error->Delete();
        return 0;
    }
    std::string bytes(static_cast<std::size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return plat::ReplaceFileContents(path.str(), bytes) ? 1 : 0;
}

int LoadLineFile(CKxMinuteFigure* figure, const CString& path) {
    const std::optional<std::string> bytes = plat::ReadFileContents(path.str());
    if (!bytes) return 0;
    CMemFile file(reinterpret_cast<const BYTE*>(bytes->data()), static_cast<UINT>(bytes->size()));
    try {
        CArchive ar(&file, CArchive::load);
        LONG header = 0;
        for (std::size_t i = 0; i < kLineFileHeader.size(); ++i) ar >> header;
        figure->Serialize(ar);
        return 1;
    } catch (CException* error) {
        error->Delete();
    }
    // Kept aside rather than deleted, so the user's drawings can still be had.
    WriteErrorLine(kLogModuleChart, "UserLine", __LINE__, "The drawings file " + path + " is damaged");
    DeleteFile(path + ".bad");
    MoveFile(path, path + ".bad");
    return 0;
}

}  // namespace

CKxMinuteFigure::~CKxMinuteFigure() { DeleteUserLines(); }

void CKxMinuteFigure::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        StoreLines(ar, m_arrUserLines);
        return;
    }
    LONG count = 0;
    ar >> count;
    m_bReadingLines = TRUE;
    const std::unique_ptr<BOOL, void (*)(BOOL*)> reading(&m_bReadingLines, [](BOOL* flag) { *flag = FALSE; });
    for (LONG i = 0; i < count; ++i) {
        LONG type = 0;
        ar >> type;
        // Held until appended: a record cut short throws.
        std::unique_ptr<CDrawLineTool, void (*)(CDrawLineTool*)> held(CreateLineTool(type, CRect()),
                                                                     [](CDrawLineTool* tool) { tool->Delete(); });
        // Records carry no length: past an unknown kind the rest would be
        // misread, so the load stops as a damaged file.
        if (held == nullptr) AfxThrowArchiveException(CArchiveException::badIndex);
        held->Serialize(ar);
        CDrawLineTool* line = held.release();
        line->SetView(m_pView);
        line->SetLineType(type);
        line->SetOwnerFigure(this);
        m_arrUserLines.push_back(line);
        if (m_pView != nullptr) m_pView->RepaintObject(this);
        line->SetRect(line->GetPosRect(), m_pView);
    }
}

int CKxMinuteFigure::LoadUserLines(const CStockInfo* stock, BOOL save) {
    if (GetId() != kMainFigureId || stock == nullptr) return 0;
    const CString code = stock->code.GetCode();
    if (code.IsEmpty()) return 0;
    const CString path = GetDataPath() + code + kLineFileExtension;
    if (!save) return UserLineFileIO(this, path, TRUE);
    if (UserLineFileIO(this, path, FALSE) != 0) return 1;
    // Every caller saves after the user changed the drawings, so the user
    // learns here that the file still holds the drawings before the change.
    WriteErrorLine(kLogModuleChart, "UserLine", __LINE__, "The drawings file " + path + " could not be written");
    AfxMessageBox(kLinesNotSaved);
    return 0;
}

int CKxMinuteFigure::UserLineFileIO(CKxMinuteFigure* figure, const CString& path, BOOL load) {
    return load ? LoadLineFile(figure, path) : SaveLineFile(figure, path);
}
