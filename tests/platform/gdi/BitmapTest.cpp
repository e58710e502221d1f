#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/BmpFileApi.h"
#include "platform/gdi/ImageFileApi.h"
#include "platform/gdi/detail/ColorTables.h"
#include "tests/platform/gdi/Canvas.h"
#include "tests/platform/gdi/JpegSample.h"

namespace gditest {
namespace {

// A memory DC holding a bitmap for probing, released with the scope.
class Probe {
public:
    explicit Probe(HBITMAP bitmap) : dc_(CreateCompatibleDC(nullptr)), old_(SelectObject(dc_, bitmap)) {}
    ~Probe() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    COLORREF operator()(int x, int y) const { return GetPixel(dc_, x, y); }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A 7 x 3 DIB section of the given depth whose pixels cycle through
// `colors` (all of them exact at that depth).
HBITMAP MakeImage(int bitCount, const std::vector<RGBQUAD>& table, const std::vector<COLORREF>& colors) {
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = 7;
    header->biHeight = 3;
    header->biPlanes = 1;
    header->biBitCount = static_cast<WORD>(bitCount);
    header->biClrUsed = static_cast<DWORD>(table.size());
    std::copy(table.begin(), table.end(), reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER)));
    HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS,
                                      nullptr, HANDLE(), 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int i = 0; i < 21; ++i) SetPixel(dc, i % 7, i / 7, colors[(i * 5) % colors.size()]);
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

COLORREF FromQuad(const RGBQUAD& q) { return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue); }

TEST(BitmapTest, BmpRoundTripAtEveryDepth) {
    std::vector<COLORREF> exact{kBlack, kWhite, kRed, RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
    for (int depth : {1, 4, 8, 16, 24, 32}) {
        std::vector<RGBQUAD> table;
        std::vector<COLORREF> colors = exact;
        if (depth <= 8) {
            // A table of our own (reversed default), so indices must map back.
            table = plat::detail::DefaultColorTable(depth);
            std::reverse(table.begin(), table.end());
            colors.clear();
            for (std::size_t i = 0; i < table.size(); i += std::max<std::size_t>(1, table.size() / 6)) {
                colors.push_back(FromQuad(table[i]));
            }
        }
        HBITMAP image = MakeImage(depth, table, colors);
        auto bytes = plat::SaveBmp(image);
        ASSERT_TRUE(bytes) << depth;
        HBITMAP loaded = plat::LoadBmp(*bytes);
        ASSERT_TRUE(loaded) << depth;
        EXPECT_EQ(plat::SaveBmp(loaded), bytes) << depth;
        BITMAP bm;
        GetObject(loaded, sizeof(bm), &bm);
        EXPECT_EQ(bm.bmBitsPixel, depth);
        Probe before(image), after(loaded);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 7; ++x)
                EXPECT_EQ(after(x, y), before(x, y)) << depth << " at " << x << "," << y;
        }
        DeleteObject(image);
        DeleteObject(loaded);
    }
}

// Rows of every width around the four-pixel groups: each pixel's channels
// in place, the byte above them left out and the padding zero.
TEST(BitmapTest, SavedRowsOfEveryWidthHoldTheirPixelsAndZeroPadding) {
    for (int width = 1; width <= 9; ++width) {
        std::vector<DWORD> pixels;
        for (int x = 0; x < width; ++x) {
            pixels.push_back(0xAB000000u | (0x10u * x + 1) << 16 | (0x20u + x) << 8 | (0xF0u - x));
        }
        HBITMAP image = CreateBitmap(width, 1, 1, 32, pixels.data());
        for (int depth : {16, 24, 32}) {
            std::string expected;
            for (const DWORD p : pixels) {
                const BYTE r = static_cast<BYTE>(p >> 16), g = static_cast<BYTE>(p >> 8), b = static_cast<BYTE>(p);
                const WORD v = static_cast<WORD>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
                if (depth == 16) expected += {static_cast<char>(v), static_cast<char>(v >> 8)};
                if (depth != 16) expected += {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
                if (depth == 32) expected += '\0';
            }
            expected.resize((expected.size() + 3) / 4 * 4, '\0');
            const std::optional<std::string> bytes = plat::SaveBmp(image, depth);
            ASSERT_TRUE(bytes);
            EXPECT_EQ(bytes->substr(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)), expected)
                << width << " at " << depth;
        }
        DeleteObject(image);
    }
}

