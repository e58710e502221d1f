/*
 * Holds the contract kinds and thresholds of an ini file in memory. The constructors load the file
 * and the destructor saves it, so changes made through Add, Remove or the pointer from Product
 * reach the disk without an explicit Save. Load and Save must agree on the order of the parts in a
 * kind's value. Kinds are addressed by their position in the list.
 */
#include "tools/calculators/FuturesSettings.h"

#include <cstdlib>
#include <string>

#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "foundation/RunLog.h"
#include "foundation/TextSplit.h"
#include "platform/sys/ProfileApi.h"

namespace {

constexpr char kFileName[] = "FuturesCalc.ini";
constexpr char kProductSection[] = "futures";
constexpr char kSystemSection[] = "system";
constexpr char kLossKey[] = "Loss";
constexpr char kMinProfitKey[] = "minprofit";
constexpr char kTypeKey[] = "Type";
constexpr char kMarketKey[] = "Market";
constexpr char kT0Key[] = "T0";
constexpr char kProductFormat[] = "%.3f;%.3f;%2f;%d;%.3f;%d";
constexpr char kThresholdFormat[] = "%.3f";
// The least number of parts Load accepts; further ones are ignored.
constexpr int kProductParts = 6;
constexpr int kShortValueLine = 73;

// Text that does not start with a number gives 0.
float Number(const CString& text) { return static_cast<float>(std::atof(text.GetString())); }

CString Threshold(float value) {
    CString text;
    text.Format(kThresholdFormat, static_cast<double>(value));
    return text;
}

CString IntegerText(int value) {
    CString text;
    text.Format("%d", value);
    return text;
}

}  // namespace

FuturesSettings::FuturesSettings() : FuturesSettings(GetAppPath(kPathSetting) + kFileName) {}

FuturesSettings::FuturesSettings(const CString& path) : m_path(path) { Load(); }

FuturesSettings::~FuturesSettings() { Save(); }

void FuturesSettings::Load() {
    // Clearing first lets a repeated Load replace the list instead of appending to it.
    m_products.clear();
    std::vector<CString> names;
    IniReadSectionKeys(kProductSection, names, m_path);
    for (const CString& name : names) {
        const CString value = IniGetString(kProductSection, name, "", m_path);
        std::vector<CString> parts;
        SplitString(value, ";", parts);
        if (static_cast<int>(parts.size()) < kProductParts) {
            WriteErrorLine("Oriel", "DlgFuturesSetting", kShortValueLine, value);
            // A skipped value never enters m_products, so the next Save, which writes the section
            // from that list, leaves it out of the file.
            continue;
        }
        FuturesProduct product;
        product.name = name;
        product.margin = Number(parts[0]);
        product.fee = Number(parts[1]);
        product.unitsPerLot = Number(parts[2]);
        product.feeKind = static_cast<std::uint8_t>(std::atoi(parts[3].GetString()));
        product.t0Fee = Number(parts[4]);
        product.t0FeeKind = static_cast<std::uint8_t>(static_cast<int>(Number(parts[5])));
        m_products.push_back(product);
    }
    maxLoss = Number(IniGetString(kSystemSection, kLossKey, "0", m_path));
    minProfit = Number(IniGetString(kSystemSection, kMinProfitKey, "0", m_path));
    direction = IniReadInt(kSystemSection, kTypeKey, 0, m_path);
    // Taken as stored, without a check against the list; Product answers null when no such kind
    // exists.
    productIndex = IniReadInt(kSystemSection, kMarketKey, 0, m_path);
    t0 = IniReadInt(kSystemSection, kT0Key, 0, m_path);
}

void FuturesSettings::Save() const {
    // WritePrivateProfileSection takes "key=value" strings that each end in a null character, with
    // one more null closing the block. A std::string can carry these embedded nulls, while text
    // handled as a C string would end at the first one.
    std::string lines;
    for (const FuturesProduct& product : m_products) {
        CString value;
        value.Format(kProductFormat, static_cast<double>(product.margin), static_cast<double>(product.fee),
                     static_cast<double>(product.unitsPerLot), static_cast<int>(product.feeKind),
                     static_cast<double>(product.t0Fee), static_cast<int>(product.t0FeeKind));
        lines += std::string(product.name.GetString()) + "=" + value.GetString();
        lines += '\0';
    }
    // Closes the block. With no kinds it is the only character, and the string's own terminator
    // supplies the second null.
    lines += '\0';
    WritePrivateProfileSection(kProductSection, lines.data(), m_path);
    IniWriteSectionValues(kSystemSection,
                          {{kLossKey, Threshold(maxLoss)},
                           {kMinProfitKey, Threshold(minProfit)},
                           {kTypeKey, IntegerText(direction)},
                           {kMarketKey, IntegerText(productIndex)},
                           {kT0Key, IntegerText(t0)}},
                          m_path);
}

FuturesProduct* FuturesSettings::Product(int index) {
    if (index < 0 || index >= Count()) return nullptr;
    // The pointer leads into the vector, so an Add or Remove can invalidate it; fetch it again
    // afterwards.
    return &m_products[static_cast<std::size_t>(index)];
}

int FuturesSettings::Find(const CString& name) const {
    for (int index = 0; index < Count(); ++index) {
        if (m_products[static_cast<std::size_t>(index)].name == name) return index;
    }
    return -1;
}

// Duplicates are not checked here although the name becomes the ini key; Find tells beforehand
// whether it is taken.
int FuturesSettings::Add(const CString& name) {
    FuturesProduct product;
    product.name = name;
    m_products.push_back(product);
    return Count() - 1;
}

// Later kinds move down by one, so indexes held elsewhere, productIndex included, are the caller's
// to adjust.
void FuturesSettings::Remove(int index) {
    if (index < 0 || index >= Count()) return;
    m_products.erase(m_products.begin() + index);
}
