/*
 * Moves numbers, strings and object graphs between a CFile and one buffer whose positions depend
 * on the mode: when storing, m_bufferPos counts bytes waiting to go out; when loading, the unread
 * bytes lie between m_bufferPos and m_bufferEnd. Classes and objects share one numbering from 1,
 * kept in m_storeMap when writing and in m_loadArray when reading. Indexes follow from order
 * alone, so both sides must enter a class first, then its object, then whatever that object's
 * Serialize handles.
 */
#include "platform/core/CArchive.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string>

#include "platform/base/GbkText.h"
#include "platform/core/CArchiveException.h"
#include "platform/core/CMemoryException.h"
#include "platform/core/CNotSupportedException.h"
#include "platform/sys/CFile.h"

// StoreValue and LoadValue copy a number's memory unchanged, so a big-endian host would need byte
// swapping here.
static_assert(std::endian::native == std::endian::little, "archives store numbers as the host holds them");

namespace {

constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
// As a 16-bit tag this announces a 32-bit tag behind it, so short indexes end at 0x7FFE.
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000u;
// Keeps each index clear of the top bit, which kBigClassTag uses to mark classes.
constexpr DWORD kMaxMapCount = 0x3FFFFFFE;
constexpr int kMinArchiveBuffer = 128;
// Stored strings are read in chunks, so a damaged length cannot make the
// archive allocate more than the data that is really there.
constexpr ULONGLONG kStringChunk = 64 * 1024;

// A stored string's length and its character width: a 0xFFFE length marks
// a string of 16-bit characters, whose own length follows.
struct StoredStringLength {
    ULONGLONG length = 0;
    bool wide = false;
};

// Each width's largest value sends the reader on to the next width: 300 is FF 2C 01. After the
// wide marker the length starts again from one byte, so FF FE FF 05 means five 16-bit characters.
StoredStringLength ReadStoredStringLength(CArchive& ar) {
    StoredStringLength result;
    BYTE byteLength = 0;
    ar >> byteLength;
    if (byteLength < 0xFF) return {byteLength, false};
    WORD wordLength = 0;
    ar >> wordLength;
    if (wordLength == 0xFFFE) {
        result.wide = true;
        ar >> byteLength;
        if (byteLength < 0xFF) return {byteLength, true};
        ar >> wordLength;
    }
    if (wordLength < 0xFFFF) {
        result.length = wordLength;
        return result;
    }
    DWORD dwordLength = 0;
    ar >> dwordLength;
    if (dwordLength < 0xFFFFFFFFu) {
        result.length = dwordLength;
        return result;
    }
    ar >> result.length;
    return result;
}

// The 16-bit form stops at 65533, because 65534 is 0xFFFE and would be read back as the wide
// marker. A length of 65534 is therefore stored as FF FF FF FE FF 00 00.
void WriteStoredStringLength(CArchive& ar, ULONGLONG length) {
    if (length < 0xFF) {
        ar << static_cast<BYTE>(length);
        return;
    }
    ar << static_cast<BYTE>(0xFF);
    if (length < 0xFFFE) {
        ar << static_cast<WORD>(length);
        return;
    }
    ar << static_cast<WORD>(0xFFFF);
    if (length < 0xFFFFFFFFu) {
        ar << static_cast<DWORD>(length);
        return;
    }
    ar << static_cast<DWORD>(0xFFFFFFFFu) << length;
}

// Little-endian UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const std::string& bytes) {
    std::string out;
    // Going through unsigned char stops bytes from 0x80 up being sign-extended into the high bits.
    auto unit = [&bytes](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    };
    const std::size_t count = bytes.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            // Joins a surrogate pair, and the ++i consumes its second half. D83D DE00 gives
            // 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(++i) - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        // The lead byte carries the top bits and each later byte six more: 0x4E2D becomes E4 B8
        // AD.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

// The size is raised to the minimum while still signed, so zero or a negative size also gives 128
// bytes. A null file is accepted here, but later reads and writes throw genericException.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void* buffer)
    : m_pFile(file),
      m_nMode(mode),
      m_buffer(static_cast<std::size_t>(std::max(bufferSize, kMinArchiveBuffer))) {
    (void)buffer;
    if (file != nullptr) m_strFileName = file->GetFilePath();
}

CArchive::~CArchive() {
    if (m_pFile == nullptr || (m_nMode & bNoFlushOnDelete)) return;
    // An exception leaving a destructor would end the program, so it is caught and, being a heap
    // object, deleted. After Close or Abort the file is null and this point is not reached.
    try {
        Close();
    } catch (CException* e) {
        e->Delete();
    }
}

// Reading the schema uses it up, so a Serialize that needs it twice must keep the first result.
UINT CArchive::GetObjectSchema() {
    UINT schema = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return schema;
}

void CArchive::Throw(int cause) const { AfxThrowArchiveException(cause, m_strFileName); }

void CArchive::CheckLoading() const {
    if (m_pFile == nullptr) Throw(CArchiveException::genericException);
    if (!IsLoading()) Throw(CArchiveException::writeOnly);
}

void CArchive::CheckStoring() const {
    if (m_pFile == nullptr) Throw(CArchiveException::genericException);
    if (!IsStoring()) Throw(CArchiveException::readOnly);
}

void CArchive::CheckCount() const {
    if (m_nMapCount >= kMaxMapCount) Throw(CArchiveException::badIndex);
}

// Overwrites the buffer, so call it only when everything in it has been used. An m_bufferEnd of 0
// afterwards means the file had no more data.
void CArchive::FillBuffer() {
    m_bufferPos = 0;
    m_bufferEnd = m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
}

UINT CArchive::Read(void* buffer, UINT count) {
    CheckLoading();
    auto* out = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_bufferPos == m_bufferEnd) {
            // A remainder at least as large as the buffer goes straight to the caller. With a
            // 4096-byte buffer, 100 bytes unread and 5000 asked for, 100 are copied and 4900 read
            // directly.
            if (count - done >= m_buffer.size()) return done + m_pFile->Read(out + done, count - done);
            FillBuffer();
            if (m_bufferEnd == 0) break;
        }
        auto chunk = static_cast<UINT>(std::min<std::size_t>(count - done, m_bufferEnd - m_bufferPos));
        std::memcpy(out + done, m_buffer.data() + m_bufferPos, chunk);
        m_bufferPos += chunk;
        done += chunk;
    }
    return done;
}

