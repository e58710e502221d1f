#include "platform/gdi/detail/FontEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/base/GbkText.h"
#include "platform/gdi/TextConstants.h"
#include "platform/gdi/detail/FontFaces.h"
#include "platform/gdi/detail/PercentSign.h"
#include "platform/gdi/detail/RecentCache.h"

// GLib defines TRUE and FALSE as macros: Pango comes after our own
// headers, and this file stays out of unity batches.
#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>

namespace plat::detail {

constexpr std::size_t kShapeCacheSize = 4096;
// The characters of number texts.
constexpr std::string_view kNumberCharacters = "0123456789+-.,:%/ ";
constexpr const char* kPlainFeatures = "kern 0, liga 0, clig 0";
constexpr const char* kZeroWidthSpace = "\xE2\x80\x8B";
// How far a slanted face leans: x moves by this much of y.
constexpr double kSlant = 0.2;
// The rows under the baseline of a square-cell face, per 256 of its size.
constexpr int kSquareDescent = 36;

struct FontKey {
    std::string face;
    int height;
    int width;
    int weight;
    bool italic;
    bool underline;
    bool strikeOut;
    int quarterTurns;
    bool operator==(const FontKey&) const = default;
};

struct FontKeyHash {
    std::size_t operator()(const FontKey& k) const {
        std::size_t h = std::hash<std::string>()(k.face);
        int flags = int(k.italic) | int(k.underline) << 1 | int(k.strikeOut) << 2 | k.quarterTurns << 3;
        for (int v : {k.height, k.width, k.weight, flags}) h = h * 1000003u + static_cast<std::size_t>(v);
        return h;
    }
};

struct ShapeKey {
    int font;
    std::string text;
    bool operator==(const ShapeKey&) const = default;
};

struct ShapeKeyHash {
    std::size_t operator()(const ShapeKey& k) const {
        return std::hash<std::string>()(k.text) * 31u + static_cast<std::size_t>(k.font);
    }
};

// How a realised font is shaped and rendered.
struct Recipe {
    PangoFontDescription* description;
    bool smooth;
    int weight;  // as asked for
    bool italic;
    double widthScale;  // lfWidth over the natural average width
    bool squareCells;
};

struct RenderFace {
    cairo_scaled_font_t* font;
    bool embolden;
    // Narrow glyphs are kept inside their cells (FitIntoCell).
    bool fitsCells;
    // A proportional face drawn without anti-aliasing, its "%" redrawn
    // with the slash apart from the rings (PercentWithSlashApart).
    bool separatesPercent;
    std::uint32_t percentGlyph;
    // How far a glyph's ink may reach toward the next character: 0 leaves
    // the last column of its cell free; emboldening and anti-aliased edges
    // each take it one column further.
    int reach;
};

// A Pango font as rendered for one recipe: smooth, width scale, slant,
// embolden, square cells.
using FaceKey = std::tuple<PangoFont*, bool, double, bool, bool, bool>;

// How a glyph's ink is narrowed and moved along x when it is rasterised.
struct CellFit {
    double scale = 1.0;
    double shift = 0.0;
};

// The glyph's coverage, its ink narrowed and moved by the fit; an empty
// mask when it cannot be drawn.
GlyphMask DrawGlyph(cairo_scaled_font_t* font, std::uint32_t glyph, cairo_text_extents_t extents,
                    const CellFit& fit) {
    extents.x_bearing = extents.x_bearing * fit.scale + fit.shift;
    extents.width *= fit.scale;
    GlyphMask mask;
    mask.left = static_cast<int>(std::floor(extents.x_bearing)) - 1;
    mask.top = static_cast<int>(std::floor(extents.y_bearing)) - 1;
    mask.width = static_cast<int>(std::ceil(extents.x_bearing + extents.width)) + 1 - mask.left;
    mask.height = static_cast<int>(std::ceil(extents.y_bearing + extents.height)) + 1 - mask.top;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, mask.width, mask.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_scaled_font(cr, font);
    cairo_translate(cr, fit.shift - mask.left, -mask.top);
    // Unscaled, a glyph keeps its face's bitmap strike.
    if (fit.scale != 1.0) cairo_scale(cr, fit.scale, 1.0);
    cairo_glyph_t g{glyph, 0, 0};
    cairo_show_glyphs(cr, &g, 1);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; data != nullptr && y < mask.height; ++y)
        mask.alpha.insert(mask.alpha.end(), data + y * stride, data + y * stride + mask.width);
    cairo_surface_destroy(surface);
    if (mask.alpha.size() != static_cast<std::size_t>(mask.width) * mask.height) return {};
    return mask;
}