// A bitmap file of one header and the given masks (if any) and bits.
std::string BmpFile(const BITMAPINFOHEADER& header, const std::vector<DWORD>& masks,
                    const std::vector<BYTE>& bits) {
    BITMAPFILEHEADER file;
    file.bfType = 0x4D42;
    file.bfOffBits = static_cast<DWORD>(sizeof(file) + header.biSize + masks.size() * 4);
    std::string out(reinterpret_cast<const char*>(&file), sizeof(file));
    out.append(reinterpret_cast<const char*>(&header), sizeof(header));
    out.append(header.biSize - sizeof(header), '\0');
    out.append(reinterpret_cast<const char*>(masks.data()), masks.size() * 4);
    out.append(reinterpret_cast<const char*>(bits.data()), bits.size());
    return out;
}

BITMAPINFOHEADER Header(int width, int height, int bitCount, DWORD compression, DWORD size = 40) {
    BITMAPINFOHEADER h;
    h.biSize = size;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitCount);
    h.biCompression = compression;
    return h;
}

TEST(BitmapTest, BitfieldsAndTopDownFiles) {
    // 16-bit 5-6-5: pure red and pure green, one row (padded to 4 bytes).
    HBITMAP rgb565 = plat::LoadBmp(
        BmpFile(Header(2, 1, 16, BI_BITFIELDS), {0xF800, 0x07E0, 0x001F}, {0x00, 0xF8, 0xE0, 0x07}));
    ASSERT_TRUE(rgb565);
    Probe p565(rgb565);
    EXPECT_EQ(p565(0, 0), kRed);
    EXPECT_EQ(p565(1, 0), RGB(0, 255, 0));
    // 32-bit with masks inside a later (108-byte) header, top-down rows.
    BITMAPINFOHEADER v4 = Header(1, -2, 32, BI_BITFIELDS, 108);
    std::string file = BmpFile(v4, {}, {0, 0, 0xFF, 0, 0, 0xFF, 0, 0});
    const DWORD masks[3] = {0x0000FF00, 0x00FF0000, 0xFF000000};  // red, green, blue in bytes 1, 2, 3
    std::memcpy(file.data() + 14 + 40, masks, sizeof(masks));
    HBITMAP topDown = plat::LoadBmp(file);
    ASSERT_TRUE(topDown);
    Probe pTop(topDown);
    EXPECT_EQ(pTop(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(pTop(0, 1), kRed);
    DeleteObject(rgb565);
    DeleteObject(topDown);
}

TEST(BitmapTest, MalformedFilesAreRefused) {
    std::string good = BmpFile(Header(2, 2, 24, BI_RGB), {}, std::vector<BYTE>(16, 0x7F));
    ASSERT_TRUE(plat::LoadBmp(good));
    auto patched = [&](std::size_t offset, DWORD value, int size = 4) {
        std::string copy = good;
        std::memcpy(copy.data() + offset, &value, size);
        return copy;
    };
    const std::string cases[] = {
        good.substr(0, 20),               // truncated header
        good.substr(0, good.size() - 1),  // truncated bits
        patched(0, 0x4D43, 2),            // not "BM"
        patched(10, 0xFFFFFFF0),          // bits beyond the end
        patched(10, 20),                  // bits inside the header
        patched(14, 39),                  // unknown header size
        patched(14 + 4, 0),               // zero width
        patched(14 + 4, 0x7FFFFFFF),      // absurd width
        patched(14 + 8, 0x80000000),      // absurd height
        patched(14 + 12, 2, 2),           // two planes
        patched(14 + 14, 7, 2),           // 7 bits per pixel
        patched(14 + 16, BI_RLE8),        // compressed
        patched(14 + 14, 8, 2),           // 8 bits, colour table missing
        "",
    };
    for (const auto& bytes : cases) EXPECT_FALSE(plat::LoadBmp(bytes)) << bytes.size();
    // 256 colours declared but more than 8 bits of index.
    std::string crowded = BmpFile(Header(1, 1, 4, BI_RGB), {}, std::vector<BYTE>(4 + 300 * 4, 0));
    std::memcpy(crowded.data() + 14 + 32, "\x2c\x01\x00\x00", 4);
    EXPECT_FALSE(plat::LoadBmp(crowded));
}

TEST(BitmapTest, DibBitsConversions) {
    HBITMAP bitmap = CreateBitmap(3, 2, 1, 32, nullptr);
    BYTE buffer[sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)] = {};
    auto* info = reinterpret_cast<BITMAPINFO*>(buffer);
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    EXPECT_EQ(GetDIBits(nullptr, bitmap, 0, 2, nullptr, info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(info->bmiHeader.biWidth, 3);
    EXPECT_EQ(info->bmiHeader.biBitCount, 32);
    EXPECT_EQ(info->bmiHeader.biSizeImage, 24u);

    // Write 24-bit bottom-up bits in, read them back top-down at 32 bits.
    info->bmiHeader.biBitCount = 24;
    info->bmiHeader.biHeight = 2;
    const BYTE bits24[24] = {0,   0,   255, 0, 255, 0, 255, 0, 0, 0, 0, 0,   // bottom row: red, green, blue
                             255, 255, 255, 0, 0,   0, 0,   0, 0, 0, 0, 0};  // top row: white, black, black
    EXPECT_EQ(SetDIBits(nullptr, bitmap, 0, 2, bits24, info, DIB_RGB_COLORS), 2);
    Probe probe(bitmap);
    EXPECT_EQ(probe(0, 1), kRed);
    EXPECT_EQ(probe(2, 1), RGB(0, 0, 255));
    EXPECT_EQ(probe(0, 0), kWhite);
    info->bmiHeader.biBitCount = 32;
    info->bmiHeader.biHeight = -2;
    DWORD bits32[6] = {};
    EXPECT_EQ(GetDIBits(nullptr, bitmap, 0, 2, bits32, info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(bits32[0], 0xFFFFFFu);
    EXPECT_EQ(bits32[3], 0xFF0000u);

    // 1-bit read-out with its colour table.
    info->bmiHeader.biBitCount = 1;
    info->bmiHeader.biHeight = 2;
    BYTE bits1[8] = {};
    EXPECT_EQ(GetDIBits(nullptr, bitmap, 0, 2, bits1, info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(info->bmiHeader.biClrUsed, 2u);
    EXPECT_EQ(bits1[4], 0x80);  // top row: white, black, black
    EXPECT_FALSE(GetDIBits(nullptr, bitmap, 0, 2, bits1, info, DIB_PAL_COLORS));
    DeleteObject(bitmap);
}

TEST(BitmapTest, DeviceBitmapsAndDibSections) {
    const BYTE rows[] = {0xA0, 0, 0x40, 0};
    HBITMAP mono = CreateBitmap(3, 2, 1, 1, rows);
    BYTE back[4] = {};
    EXPECT_EQ(GetBitmapBits(mono, sizeof(back), back), 4);
    EXPECT_EQ(back[0], 0xA0);
    EXPECT_EQ(back[2], 0x40);
    EXPECT_EQ(CreateBitmap(0, 5, 1, 1, nullptr), HBITMAP(GetStockObject(DEFAULT_BITMAP)));
    EXPECT_FALSE(CreateBitmap(-1, 5, 1, 1, nullptr));
    EXPECT_FALSE(CreateBitmap(100000, 100000, 1, 32, nullptr));

    // Colour bits given to a 32-bit or 16-bit bitmap keep their colour.
    const DWORD colourRows[2] = {0x00FF8000u, 0x000000FFu};
    HBITMAP deep = CreateBitmap(2, 1, 1, 32, colourRows);
    EXPECT_EQ(Probe(deep)(0, 0), RGB(0xFF, 0x80, 0));
    EXPECT_EQ(Probe(deep)(1, 0), RGB(0, 0, 0xFF));
    DeleteObject(deep);
    const WORD rows555[2] = {0x7C00, 0x001F};
    HBITMAP shallow = CreateBitmap(2, 1, 1, 16, rows555);
    EXPECT_EQ(Probe(shallow)(0, 0), RGB(0xFF, 0, 0));
    EXPECT_EQ(Probe(shallow)(1, 0), RGB(0, 0, 0xFF));
    DeleteObject(shallow);

    // A fresh memory DC holds a monochrome bitmap, so its compatible
    // bitmaps are monochrome too; a colour DC's are colour.
    HDC memory = CreateCompatibleDC(nullptr);
    BITMAP bm;
    HBITMAP fromMemory = CreateCompatibleBitmap(memory, 4, 4);
    GetObject(fromMemory, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    Canvas canvas(2, 2);
    HBITMAP fromColour = CreateCompatibleBitmap(canvas.dc, 4, 4);
    GetObject(fromColour, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);

    BITMAPINFO info{};
    info.bmiHeader = Header(2, -2, 32, BI_RGB);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    ASSERT_TRUE(bits);
    static_cast<DWORD*>(bits)[3] = 0x00FF00;
    EXPECT_EQ(Probe(section)(1, 1), RGB(0, 255, 0));
    DIBSECTION ds;
    EXPECT_EQ(GetObject(section, sizeof(ds), &ds), static_cast<int>(sizeof(DIBSECTION)));
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    info.bmiHeader.biHeight = 2;  // bottom-up memory cannot be shared
    EXPECT_FALSE(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, HANDLE(), 0));
    for (HBITMAP b : {mono, fromMemory, fromColour, section}) DeleteObject(b);
    DeleteDC(memory);
}

TEST(BitmapTest, PngGifAndJpegImages) {
    Canvas canvas(3, 2, kRed);
    auto png = plat::EncodePng(canvas.Bitmap());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->substr(1, 3), "PNG");
    HBITMAP decoded = plat::DecodeImage(*png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(Probe(decoded)(2, 1), kRed);

    // Two pixels, red and blue, as a GIF.
    const unsigned char gif[] = {'G', 'I',  'F', '8', '9', 'a', 2,    0,    1,    0, 0x80, 0,
                                 0,   0xFF, 0,   0,   0,   0,   0xFF, 0x2C, 0,    0, 0,    0,
                                 2,   0,    1,   0,   0,   2,   2,    0x44, 0x0A, 0, 0x3B};
    HBITMAP fromGif = plat::DecodeImage(std::string_view(reinterpret_cast<const char*>(gif), sizeof(gif)));
    ASSERT_TRUE(fromGif);
    EXPECT_EQ(Probe(fromGif)(0, 0), kRed);
    EXPECT_EQ(Probe(fromGif)(1, 0), RGB(0, 0, 255));

    std::string jpeg = MakeJpeg(16, 16, 0x00C800);
    ASSERT_FALSE(jpeg.empty());
    HBITMAP fromJpeg = plat::DecodeImage(jpeg);
    ASSERT_TRUE(fromJpeg);
    COLORREF c = Probe(fromJpeg)(8, 8);
    EXPECT_LT(GetRValue(c), 8);
    EXPECT_NEAR(GetGValue(c), 200, 8);

    EXPECT_FALSE(plat::DecodeImage("not an image"));
    EXPECT_FALSE(plat::DecodeImage(png->substr(0, png->size() / 2)));
    for (HBITMAP b : {decoded, fromGif, fromJpeg}) DeleteObject(b);
}

// Small files from other programs that declare large images: none is
// decoded, and a bitmap file goes through the checked reader.
TEST(BitmapTest, HostileImagesAreRefused) {
    // 82 bytes declaring 5 x 9437191 pixels: six colours and the
    // run-length code that ends the image at once.
    BITMAPINFOHEADER tall = Header(5, 9437191, 8, BI_RLE8);
    tall.biClrUsed = 6;
    const std::string tallBmp = BmpFile(tall, {0, 0, 0, 0, 0, 0}, {0, 1, 0, 1});
    ASSERT_EQ(tallBmp.size(), 82u);
    // 59 bytes declaring the same pixels uncompressed.
    const std::string shortBmp = BmpFile(Header(5, 9437191, 32, BI_RGB), {}, {0, 0, 0, 0, 0});
    // Complete files whose 4104 x 4096 pixels a drawing surface may hold,
    // but not a decoded image: a 1-bit bitmap (black and white as its
    // colour table) and a GIF of one small frame.
    const std::string wideBmp =
        BmpFile(Header(4104, 4096, 1, BI_RGB), {0x000000, 0xFFFFFF}, std::vector<BYTE>(516 * 4096, 0));
    const unsigned char gif[] = {'G', 'I',  'F', '8', '9', 'a', 0x08, 0x10, 0,    0x10, 0x80, 0,
                                 0,   0xFF, 0,   0,   0,   0,   0xFF, 0x2C, 0,    0,    0,    0,
                                 2,   0,    1,   0,   0,   2,   2,    0x44, 0x0A, 0,    0x3B};
    const std::string wideGif(reinterpret_cast<const char*>(gif), sizeof(gif));
    // A JPEG whose frame header declares 32512 x 32512 pixels.
    std::string hugeJpeg = MakeJpeg(16, 16, 0x00C800);
    const std::size_t frame = hugeJpeg.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    hugeJpeg.replace(frame + 5, 4, "\x7F\x00\x7F\x00", 4);
    for (const std::string& bytes : {tallBmp, shortBmp, wideBmp, wideGif, hugeJpeg}) {
        EXPECT_FALSE(plat::DecodeImage(bytes)) << bytes.size();
    }

    // A 2 x 1 bitmap of a red and a green pixel still decodes.
    HBITMAP small = plat::DecodeImage(
        BmpFile(Header(2, 1, 24, BI_RGB), {}, {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00}));
    ASSERT_TRUE(small);
    EXPECT_EQ(Probe(small)(0, 0), kRed);
    EXPECT_EQ(Probe(small)(1, 0), RGB(0, 255, 0));
    DeleteObject(small);
}

TEST(BitmapTest, FilesThroughProgramPaths) {
    Canvas canvas(3, 2, RGB(10, 20, 30));
    EXPECT_TRUE(plat::SaveBmpFile("C:\\JolenStar\\face.bmp", canvas.Bitmap(), 24));
    HBITMAP loaded = plat::LoadBmpFile("C:\\JolenStar\\FACE.BMP");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Probe(loaded)(1, 1), RGB(10, 20, 30));
    EXPECT_TRUE(plat::SavePngFile("C:\\JolenStar\\face.png", canvas.Bitmap()));
    HBITMAP png = plat::LoadImageFile("C:\\JolenStar\\face.png");
    ASSERT_TRUE(png);
    EXPECT_FALSE(plat::LoadBmpFile("C:\\JolenStar\\missing.bmp"));
    EXPECT_FALSE(plat::SaveBmpFile("C:\\JolenStar\\x.bmp", HBITMAP(3u)));
    DeleteObject(loaded);
    DeleteObject(png);
}

}  // namespace
}  // namespace gditest