void CArchive::ReadExactly(void* buffer, UINT count) {
    if (Read(buffer, count) != count) Throw(CArchiveException::endOfFile);
}

// The position is cleared before writing, so if the file throws, a later Flush or the destructor
// does not write the same bytes again.
void CArchive::WriteBuffer() {
    std::size_t pending = m_bufferPos;
    m_bufferPos = 0;
    if (pending > 0) m_pFile->Write(m_buffer.data(), static_cast<UINT>(pending));
}

void CArchive::Write(const void* buffer, UINT count) {
    CheckStoring();
    if (count == 0) return;
    // Buffered bytes go out before a large block is written directly, which keeps the stream in
    // order. A write that exactly fills the buffer stays in it.
    if (m_bufferPos + count > m_buffer.size()) {
        WriteBuffer();
        if (count >= m_buffer.size()) {
            m_pFile->Write(buffer, count);
            return;
        }
    }
    std::memcpy(m_buffer.data() + m_bufferPos, buffer, count);
    m_bufferPos += count;
}

void CArchive::Flush() {
    if (m_pFile == nullptr) return;
    if (IsStoring()) {
        WriteBuffer();
        return;
    }
    std::size_t unread = m_bufferEnd - m_bufferPos;
    m_bufferPos = m_bufferEnd = 0;
    // Undoes the read-ahead: with 4096 bytes fetched and 1000 used, the file moves back 3096.
    if (unread > 0) m_pFile->Seek(-static_cast<LONGLONG>(unread), CFile::current);
}

// If Flush throws, the file stays attached, but the positions are already cleared, so the
// destructor's second Close has nothing left to write or seek.
void CArchive::Close() {
    Flush();
    m_pFile = nullptr;
}

// With the file null, the destructor returns at once and the pending bytes are dropped.
void CArchive::Abort() {
    m_pFile = nullptr;
    m_bufferPos = m_bufferEnd = 0;
}

// Loads through a BYTE because a bool must not hold a stored value such as 2; anything but zero
// becomes true.
CArchive& CArchive::operator>>(bool& value) {
    BYTE stored = 0;
    LoadValue(stored);
    value = stored != 0;
    return *this;
}

// Class 5 is written as 0x8005 and object 5 as 0x0005. Class 0x7FFF no longer fits, so it becomes
// 0x7FFF followed by 0x80007FFF.
void CArchive::WriteIndexTag(DWORD index, bool isClass) {
    if (index < kBigObjectTag) {
        *this << static_cast<WORD>((isClass ? kClassTag : 0) | index);
    } else {
        *this << kBigObjectTag << ((isClass ? kBigClassTag : 0) | index);
    }
}

