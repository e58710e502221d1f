#include "outside/compman/detail/ScreeningSchemeFile.h"

#include "formula/SelectionScheme.h"
#include "platform/core/CArchive.h"
#include "platform/sys/CFile.h"

namespace compman {

bool ScreeningSchemeFile::Write(const CString& path, SelectionScheme& scheme) {
    try {
        CFile file;
        if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) return false;
        CArchive archive(&file, CArchive::store);
        scheme.Serialize(archive);
        archive.Close();
        return true;
    } catch (CException* error) {
        error->Delete();
        return false;
    }
}

bool ScreeningSchemeFile::Read(const CString& path, SelectionScheme& scheme) {
    SelectionScheme read;
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead)) return false;
        CArchive archive(&file, CArchive::load);
        read.Serialize(archive);
    } catch (CException* error) {
        error->Delete();
        return false;
    }
    scheme.CopyFrom(read);
    return true;
}

}  // namespace compman
