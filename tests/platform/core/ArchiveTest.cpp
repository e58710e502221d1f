/*
 * Checks the byte format and the error behaviour of CArchive against a real file. Stored() runs a
 * writing callback and returns the bytes it left on disk, Loaded() puts given bytes into the same
 * file and runs a reading callback on them, and CauseOf() turns an archive exception from such a
 * read into its cause. Tests either pass Stored()'s output on to Loaded() or build the bytes by
 * hand with Bytes(), Long() and NewClass(), which pins the format apart from the writer. The small
 * serializable classes supply the cases of plain, derived, nested, versioned and unserializable
 * objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/CArchive.h"
#include "platform/core/CArchiveException.h"
#include "platform/core/CNotSupportedException.h"
#include "platform/sys/CFile.h"
#include "platform/sys/FileSystem.h"

// One LONG of payload, so an object's data is four bytes in the expected streams. Its class name
// is stored as text, so renaming it changes the bytes that NewClass() has to match.
class CArchTestShape : public CObject {
    DECLARE_SERIAL(CArchTestShape)
public:
    LONG m_size = 0;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_size;
        } else {
            ar >> m_size;
        }
    }
};
// The last argument is the schema written with the class name. A stored schema that differs is
// refused on reading, as the "schema mismatch" case relies on.
IMPLEMENT_SERIAL(CArchTestShape, CObject, 1)

class CArchTestCircle : public CArchTestShape {
    // Adds no data and inherits Serialize, so just the stored class name tells it from its base.
    DECLARE_SERIAL(CArchTestCircle)
};
IMPLEMENT_SERIAL(CArchTestCircle, CArchTestShape, 1)

// Holds another object, so reading it reads a nested object.
class CArchTestBox : public CObject {
    DECLARE_SERIAL(CArchTestBox)
public:
    // The box owns its content, whether a test put it there or the archive created it on reading.
    ~CArchTestBox() override { delete m_content; }
    CArchTestShape* m_content = nullptr;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            // Stores the pointer as an object reference, with its class tag, and not merely the
            // content's fields. That is how a derived content gets its own class back.
            ar << m_content;
        } else {
            ar >> m_content;
        }
    }
};
IMPLEMENT_SERIAL(CArchTestBox, CObject, 1)

class CArchTestVersioned : public CObject {
    DECLARE_SERIAL(CArchTestVersioned)
public:
    UINT m_readSchema = 0;
    void Serialize(CArchive& ar) override {
        // The schema is there to be asked for while the object is being read, so it is kept in a
        // member for the test to look at later.
        if (ar.IsLoading()) m_readSchema = ar.GetObjectSchema();
    }
};
// VERSIONABLE_SCHEMA lets objects stored with another schema than 2 load, and leaves it to
// Serialize to deal with the difference.
IMPLEMENT_SERIAL(CArchTestVersioned, CObject, VERSIONABLE_SCHEMA | 2)

class CArchTestPlain : public CObject {
    // Declared dynamic and not serial: it has run-time class information but no schema to be
    // stored with.
    DECLARE_DYNAMIC(CArchTestPlain)
};
IMPLEMENT_DYNAMIC(CArchTestPlain, CObject)

namespace archive_test {

constexpr const char* kPath = "C:\\JolenStar\\archive.bin";

// The inner block ends the lifetimes of the archive and the file before the contents are read
// back, since buffered bytes reach the disk at the latest on Close. A file that can't be read
// yields the text "missing", which then fails the caller's comparison.
std::string Stored(const std::function<void(CArchive&)>& write) {
    {
        CFile file(kPath, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    return plat::ReadFileContents(kPath).value_or("missing");
}

// Exceptions from the callback pass through to the caller, which CauseOf() builds on. A failed
// ASSERT inside the callback leaves just the callback, not the test.
void Loaded(const std::string& bytes, const std::function<void(CArchive&)>& read) {
    ASSERT_TRUE(plat::ReplaceFileContents(kPath, bytes));
    CFile file(kPath, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// The cause of the archive exception the read throws; none when it throws
// nothing.
int CauseOf(const std::string& bytes, const std::function<void(CArchive&)>& read) {
    try {
        Loaded(bytes, read);
    } catch (CArchiveException* e) {
        int cause = e->m_cause;
        // Framework exceptions are thrown as pointers and must be released through Delete by
        // whoever catches them, so the cause is copied out first.
        e->Delete();
        return cause;
    }
    return CArchiveException::none;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) bytes += static_cast<char>(v);
    return bytes;
}

// The stored form of a new class reference: tag, schema, name.
std::string NewClass(const std::string& name, WORD schema) {
    // The name's length is a 16-bit field whose high byte is fixed at 0 here, so names must stay
    // below 256 characters. "CArchTestShape" with schema 1 gives FF FF 01 00 0E 00 and then its 14
    // characters.
    return Bytes({0xFF, 0xFF, schema & 0xFF, schema >> 8, static_cast<int>(name.size()), 0}) + name;
}

// Copies the value's bytes as they lie in memory, which matches the archive's order on a
// little-endian host.
std::string Long(LONG v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

}  // namespace archive_test

using archive_test::Bytes;
using archive_test::CauseOf;
using archive_test::Loaded;
using archive_test::Long;
using archive_test::NewClass;
using archive_test::Stored;

TEST(ArchiveTest, EveryTypeRoundTripsLittleEndian) {
    CString text("代码abc");
    RECT rect{1, -2, 3, 4};
    std::string bytes = Stored([&](CArchive& ar) {
        ar << static_cast<BYTE>(0xAB) << 'x' << static_cast<WORD>(0x1234) << static_cast<SHORT>(-2)
           << static_cast<LONG>(-5) << static_cast<DWORD>(0x01020304) << static_cast<LONGLONG>(-7)
           << static_cast<ULONGLONG>(0x1122334455667788ull) << 1.5f << -2.25 << true << text << rect;
        // Write adds the bare bytes with no length before them, so the reader has to know the
        // count of 3.
        ar.Write("raw", 3);
    });
    // One byte, one char, then 16, 16 and 32 bits fill the first 10 bytes; -2 appears as FE FF and
    // -5 as FB FF FF FF. The DWORD follows at offset 10.
    EXPECT_EQ(bytes.substr(0, 10), Bytes({0xAB, 'x', 0x34, 0x12, 0xFE, 0xFF, 0xFB, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(bytes.substr(10, 4), Bytes({0x04, 0x03, 0x02, 0x01}));

    Loaded(bytes, [&](CArchive& ar) {
        BYTE b = 0;
        char c = 0;
        WORD w = 0;
        SHORT s = 0;
        LONG l = 0;
        DWORD d = 0;
        LONGLONG ll = 0;
        ULONGLONG ull = 0;
        float f = 0;
        double g = 0;
        bool flag = false;
        CString readText;
        RECT readRect{};
        char raw[3] = {};
        // The stream carries no type marks for these values, so they must be read in the very
        // order and widths they were written.
        ar >> b >> c >> w >> s >> l >> d >> ll >> ull >> f >> g >> flag >> readText >> readRect;
        EXPECT_EQ(ar.Read(raw, 3), 3u);
        EXPECT_EQ(b, 0xAB);
        EXPECT_EQ(c, 'x');
        EXPECT_EQ(w, 0x1234);
        EXPECT_EQ(s, -2);
        EXPECT_EQ(l, -5);
        EXPECT_EQ(d, 0x01020304u);
        EXPECT_EQ(ll, -7);
        EXPECT_EQ(ull, 0x1122334455667788ull);
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(g, -2.25);
        EXPECT_TRUE(flag);
        EXPECT_EQ(readText, text);
        EXPECT_EQ(readRect.left, 1);
        EXPECT_EQ(readRect.top, -2);
        EXPECT_EQ(readRect.bottom, 4);
        EXPECT_EQ(std::string(raw, 3), "raw");
        // At the end of the data Read reports 0 bytes, whereas the extraction operators throw
        // endOfFile.
        EXPECT_EQ(ar.Read(raw, 3), 0u);
    });
}

TEST(ArchiveTest, StringLengthPrefixesAtTheBoundaries) {
    struct Case {
        int length;
        std::string prefix;
    };
    // Lengths up to 254 take one byte. From 255 on, FF announces a 16-bit length, and FF FF FF a
    // 32-bit one. 65534 already needs the long form, because the 16-bit value 0xFFFE is the marker
    // for wide strings.
    const Case cases[] = {
        {0, Bytes({0x00})},
        {254, Bytes({0xFE})},
        {255, Bytes({0xFF, 0xFF, 0x00})},
        {65533, Bytes({0xFF, 0xFD, 0xFF})},
        {65534, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {65535, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        CString text(std::string(static_cast<std::size_t>(c.length), 'q'));
        std::string bytes = Stored([&](CArchive& ar) { ar << text; });
        EXPECT_EQ(bytes, c.prefix + std::string(static_cast<std::size_t>(c.length), 'q'));
        Loaded(bytes, [&](CArchive& ar) {
            CString read;
            ar >> read;
            EXPECT_EQ(read, text);
        });
    }
}

TEST(ArchiveTest, ReadsWideStringsAsGbk) {
    // The 0xFFFE marker announces 16-bit characters: "A中文".
    std::string bytes = Bytes({0xFF, 0xFE, 0xFF, 0x03, 0x41, 0x00, 0x2D, 0x4E, 0x87, 0x65});
    Loaded(bytes, [](CArchive& ar) {
        CString text;
        ar >> text;
        EXPECT_EQ(text.str(), "A\xD6\xD0\xCE\xC4");
    });
}

TEST(ArchiveTest, ObjectsUseClassTagsByIndexAndBackReferences) {
    CArchTestShape first;
    first.m_size = 7;
    CArchTestShape second;
    second.m_size = 9;
    std::string bytes =
        Stored([&](CArchive& ar) { ar << &first << &second << &first << static_cast<CObject*>(nullptr); });
    // Class 1, first object 2, second object 3.
    EXPECT_EQ(bytes, NewClass("CArchTestShape", 1) + Long(7) + Bytes({0x01, 0x80}) + Long(9) +
                         Bytes({0x02, 0x00, 0x00, 0x00}));

    Loaded(bytes, [](CArchive& ar) {
        CArchTestShape* a = nullptr;
        CArchTestShape* b = nullptr;
        CArchTestShape* again = nullptr;
        CArchTestShape sentinel;
        // Starts out non-null, so the check below proves that reading a null reference writes the
        // pointer.
        CObject* none = &sentinel;
        ar >> a >> b >> again >> none;
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->m_size, 7);
        EXPECT_EQ(b->m_size, 9);
        // A back reference gives the same object and not a copy, so deleting a and b releases
        // everything that was read.
        EXPECT_EQ(again, a);
        EXPECT_EQ(none, nullptr);
        delete a;
        delete b;
    });
}

TEST(ArchiveTest, NestedObjectsAndDerivedClassesRoundTrip) {
    CArchTestBox box;
    // Held through a base pointer on purpose: the class written must be the object's own, not the
    // pointer's.
    box.m_content = new CArchTestCircle;
    box.m_content->m_size = 3;
    std::string bytes = Stored([&](CArchive& ar) { ar << &box; });
    Loaded(bytes, [](CArchive& ar) {
        CObject* read = nullptr;
        ar >> read;
        auto* readBox = dynamic_cast<CArchTestBox*>(read);
        ASSERT_NE(readBox, nullptr);
        ASSERT_NE(readBox->m_content, nullptr);
        EXPECT_TRUE(readBox->m_content->IsKindOf(RUNTIME_CLASS(CArchTestCircle)));
        EXPECT_EQ(readBox->m_content->m_size, 3);
        // Deleting through CObject runs the box's destructor, which deletes the content too.
        delete read;
    });
}

TEST(ArchiveTest, VersionableClassReadsTheStoredSchema) {
    // Written by hand because the class itself would store schema 2. The object has no data, so
    // the second one, class index 1, follows the class name directly.
    std::string bytes = NewClass("CArchTestVersioned", 1) + Bytes({0x01, 0x80});
    Loaded(bytes, [](CArchive& ar) {
        CArchTestVersioned* first = nullptr;
        CArchTestVersioned* second = nullptr;
        ar >> first >> second;
        EXPECT_EQ(first->m_readSchema, 1u);
        // The second object carries no schema of its own; the archive has to remember the one read
        // with the class.
        EXPECT_EQ(second->m_readSchema, 1u);
        // After the objects are read there is no current schema, which is reported as -1.
        EXPECT_EQ(ar.GetObjectSchema(), static_cast<UINT>(-1));
        delete first;
        delete second;
    });
}

TEST(ArchiveTest, BadDataThrowsTheFrameworkCauses) {
    auto readShape = [](CArchive& ar) {
        CArchTestShape* shape = nullptr;
        ar >> shape;
        delete shape;
    };
    auto readCircle = [](CArchive& ar) {
        CArchTestCircle* circle = nullptr;
        ar >> circle;
        delete circle;
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::function<void(CArchive&)> read;
        int cause;
    };
    // The class name cut to 12 bytes keeps the 6-byte header and 6 of its 14 letters, and counts
    // as a bad class rather than as the end of the file. The tags 0x8005 and 0x0005 point at an
    // index nothing has been loaded under.
    const Case cases[] = {
        {"empty", "", readShape, CArchiveException::endOfFile},
        {"object cut short", NewClass("CArchTestShape", 1) + Bytes({7, 0}), readShape,
         CArchiveException::endOfFile},
        {"class name cut short", NewClass("CArchTestShape", 1).substr(0, 12), readShape,
         CArchiveException::badClass},
        {"unknown class", NewClass("CNoSuchClass", 1), readShape, CArchiveException::badClass},
        {"name too long", NewClass(std::string(64, 'C'), 1), readShape, CArchiveException::badClass},
        {"schema mismatch", NewClass("CArchTestShape", 2) + Long(1), readShape, CArchiveException::badSchema},
        {"not the class asked for", NewClass("CArchTestShape", 1) + Long(1), readCircle,
         CArchiveException::badClass},
        {"class index never read", Bytes({0x05, 0x80}), readShape, CArchiveException::badIndex},
        {"object index never read", Bytes({0x05, 0x00}), readShape, CArchiveException::badIndex},
        {"object tag naming a class", NewClass("CArchTestShape", 1) + Long(1) + Bytes({0x01, 0x00}),
         [](CArchive& ar) {
             CArchTestShape* first = nullptr;
             CArchTestShape* second = nullptr;
             // The first object loads and the second fails, because index 1 is the class and not
             // an object. The first must be deleted before the exception goes on to CauseOf().
             try {
                 ar >> first >> second;
             } catch (...) {
                 delete first;
                 throw;
             }
         },
         CArchiveException::badIndex},
        {"string longer than the data", Bytes({0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 'a'}),
         [](CArchive& ar) {
             // The 32-bit length reads 0xFFFFFFF0 while a single byte follows, so the read must
             // end in an exception instead of a huge string.
             CString text;
             ar >> text;
         },
         CArchiveException::endOfFile},
        {"number cut short", Bytes({1, 2, 3}),
         [](CArchive& ar) {
             DWORD value = 0;
             ar >> value;
         },
         CArchiveException::endOfFile},
        {"write to a loading archive", "", [](CArchive& ar) { ar << static_cast<BYTE>(1); },
         CArchiveException::readOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case that throws nothing gives the cause none, which matches no row of the table.
        EXPECT_EQ(CauseOf(c.bytes, c.read), c.cause);
    }
}

TEST(ArchiveTest, ReadingFromAStoringArchiveThrows) {
    int cause = CArchiveException::none;
    // The exception is caught inside the callback, so Stored() still closes the archive and the
    // file in the ordinary way.
    Stored([&](CArchive& ar) {
        try {
            BYTE b = 0;
            ar >> b;
        } catch (CArchiveException* e) {
            cause = e->m_cause;
            e->Delete();
        }
    });
    EXPECT_EQ(cause, CArchiveException::writeOnly);
}

TEST(ArchiveTest, StoringAClassWithoutSchemaIsNotSupported) {
    CArchTestPlain plain;
    bool thrown = false;
    Stored([&](CArchive& ar) {
        try {
            // The failure is a CNotSupportedException, not an archive exception, so it has no
            // cause to compare and a flag records it.
            ar << &plain;
        } catch (CNotSupportedException* e) {
            thrown = true;
            e->Delete();
        }
    });
    EXPECT_TRUE(thrown);
}

TEST(ArchiveTest, CloseLeavesTheFileAfterTheLastByteRead) {
    ASSERT_TRUE(plat::ReplaceFileContents(archive_test::kPath, "0123456789"));
    CFile file(archive_test::kPath, CFile::modeRead);
    {
        CArchive ar(&file, CArchive::load);
        DWORD first = 0;
        ar >> first;
        // The archive may have read ahead of what was asked for. Close moves the file back to the
        // first unconsumed byte, offset 4 after one DWORD.
        ar.Close();
    }
    EXPECT_EQ(file.GetPosition(), 4u);
    char rest[6] = {};
    EXPECT_EQ(file.Read(rest, 6), 6u);
    EXPECT_EQ(std::string(rest, 6), "456789");
}

TEST(ArchiveTest, LargeBlocksPassTheBuffer) {
    std::string block(10000, 'z');
    // Makes the last byte unlike the others, so that a shifted or lost tail shows in a block that
    // is otherwise uniform.
    block[9999] = 'e';
    std::string bytes = Stored([&](CArchive& ar) {
        // The single bytes around the block check that the order holds where buffered and large
        // writes meet: 1 + 10000 + 1 = 10002 bytes.
        ar << static_cast<BYTE>(1);
        ar.Write(block.data(), static_cast<UINT>(block.size()));
        ar << static_cast<BYTE>(2);
    });
    ASSERT_EQ(bytes.size(), 10002u);
    Loaded(bytes, [&](CArchive& ar) {
        BYTE first = 0;
        BYTE last = 0;
        std::string read(block.size(), '\0');
        ar >> first;
        EXPECT_EQ(ar.Read(read.data(), static_cast<UINT>(read.size())), block.size());
        ar >> last;
        EXPECT_EQ(read, block);
        EXPECT_EQ(last, 2);
    });
}