// The columns [first, end) of the mask that hold any coverage, from the
// glyph's origin; first == end without any.
std::pair<int, int> InkColumns(const GlyphMask& mask) {
    const auto [first, end] = mask.InkSpan();
    return first < end ? std::pair{mask.left + first, mask.left + end} : std::pair{0, 0};
}

// A narrow glyph of a square-cell face whose ink reaches the last column
// of its cell or runs out of it (the pinned face's "%" fills its cell, and
// past its bitmap sizes it is wider than the cell) is narrowed into the
// cell with its last column free, as the digits leave it. The "%" also
// keeps a clear column after the character before it, as far as that
// one's ink reaches, where its cell leaves it room to still read as a
// "%", and is emboldened inside its own ink with its rings kept open. The
// ink is measured on the drawn glyph, since a bitmap strike's extents are
// its whole cell, and measured again after each narrowing, since a
// narrowed glyph is drawn from its outline.
GlyphMask FitIntoCell(const RenderFace& face, std::uint32_t glyph, const cairo_text_extents_t& extents) {
    constexpr int kTries = 3;
    // The fewest columns a "%" reads as one in.
    constexpr int kNarrowestPercent = 5;
    cairo_scaled_font_t* font = face.font;
    const bool embolden = face.embolden;
    const bool percent = face.percentGlyph != 0 && glyph == face.percentGlyph;
    GlyphMask mask = DrawGlyph(font, glyph, extents, {});
    cairo_font_extents_t faceExtents;
    cairo_scaled_font_extents(font, &faceExtents);
    // The text is laid out in half the full width where the hinted advance
    // says more.
    const int cell =
        static_cast<int>(std::min(std::lround(extents.x_advance), std::lround(faceExtents.max_x_advance / 2)));
    const int end = cell - 1;
    const int start = percent ? std::clamp(end - kNarrowestPercent, 0, face.reach) : 0;
    const bool narrow = extents.x_advance < 0.75 * faceExtents.max_x_advance;
    if (!narrow || end - start < 2) return embolden ? mask.Emboldened() : mask;
    CellFit fit;
    for (int i = 0; i < kTries; ++i) {
        const auto [inkFirst, inkEnd] = InkColumns(mask);
        const bool inside = inkFirst >= start && inkEnd <= end;
        if (inkFirst == inkEnd || inside) break;
        // Where the unfitted ink starts, and the scale that brings it in.
        const double origin = (inkFirst - fit.shift) / fit.scale;
        fit.scale = std::min(fit.scale, fit.scale * (end - start) / (inkEnd - inkFirst));
        fit.shift = start - origin * fit.scale;
        GlyphMask fitted = DrawGlyph(font, glyph, extents, fit);
        if (fitted.alpha.empty()) break;
        mask = std::move(fitted);
    }
    if (!embolden) return mask;
    return percent ? mask.EmboldenedInside() : mask.Emboldened();
}

// The face's glyph for an ASCII character; none (0) when it has none.
std::uint32_t GlyphOf(cairo_scaled_font_t* font, char c) {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    std::uint32_t glyph = 0;
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, &c, 1, &glyphs, &count, nullptr, nullptr, nullptr) ==
            CAIRO_STATUS_SUCCESS &&
        count == 1)
        glyph = static_cast<std::uint32_t>(glyphs[0].index);
    cairo_glyph_free(glyphs);
    return glyph;
}

