/*
 * Converts between formulas and the bytes of a formula file, going through a memory file and an
 * archive in both directions. The layout is signature, version, count, then each formula as it
 * serializes itself, so Read and Write must change together. Reading is all or nothing: a failure
 * on the way drops the formulas already read.
 */
#include "outside/compman/detail/FormulaFile.h"

#include <string>

#include "formula/CExpression.h"
#include "platform/core/CArchive.h"
#include "platform/sys/CException.h"
#include "platform/sys/CMemFile.h"
#include "platform/sys/FileSystem.h"

namespace compman {
namespace {

constexpr char kFormulaFileSignature[] = "JolenStar Formulas";
constexpr LONG kFormulaFileVersion = 1;

}  // namespace

std::optional<FormulaList> FormulaFile::Read(const CString& path, CString& error) {
    const std::optional<std::string> bytes = plat::ReadFileContents(path.str());
    if (!bytes) {
        error = "无法读取文件 " + path;
        return std::nullopt;
    }
    CMemFile file(reinterpret_cast<const BYTE*>(bytes->data()), static_cast<UINT>(bytes->size()));
    FormulaList formulas;
    try {
        CArchive archive(&file, CArchive::load);
        CString signature;
        LONG version = 0;
        LONG count = 0;
        archive >> signature >> version >> count;
        // A count of zero is valid and gives an empty list, which differs from nullopt. The count
        // only bounds the loop; no memory is reserved from it.
        if (signature != kFormulaFileSignature || version != kFormulaFileVersion || count < 0) {
            error = path + " 不是公式文件";
            return std::nullopt;
        }
        for (LONG i = 0; i < count; ++i) {
            auto formula = std::make_unique<CExpression>();
            formula->Serialize(archive);
            formulas.push_back(std::move(formula));
        }
    } catch (CException* exception) {
        // Framework exceptions caught by pointer are released with Delete, not with the delete
        // operator.
        exception->Delete();
        error = "公式文件 " + path + " 已损坏";
        return std::nullopt;
    }
    return formulas;
}

bool FormulaFile::Write(const CString& path, const std::vector<CExpression*>& formulas) {
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        archive << CString(kFormulaFileSignature) << kFormulaFileVersion << static_cast<LONG>(formulas.size());
        for (CExpression* formula : formulas) formula->Serialize(archive);
        // The archive buffers its output, so it must be closed before the memory file's length is
        // taken, or the tail would be missing.
        archive.Close();
    }
    std::string bytes(static_cast<std::size_t>(file.GetLength()), '\0');
    // Writing left the position at the end; without going back the read would yield nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return plat::ReplaceFileContents(path.str(), bytes);
}

}  // namespace compman
