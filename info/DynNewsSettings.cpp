/*
 * Keeps the shared ticker settings and converts them to and from one binary profile value. The
 * quote fields exist twice, as text in the record and as a list of ids; once parsed, the list
 * counts and is written back into the text on each save. A load has to come before
 * InitDynNewsFieldIds, since a later one replaces the text but not the list.
 */
#include "info/DynNewsSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/ApplicationProfile.h"
#include "platform/base/ByteReader.h"
#include "platform/base/ByteWriter.h"
#include "platform/sys/AppProfile.h"

namespace {

constexpr char kDynNewsSection[] = "ZelDynNews";
constexpr char kDynNewsEntry[] = "ZelDynNews";
constexpr char kDefaultFieldText[] = "10047;10049;10050;10057;10052;10051;10048";
constexpr char kDefaultBlock[] = "自选板块";
constexpr char kDefaultFace[] = "宋体";

// The parsed mark tells a list not yet read from one that is really empty.
struct DynNewsFieldList {
    std::vector<UINT> ids;
    bool parsed = false;
};

DynNewsFieldList& FieldList() {
    static DynNewsFieldList list;
    return list;
}

void ParseDynNewsFieldText(const DynNewsSettings& settings, std::vector<UINT>& ids) {
    // Full slots leave no terminator: never read past the text.
    const std::string text(settings.fieldIds, strnlen(settings.fieldIds, DynNewsSettings::kFieldTextSize));
    std::size_t start = 0;
    // Empty pieces are skipped, so "10047;;10049" gives two ids, and text after the 27th id is
    // ignored.
    while (start < text.size() && ids.size() < DynNewsSettings::kFieldSlots) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        if (!piece.empty()) ids.push_back(static_cast<UINT>(std::strtoul(piece.c_str(), nullptr, 10)));
        start = end + 1;
    }
}

void WriteDynNewsFieldText(DynNewsSettings& settings, const std::vector<UINT>& ids) {
    // Clearing first keeps ids of a longer earlier list from staying behind.
    std::memset(settings.fieldIds, 0, sizeof settings.fieldIds);
    const std::size_t count = std::min(ids.size(), DynNewsSettings::kFieldSlots);
    for (std::size_t i = 0; i < count; ++i) {
        char slot[16];
        std::snprintf(slot, sizeof slot, "%i;", static_cast<int>(ids[i]));
        // The terminator is not copied: "10047;" fills its six bytes exactly, so the next id
        // follows at once and the slots read back as one text.
        std::memcpy(settings.fieldIds + i * DynNewsSettings::kFieldSlotSize, slot,
                    std::min(std::strlen(slot), DynNewsSettings::kFieldSlotSize));
    }
}

}  // namespace

DynNewsSettings::DynNewsSettings()
    : unusedColour(RGB(0, 255, 0)),
      windowBackground(RGB(221, 221, 221)),
      scrollBackground(RGB(0, 0, 0)),
      textColour(RGB(255, 255, 255)),
      dragToScroll(1),
      step(1),
      interval(80),
      gap(5),
      reserved(10),
      font(),
      clickMode(1),
      flags(kHorizontal | kShowCustom | kShowAnnouncements),
      direction(kTowardsStart),
      blockName(),
      floatingRect(),
      fieldIds() {
    // A negative height asks for a character height of 14 rather than a cell height, and 1 is the
    // default character set. Both names are copied with their terminators into arrays that are
    // already zero.
    font.lfHeight = -14;
    font.lfWeight = 400;
    font.lfCharSet = 1;
    std::memcpy(font.lfFaceName, kDefaultFace, sizeof kDefaultFace);
    std::memcpy(blockName, kDefaultBlock, sizeof kDefaultBlock);
}