// GBK text in UTF-8 for Pango, with the character each UTF-8 byte
// belongs to.
struct Utf8Text {
    std::string utf8;
    std::vector<std::size_t> charOfByte;
    std::vector<ShapedText::Char> chars;
};

Utf8Text ToUtf8(std::string_view gbk) {
    Utf8Text out;
    for (std::size_t pos = 0; pos < gbk.size();) {
        std::size_t bytes = GbkCharLength(gbk, pos);
        auto c = static_cast<unsigned char>(gbk[pos]);
        if (c < 0x20) {
            out.utf8 += kZeroWidthSpace;
        } else if (c < 0x80) {
            out.utf8 += gbk[pos];
        } else {
            out.utf8 += GbkToUtf8(gbk.substr(pos, bytes));
        }
        out.charOfByte.resize(out.utf8.size(), out.chars.size());
        out.chars.push_back({pos, bytes, 0});
        pos += bytes;
    }
    return out;
}

int Pixels(double units) { return static_cast<int>(std::lround(units / PANGO_SCALE)); }

int QuarterTurns(int escapement) {
    int tenths = ((escapement % 3600) + 3600) % 3600;
    return (tenths + 450) / 900 % 4;
}

FontKey MakeKey(const LOGFONT& font, int height, int width) {
    std::size_t length = strnlen(font.lfFaceName, LF_FACESIZE);
    int weight = font.lfWeight <= 0 ? FW_NORMAL : std::min<int>(font.lfWeight, 1000);
    return {std::string(font.lfFaceName, length),
            height,
            std::abs(width),
            weight,
            font.lfItalic != 0,
            font.lfUnderline != 0,
            font.lfStrikeOut != 0,
            QuarterTurns(font.lfEscapement)};
}

PangoFontDescription* NewDescription(const FontFace& face, const FontKey& key, int em) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, face.families);
    pango_font_description_set_weight(description, static_cast<PangoWeight>(key.weight));
    pango_font_description_set_style(description, key.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(description, static_cast<double>(em) * PANGO_SCALE);
    return description;
}

// What fontconfig's own rules synthesise for a font.
struct Synthesis {
    bool bold = false;
    bool slant = false;
};

Synthesis FontconfigSynthesis(PangoFont* font) {
    Synthesis synthesis;
    if (!PANGO_IS_FC_FONT(font)) return synthesis;
    FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(font));
    FcBool bold = FcFalse;
    FcMatrix* matrix = nullptr;
    synthesis.bold = FcPatternGetBool(pattern, FC_EMBOLDEN, 0, &bold) == FcResultMatch && bold;
    synthesis.slant = FcPatternGetMatrix(pattern, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix->xy != 0;
    return synthesis;
}

// The font's face as fontconfig resolved it, without its emboldening.
cairo_font_face_t* UnemboldenedFace(PangoFont* font) {
    FcPattern* pattern = FcPatternDuplicate(pango_fc_font_get_pattern(PANGO_FC_FONT(font)));
    FcPatternDel(pattern, FC_EMBOLDEN);
    FcPatternAddBool(pattern, FC_EMBOLDEN, FcFalse);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    return face;
}

bool Drawable(PangoGlyph glyph) {
    return glyph != PANGO_GLYPH_EMPTY && (glyph & PANGO_GLYPH_UNKNOWN_FLAG) == 0;
}

// A glyph as Pango placed it, in Pango units from the text's start.
struct Placed {
    int face;
    std::uint32_t glyph;
    std::size_t charIndex;
    long long x;
    int y;
};

struct FontEngine::State {
    using FontKey = detail::FontKey;
    using Recipe = detail::Recipe;
    using Utf8Text = detail::Utf8Text;

