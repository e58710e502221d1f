/*
 * Moves data between archives and files, with the caller's function doing the actual reading or
 * writing of fields. Saving collects the whole archive in a string before the target is replaced;
 * loading reads from the open file and turns a thrown CException into a result value.
 */
#include "foundation/ArchiveBytes.h"

#include "platform/core/CArchive.h"
#include "platform/sys/CException.h"
#include "platform/sys/CFile.h"
#include "platform/sys/FileSystem.h"

namespace {

// A file that only grows at its end, into a string: what a storing
// archive writes, without the zero filling and the copy of a memory file.
class AppendOnlyFile : public CFile {
public:
    explicit AppendOnlyFile(std::size_t sizeHint) { m_bytes.reserve(sizeHint); }
    // Bytes land at the end whatever came before, so a store function must write strictly in
    // sequence.
    void Write(const void* buffer, UINT count) override { m_bytes.append(static_cast<const char*>(buffer), count); }
    ULONGLONG GetPosition() const override { return m_bytes.size(); }
    ULONGLONG GetLength() const override { return m_bytes.size(); }
    void Flush() override {}
    void Close() override {}
    void Abort() override {}
    std::string Take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

}  // namespace

std::string StoreArchiveBytes(const std::function<void(CArchive&)>& store, std::size_t sizeHint) {
    AppendOnlyFile file(sizeHint);
    {
        CArchive archive(&file, CArchive::store);
        store(archive);
        // The archive buffers its output; closing it flushes the rest into the file before Take
        // moves the string out.
        archive.Close();
    }
    return file.Take();
}

bool SaveArchiveFile(const CString& path, const std::function<void(CArchive&)>& store, std::size_t sizeHint) {
    // If store throws, the replacement is never reached and the exception goes to the caller.
    return plat::ReplaceFileContents(path.str(), StoreArchiveBytes(store, sizeHint));
}

ArchiveLoad LoadArchiveFile(const CString& path, const std::function<void(CArchive&)>& load) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return ArchiveLoad::Missing;
    try {
        CArchive archive(&file, CArchive::load);
        load(archive);
        archive.Close();
    } catch (CException* exception) {
        // The exception is caught by pointer and must be deleted here. What load filled in before
        // the throw stays in the caller's objects.
        exception->Delete();
        return ArchiveLoad::Damaged;
    }
    return ArchiveLoad::Whole;
}
