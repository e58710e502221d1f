/*
 * Stores and loads one scheme through its own Serialize, so both directions share one format.
 * Loading goes through a scratch object before the caller's scheme is touched.
 */
#include "outside/compman/detail/ScreeningSchemeFile.h"

#include "formula/SelectionScheme.h"
#include "foundation/ArchiveBytes.h"
#include "platform/core/CArchive.h"
#include "platform/sys/CFile.h"

namespace compman {

bool ScreeningSchemeFile::Write(const CString& path, SelectionScheme& scheme) {
    // Replaced whole: a failure leaves the scheme saved before.
    return SaveArchiveFile(path, [&](CArchive& archive) { scheme.Serialize(archive); });
}

bool ScreeningSchemeFile::Read(const CString& path, SelectionScheme& scheme) {
    SelectionScheme read;
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead)) return false;
        CArchive archive(&file, CArchive::load);
        read.Serialize(archive);
    } catch (CException* error) {
        // The framework's exceptions are thrown by pointer, so the handler frees them.
        error->Delete();
        return false;
    }
    scheme.CopyFrom(read);
    return true;
}

}  // namespace compman