    PangoFontMap* fontMap = nullptr;
    PangoContext* contexts[2] = {};  // without and with anti-aliasing
    PangoAttrList* attributes = nullptr;
    std::unordered_map<FontKey, std::shared_ptr<const TextFont>, detail::FontKeyHash> fonts;
    std::unordered_map<int, Recipe> recipes;
    // Per font, the number characters shaped alone, by byte.
    std::unordered_map<int, std::array<std::shared_ptr<const ShapedText>, 128>> numberCharacters;
    std::map<detail::FaceKey, int> faceIds;
    std::vector<detail::RenderFace> faces;
    std::vector<std::string> families;  // lower case, listed on first use
    RecentCache<detail::ShapeKey, std::shared_ptr<const ShapedText>,
                detail::ShapeKeyHash>
        shapes{detail::kShapeCacheSize};
    int nextFontId = 1;

    State();
    PangoContext* Context(bool smooth) const { return contexts[smooth ? 1 : 0]; }
    PangoFont* LoadFont(const Recipe& recipe) const {
        return pango_font_map_load_font(fontMap, Context(recipe.smooth), recipe.description);
    }
    std::shared_ptr<const TextFont> Create(const FontKey& key);
    int EmFor(const FontFace& face, const FontKey& key) const;
    void FillMetrics(TextFont& font, const FontFace& face, const FontKey& key, Recipe& recipe);
    ShapedText Shape(const Recipe& recipe, const Utf8Text& text);
    // A number text from its characters, each shaped once.
    ShapedText ComposeNumber(int font, std::string_view gbk);
    void AddRun(const PangoGlyphItem& run, const Recipe& recipe, const Utf8Text& text,
                std::vector<long long>& advances, std::vector<detail::Placed>& placed,
                long long& x);
    int FaceFor(PangoFont* font, const Recipe& recipe);
};

FontEngine::State::State() {
    fontMap = pango_cairo_font_map_new();
    for (bool smooth : {false, true}) {
        PangoContext* context = pango_font_map_create_context(fontMap);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_context_set_language(context, pango_language_from_string("zh-cn"));
        contexts[smooth ? 1 : 0] = context;
    }
    attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_font_features_new(detail::kPlainFeatures));
}

int FontEngine::State::EmFor(const FontFace& face, const FontKey& key) const {
    int em = kDefaultEm;
    if (key.height < 0) {
        em = -key.height;
    } else if (key.height > 0 && face.squareCells) {
        em = key.height;
    } else if (key.height > 0) {
        // The character height that gives this cell height.
        constexpr int kReference = 1000;
        Recipe probe{detail::NewDescription(face, key, kReference), true, key.weight, key.italic,
                     1.0, face.squareCells};
        PangoFont* font = LoadFont(probe);
        PangoFontMetrics* metrics = pango_font_get_metrics(font, nullptr);
        int cell = pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics);
        if (cell > 0)
            em = static_cast<int>(std::lround(double(key.height) * kReference * PANGO_SCALE / cell));
        pango_font_metrics_unref(metrics);
        if (font != nullptr) g_object_unref(font);
        pango_font_description_free(probe.description);
    }
    return std::clamp(em, 1, kMaxEm);
}

std::shared_ptr<const TextFont> FontEngine::State::Create(const FontKey& key) {
    FontFace face = MapFontFace(key.face);
    int em = EmFor(face, key);
    Recipe recipe{detail::NewDescription(face, key, em), em >= kSmoothFromEm, key.weight,
                  key.italic, 1.0, face.squareCells};
    auto font = std::make_shared<TextFont>();
    font->id = nextFontId++;
    font->em = em;
    font->quarterTurns = key.quarterTurns;
    font->underline = key.underline;
    font->strikeOut = key.strikeOut;
    FillMetrics(*font, face, key, recipe);
    recipes.emplace(font->id, recipe);
    return font;
}