void CArchive::WriteClass(const CRuntimeClass* runtimeClass) {
    CheckStoring();
    if (runtimeClass->m_wSchema == 0xFFFF) AfxThrowNotSupportedException();
    auto known = m_storeMap.find(runtimeClass);
    if (known != m_storeMap.end()) {
        WriteIndexTag(known->second, true);
        return;
    }
    *this << kNewClassTag;
    runtimeClass->Store(*this);
    CheckCount();
    // The index is taken after the class record, as LoadNewClass does. In a fresh archive the
    // first object's class gets 1 and the object 2; a second object of that class is written as
    // 0x8001 and gets 3.
    m_storeMap.emplace(runtimeClass, m_nMapCount++);
}

void CArchive::WriteObject(const CObject* object) {
    CheckStoring();
    if (object == nullptr) {
        *this << kNullTag;
        return;
    }
    // The map compares addresses only, so objects must stay alive while the archive is storing; a
    // new object at a reused address would be written as a reference to the old one.
    auto known = m_storeMap.find(object);
    if (known != m_storeMap.end()) {
        WriteIndexTag(known->second, false);
        return;
    }
    WriteClass(object->GetRuntimeClass());
    CheckCount();
    // Entered before Serialize, so an object that leads back to itself writes a tag there instead
    // of recursing without end.
    m_storeMap.emplace(object, m_nMapCount++);
    const_cast<CObject*>(object)->Serialize(*this);
}

CRuntimeClass* CArchive::LoadNewClass(UINT& schema) {
    CRuntimeClass* runtimeClass = CRuntimeClass::Load(*this, &schema);
    if (runtimeClass == nullptr) Throw(CArchiveException::badClass);
    if ((runtimeClass->m_wSchema & ~VERSIONABLE_SCHEMA) != schema) {
        if (!(runtimeClass->m_wSchema & VERSIONABLE_SCHEMA)) Throw(CArchiveException::badSchema);
        // Later tags for this class carry only its index, so the schema found in the file is
        // remembered for LoadedClass.
        m_schemaMap[runtimeClass] = schema;
    }
    CheckCount();
    m_loadArray.push_back({runtimeClass, nullptr});
    ++m_nMapCount;
    return runtimeClass;
}

CRuntimeClass* CArchive::LoadedClass(DWORD index, UINT& schema) const {
    // Entry 0 stands for null and object entries have no runtimeClass, so neither can pass as a
    // class.
    if (index == 0 || index >= m_loadArray.size() || m_loadArray[index].runtimeClass == nullptr) {
        Throw(CArchiveException::badIndex);
    }
    CRuntimeClass* runtimeClass = m_loadArray[index].runtimeClass;
    auto versioned = m_schemaMap.find(runtimeClass);
    schema =
        versioned != m_schemaMap.end() ? versioned->second : runtimeClass->m_wSchema & ~VERSIONABLE_SCHEMA;
    return runtimeClass;
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* requested, UINT* schema, DWORD* objectTag) {
    CheckLoading();
    WORD tag = 0;
    *this >> tag;
    DWORD fullTag = 0;
    if (tag == kBigObjectTag) {
        *this >> fullTag;
    } else {
        // Widens a short tag to the 32-bit layout by moving the class bit to the top: 0x8005
        // becomes 0x80000005, and 0x0005 stays 5.
        fullTag = (static_cast<DWORD>(tag & kClassTag) << 16) | (tag & ~kClassTag);
    }
    // An object tag yields no class: the index goes out through objectTag and the null result
    // tells ReadObject to look it up.
    if (!(fullTag & kBigClassTag)) {
        if (objectTag == nullptr) Throw(CArchiveException::badIndex);
        *objectTag = fullTag;
        return nullptr;
    }
    UINT classSchema = 0;
    // The test uses the 16-bit tag because 0xFFFF widens to 0x80007FFF, the same value as a long
    // tag for class 0x7FFF.
    CRuntimeClass* runtimeClass =
        tag == kNewClassTag ? LoadNewClass(classSchema) : LoadedClass(fullTag & ~kBigClassTag, classSchema);
    if (requested != nullptr && !runtimeClass->IsDerivedFrom(requested)) Throw(CArchiveException::badClass);
    if (schema != nullptr) *schema = classSchema;
    if (objectTag != nullptr) *objectTag = fullTag;
    return runtimeClass;
}

void CArchive::SerializeClass(const CRuntimeClass* runtimeClass) {
    if (IsStoring()) {
        WriteClass(runtimeClass);
    } else {
        ReadClass(runtimeClass);
    }
}