std::string DynNewsSettings::ToBytes() const {
    plat::ByteWriter out;
    // The fields add up to 16 + 20 + 60 + 4 + 2 + 4 + 32 + 16 + 162 = 316 bytes. They are written
    // one by one because the struct in memory has a gap after the two-byte flags. FromBytes has to
    // read them in the same order.
    for (COLORREF colour : {unusedColour, windowBackground, scrollBackground, textColour}) out.U32(colour);
    for (std::int32_t value : {dragToScroll, step, interval, gap, reserved}) out.I32(value);
    out.Bytes(&font, sizeof font);
    out.I32(clickMode);
    out.U16(flags);
    out.I32(direction);
    out.Bytes(blockName, sizeof blockName);
    for (std::int32_t edge : floatingRect) out.I32(edge);
    out.Bytes(fieldIds, sizeof fieldIds);
    return out.Take();
}

bool DynNewsSettings::FromBytes(std::string_view bytes) {
    if (bytes.size() != kSize) return false;
    plat::ByteReader in(bytes);
    for (COLORREF* colour : {&unusedColour, &windowBackground, &scrollBackground, &textColour}) *colour = in.U32();
    for (std::int32_t* value : {&dragToScroll, &step, &interval, &gap, &reserved}) *value = in.I32();
    in.Bytes(&font, sizeof font);
    clickMode = in.I32();
    flags = in.U16();
    direction = in.I32();
    in.Bytes(blockName, sizeof blockName);
    for (std::int32_t& edge : floatingRect) edge = in.I32();
    in.Bytes(fieldIds, sizeof fieldIds);
    return in.Ok();
}

DynNewsSettings& GetDynNewsSettings() {
    static DynNewsSettings settings;
    return settings;
}

BOOL LoadDynNewsSettings() {
    const plat::AppProfile* profile = GetApplicationProfile();
    if (profile == nullptr) return FALSE;
    std::vector<BYTE> data;
    if (!profile->GetProfileBinary(kDynNewsSection, kDynNewsEntry, data)) return FALSE;
    // Reading into a separate object leaves the current settings alone when the stored value is
    // refused.
    DynNewsSettings stored;
    if (!stored.FromBytes(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()))) return FALSE;
    GetDynNewsSettings() = stored;
    return TRUE;
}

BOOL SaveDynNewsSettings() {
    DynNewsSettings& settings = GetDynNewsSettings();
    // Writing a list that was never parsed would wipe the field ids held in the record.
    if (FieldList().parsed) WriteDynNewsFieldText(settings, FieldList().ids);
    const plat::AppProfile* profile = GetApplicationProfile();
    if (profile == nullptr) return FALSE;
    const std::string bytes = settings.ToBytes();
    return profile->WriteProfileBinary(kDynNewsSection, kDynNewsEntry, bytes.data(), static_cast<UINT>(bytes.size()));
}

// This does not parse, so InitDynNewsFieldIds has to run first. Changes made through the reference
// reach the record at the next save.
std::vector<UINT>& GetDynNewsFieldIds() { return FieldList().ids; }

void InitDynNewsFieldIds() {
    DynNewsFieldList& list = FieldList();
    if (list.parsed) return;
    list.parsed = true;
    DynNewsSettings& settings = GetDynNewsSettings();
    // A list saved empty leaves a zero first byte here, so the seven default fields return in the
    // next process.
    if (settings.fieldIds[0] == '\0') std::memcpy(settings.fieldIds, kDefaultFieldText, sizeof kDefaultFieldText);
    list.ids.clear();
    ParseDynNewsFieldText(settings, list.ids);
}

BOOL ToggleDynNewsFieldId(UINT id) {
    std::vector<UINT>& ids = FieldList().ids;
    const auto found = std::find(ids.begin(), ids.end(), id);
    if (found != ids.end()) {
        ids.erase(found);
        return TRUE;
    }
    // The limit applies to adding only; removing from a full list still works. A new id goes to
    // the end.
    if (ids.size() >= DynNewsSettings::kFieldSlots) return FALSE;
    ids.push_back(id);
    return TRUE;
}

void ResetDynNewsSettings() {
    GetDynNewsSettings() = DynNewsSettings();
    // Dropping the parsed mark makes the next InitDynNewsFieldIds read the text again.
    FieldList() = DynNewsFieldList();
}