void FontEngine::State::FillMetrics(TextFont& font, const FontFace& face, const FontKey& key,
                                    Recipe& recipe) {
    using detail::Pixels;
    PangoFont* primary = LoadFont(recipe);
    PangoFontMetrics* m = pango_font_get_metrics(primary, nullptr);
    int ascent = Pixels(pango_font_metrics_get_ascent(m)),
        descent = Pixels(pango_font_metrics_get_descent(m));
    int leading = std::max(0, Pixels(pango_font_metrics_get_height(m)) - ascent - descent);
    if (face.squareCells) {
        descent = (font.em * detail::kSquareDescent + 128) / 256;
        ascent = font.em - descent;
        leading = 0;
    }
    font.lineThickness = std::max(1, Pixels(pango_font_metrics_get_underline_thickness(m)));
    font.underlineOffset = std::clamp(Pixels(-pango_font_metrics_get_underline_position(m)), 1,
                                      std::max(1, descent - font.lineThickness));
    font.strikeOffset = Pixels(pango_font_metrics_get_strikethrough_position(m));
    if (font.strikeOffset <= 0) font.strikeOffset = font.em * 3 / 10;
    pango_font_metrics_unref(m);
    if (primary != nullptr) g_object_unref(primary);

    int natural = Shape(recipe, detail::ToUtf8("x")).Width();
    if (key.width > 0) recipe.widthScale = double(key.width) / std::max(1, natural);
    ShapedText sample =
        Shape(recipe, detail::ToUtf8(" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMN"
                                                 "OPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~国"));
    TEXTMETRIC& tm = font.metrics;
    tm.tmHeight = ascent + descent;
    tm.tmAscent = ascent;
    tm.tmDescent = descent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - font.em);
    tm.tmExternalLeading = leading;
    tm.tmAveCharWidth = Shape(recipe, detail::ToUtf8("x")).Width();
    for (const auto& c : sample.chars) tm.tmMaxCharWidth = std::max<LONG>(tm.tmMaxCharWidth, c.advance);
    tm.tmWeight = key.weight;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = '?';
    tm.tmBreakChar = ' ';
    tm.tmItalic = key.italic;
    tm.tmUnderlined = key.underline;
    tm.tmStruckOut = key.strikeOut;
    tm.tmPitchAndFamily = TMPF_VECTOR | TMPF_TRUETYPE | (face.squareCells ? 0 : TMPF_FIXED_PITCH);
    tm.tmCharSet = GB2312_CHARSET;
}

ShapedText FontEngine::State::Shape(const Recipe& recipe, const Utf8Text& text) {
    ShapedText shaped;
    shaped.chars = text.chars;
    if (text.chars.empty()) return shaped;
    PangoLayout* layout = pango_layout_new(Context(recipe.smooth));
    pango_layout_set_font_description(layout, recipe.description);
    pango_layout_set_attributes(layout, attributes);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_text(layout, text.utf8.data(), static_cast<int>(text.utf8.size()));
    std::vector<long long> advances(text.chars.size(), 0);
    std::vector<detail::Placed> placed;
    long long x = 0;
    for (GSList* run = pango_layout_get_line_readonly(layout, 0)->runs; run != nullptr; run = run->next)
        AddRun(*static_cast<PangoGlyphItem*>(run->data), recipe, text, advances, placed, x);
    g_object_unref(layout);

    std::vector<long long> starts(advances.size(), 0);
    for (std::size_t i = 1; i < starts.size(); ++i) starts[i] = starts[i - 1] + advances[i - 1];
    for (std::size_t i = 0; i < advances.size(); ++i)
        shaped.chars[i].advance = detail::Pixels(double(advances[i]) * recipe.widthScale);
    for (const auto& p : placed) {
        int dx = detail::Pixels(double(p.x - starts[p.charIndex]) * recipe.widthScale);
        shaped.glyphs.push_back({p.face, p.glyph, p.charIndex, dx, detail::Pixels(p.y)});
    }
    std::stable_sort(shaped.glyphs.begin(), shaped.glyphs.end(),
                     [](const auto& a, const auto& b) { return a.charIndex < b.charIndex; });
    return shaped;
}

ShapedText FontEngine::State::ComposeNumber(int font, std::string_view gbk) {
    auto& shapes = numberCharacters[font];
    ShapedText composed;
    composed.chars.reserve(gbk.size());
    composed.glyphs.reserve(gbk.size());
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        auto& single = shapes[static_cast<unsigned char>(gbk[i])];
        if (!single) single = std::make_shared<const ShapedText>(Shape(recipes.at(font), detail::ToUtf8(gbk.substr(i, 1))));
        composed.chars.push_back({i, 1, single->chars[0].advance});
        for (ShapedText::Glyph glyph : single->glyphs) {
            glyph.charIndex = i;
            composed.glyphs.push_back(glyph);
        }
    }
    return composed;
}