// Creates and reads an object of a class just read. An object whose
// reading fails is deleted and forgotten, so nothing refers to it later.
CObject* CArchive::LoadNewObject(CRuntimeClass* runtimeClass, UINT schema) {
    std::unique_ptr<CObject> object(runtimeClass->CreateObject());
    if (!object) AfxThrowMemoryException();
    CheckCount();
    std::size_t slot = m_loadArray.size();
    // Entered before Serialize so references back to this object resolve while it is still being
    // read. The slot is kept as an index because nested reads may reallocate the array.
    m_loadArray.push_back({nullptr, object.get()});
    ++m_nMapCount;
    // Nested objects set their own schema, so the outer one is saved and put back on success and
    // on failure.
    UINT outerSchema = m_nObjectSchema;
    m_nObjectSchema = schema;
    try {
        object->Serialize(*this);
    } catch (...) {
        m_loadArray[slot].object = nullptr;
        m_nObjectSchema = outerSchema;
        throw;
    }
    m_nObjectSchema = outerSchema;
    return object.release();
}

// The caller gets a new object the first time and the same pointer for each later tag, so shared
// objects must be deleted only once. The archive does not own them; tag 0 finds the null entry and
// returns null.
CObject* CArchive::ReadObject(const CRuntimeClass* requested) {
    UINT schema = 0;
    DWORD tag = 0;
    CRuntimeClass* runtimeClass = ReadClass(requested, &schema, &tag);
    if (runtimeClass != nullptr) return LoadNewObject(runtimeClass, schema);
    if (tag >= m_loadArray.size() || m_loadArray[tag].runtimeClass != nullptr) {
        Throw(CArchiveException::badIndex);
    }
    CObject* object = m_loadArray[tag].object;
    if (object != nullptr && requested != nullptr && !object->IsKindOf(requested)) {
        Throw(CArchiveException::badClass);
    }
    return object;
}

// Storing and loading code must call this at the same point in the stream, or later indexes will
// name different objects.
void CArchive::MapObject(const CObject* object) {
    CheckCount();
    if (IsStoring()) {
        // The count moves on only when emplace really adds the object, so mapping it twice keeps
        // its first index.
        if (object != nullptr && m_storeMap.emplace(object, m_nMapCount).second) ++m_nMapCount;
        return;
    }
    m_loadArray.push_back({nullptr, const_cast<CObject*>(object)});
    ++m_nMapCount;
}

CArchive& operator<<(CArchive& ar, const CString& text) {
    WriteStoredStringLength(ar, static_cast<ULONGLONG>(text.GetLength()));
    ar.Write(text.GetString(), static_cast<UINT>(text.GetLength()));
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& text) {
    StoredStringLength stored = ReadStoredStringLength(ar);
    // A wide length counts 16-bit units, hence the doubling to bytes.
    ULONGLONG remaining = stored.wide ? stored.length * 2 : stored.length;
    std::string bytes;
    // A 150000-byte string is read as 65536, 65536 and 18928 bytes. A short read throws before
    // text is assigned, so the caller's string keeps its old value.
    while (remaining > 0) {
        auto chunk = static_cast<UINT>(std::min(remaining, kStringChunk));
        std::size_t start = bytes.size();
        bytes.resize(start + chunk);
        if (ar.Read(bytes.data() + start, chunk) != chunk) {
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
        }
        remaining -= chunk;
    }
    text = CString(stored.wide ? plat::Utf8ToGbk(Utf16ToUtf8(bytes)) : std::move(bytes));
    return ar;
}

CArchive& operator<<(CArchive& ar, const CObject* object) {
    ar.WriteObject(object);
    return ar;
}

// No field names are stored, so these writers and the readers below must keep the same field
// order.
CArchive& operator<<(CArchive& ar, const POINT& point) { return ar << point.x << point.y; }
CArchive& operator<<(CArchive& ar, const SIZE& size) { return ar << size.cx << size.cy; }
CArchive& operator<<(CArchive& ar, const RECT& rect) {
    return ar << rect.left << rect.top << rect.right << rect.bottom;
}
CArchive& operator>>(CArchive& ar, POINT& point) { return ar >> point.x >> point.y; }
CArchive& operator>>(CArchive& ar, SIZE& size) { return ar >> size.cx >> size.cy; }
CArchive& operator>>(CArchive& ar, RECT& rect) {
    return ar >> rect.left >> rect.top >> rect.right >> rect.bottom;
}