void FontEngine::State::AddRun(const PangoGlyphItem& run, const Recipe& recipe, const Utf8Text& text,
                               std::vector<long long>& advances,
                               std::vector<detail::Placed>& placed, long long& x) {
    int face = FaceFor(run.item->analysis.font, recipe);
    const PangoGlyphString& glyphs = *run.glyphs;
    for (int i = 0; i < glyphs.num_glyphs; ++i) {
        const PangoGlyphInfo& info = glyphs.glyphs[i];
        std::size_t byte =
            std::min<std::size_t>(run.item->offset + glyphs.log_clusters[i], text.utf8.size() - 1);
        std::size_t charIndex = text.charOfByte[byte];
        advances[charIndex] += info.geometry.width;
        if (detail::Drawable(info.glyph))
            placed.push_back(
                {face, info.glyph, charIndex, x + info.geometry.x_offset, info.geometry.y_offset});
        x += info.geometry.width;
    }
}

int FontEngine::State::FaceFor(PangoFont* font, const Recipe& recipe) {
    PangoFontDescription* real = pango_font_describe(font);
    bool embolden = recipe.weight >= FW_SEMIBOLD && pango_font_description_get_weight(real) < FW_SEMIBOLD;
    bool slant = recipe.italic && pango_font_description_get_style(real) == PANGO_STYLE_NORMAL;
    pango_font_description_free(real);
    // What fontconfig already synthesises is left to it, but for the bold
    // of a square-cell face: that is made here, one pixel wide as its cells
    // assume, so that a glyph kept clear of its neighbours stays clear.
    const detail::Synthesis byFontconfig = detail::FontconfigSynthesis(font);
    const bool ownBold = recipe.squareCells && byFontconfig.bold;
    embolden = ownBold || (embolden && !byFontconfig.bold);
    slant = slant && !byFontconfig.slant;
    detail::FaceKey key{font, recipe.smooth, recipe.widthScale, slant, embolden, recipe.squareCells};
    if (auto it = faceIds.find(key); it != faceIds.end()) return it->second;

    g_object_ref(font);
    cairo_scaled_font_t* pangoFont = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
    cairo_matrix_t matrix, ctm, adjust;
    cairo_scaled_font_get_font_matrix(pangoFont, &matrix);
    cairo_scaled_font_get_ctm(pangoFont, &ctm);
    cairo_matrix_init(&adjust, recipe.widthScale, 0, slant ? -detail::kSlant : 0, 1, 0, 0);
    cairo_matrix_multiply(&matrix, &adjust, &matrix);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_scaled_font_get_font_options(pangoFont, options);
    cairo_font_face_t* face = ownBold ? detail::UnemboldenedFace(font)
                                      : cairo_font_face_reference(cairo_scaled_font_get_font_face(pangoFont));
    cairo_scaled_font_t* own = cairo_scaled_font_create(face, &matrix, &ctm, options);
    cairo_font_face_destroy(face);
    cairo_font_options_destroy(options);
    const int reach = int(recipe.smooth) + int(embolden);
    const bool separatesPercent = !recipe.squareCells && !recipe.smooth && !embolden;
    faces.push_back({own, embolden, recipe.squareCells && !slant, separatesPercent, detail::GlyphOf(own, '%'), reach});
    int id = static_cast<int>(faces.size()) - 1;
    faceIds.emplace(key, id);
    return id;
}

FontEngine& FontEngine::Instance() {
    // Never destroyed: fontconfig and Pango outlive every static object.
    static FontEngine* engine = new FontEngine;
    return *engine;
}

FontEngine::FontEngine() : state_(std::make_unique<State>()) {}

std::shared_ptr<const TextFont> FontEngine::Realise(const LOGFONT& font, int height, int width) {
    // Realised fonts are kept for good, and a thread mostly draws in the
    // font it drew in last.
    struct Last {
        LOGFONT font{};
        int height = 0;
        int width = 0;
        std::shared_ptr<const TextFont> realised;
    };
    thread_local Last last;
    if (last.realised && last.height == height && last.width == width &&
        std::memcmp(&last.font, &font, sizeof font) == 0)
        return last.realised;
    auto key = detail::MakeKey(font, height, width);
    std::shared_ptr<const TextFont> realised;
    {
        std::lock_guard guard(lock_);
        auto& fonts = state_->fonts;
        auto it = fonts.find(key);
        realised = it != fonts.end() ? it->second : fonts.emplace(key, state_->Create(key)).first->second;
    }
    last = {font, height, width, realised};
    return realised;
}

bool FontEngine::IsNumberText(std::string_view gbk) {
    return !gbk.empty() && std::all_of(gbk.begin(), gbk.end(), [](char c) {
        return detail::kNumberCharacters.find(c) != std::string_view::npos;
    });
}

std::shared_ptr<const ShapedText> FontEngine::Shape(const TextFont& font, std::string_view gbk) {
    // A text is mostly measured and then drawn, or drawn twice in a row.
    struct Last {
        int font = 0;
        std::string text;
        std::shared_ptr<const ShapedText> shaped;
    };
    thread_local Last last;
    if (last.shaped && last.font == font.id && last.text == gbk) return last.shaped;
    last.font = font.id;
    last.text = gbk;
    last.shaped = ShapeAnew(font, gbk);
    return last.shaped;
}

std::shared_ptr<const ShapedText> FontEngine::ShapeAnew(const TextFont& font, std::string_view gbk) {
    if (IsNumberText(gbk)) {
        std::lock_guard guard(lock_);
        return std::make_shared<const ShapedText>(state_->ComposeNumber(font.id, gbk));
    }
    detail::ShapeKey key{font.id, std::string(gbk)};
    if (auto hit = state_->shapes.Find(key)) return *hit;
    auto text = detail::ToUtf8(gbk);
    std::shared_ptr<const ShapedText> shaped;
    {
        std::lock_guard guard(lock_);
        shaped = std::make_shared<const ShapedText>(state_->Shape(state_->recipes.at(font.id), text));
    }
    state_->shapes.Insert(key, shaped);
    return shaped;
}

std::shared_ptr<const GlyphMask> FontEngine::Rasterise(int face, std::uint32_t glyph) {
    std::lock_guard guard(lock_);
    const auto& render = state_->faces.at(static_cast<std::size_t>(face));
    cairo_glyph_t g{glyph, 0, 0};
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(render.font, &g, 1, &extents);
    if (extents.width <= 0 || extents.height <= 0) return nullptr;
    if (render.fitsCells) {
        GlyphMask mask = detail::FitIntoCell(render, glyph, extents);
        return mask.alpha.empty() ? nullptr : std::make_shared<const GlyphMask>(std::move(mask));
    }
    GlyphMask mask = render.separatesPercent && glyph == render.percentGlyph
                         ? detail::PercentWithSlashApart(render.font, glyph)
                         : GlyphMask{};
    if (mask.alpha.empty()) mask = detail::DrawGlyph(render.font, glyph, extents, {});
    if (mask.alpha.empty()) return nullptr;
    return std::make_shared<const GlyphMask>(render.embolden ? mask.Emboldened() : std::move(mask));
}

bool FontEngine::IsFamilyInstalled(std::string_view family) {
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        return out;
    };
    std::lock_guard guard(lock_);
    auto& families = state_->families;
    if (families.empty()) {
        PangoFontFamily** list = nullptr;
        int count = 0;
        pango_font_map_list_families(state_->fontMap, &list, &count);
        for (int i = 0; i < count; ++i) families.push_back(lower(pango_font_family_get_name(list[i])));
        g_free(list);
    }
    return std::find(families.begin(), families.end(), lower(family)) != families.end();
}

}  // namespace plat::detail
