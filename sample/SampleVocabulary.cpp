/*
 * Holds the word tables behind the sample's names and derives two things from them: numbered
 * company prefixes and a pinyin table. Each table is a function-local static, built on its first
 * call and alive until the program ends, so the references handed out stay valid. Prefix() joins
 * the two private character lists, while PinyinLetters() runs those lists and the public tables
 * through AddLetters(). The texts must be GBK here, two bytes a character, with the initials in
 * the same order.
 */
#include "sample/SampleVocabulary.h"

#include <cstring>
#include <set>

namespace {

const std::vector<SampleWord>& RareCharacters() {
    static const std::vector<SampleWord> words = {
        {"岚", "L"}, {"澄", "C"}, {"泓", "H"}, {"晟", "S"}, {"湛", "Z"}, {"曦", "X"}, {"峪", "Y"},
        {"璟", "J"}, {"翎", "L"}, {"溯", "S"}, {"霁", "J"}, {"漪", "Y"}, {"珩", "H"}, {"砚", "Y"},
        {"栎", "L"}, {"苒", "R"}, {"骁", "X"}, {"旻", "M"}, {"昱", "Y"}, {"煜", "Y"},
    };
    return words;
}

// The length of this list is the divisor in Prefix(): adding a character here renames the prefixes
// from number 20 on, while appending to the rare characters leaves the first 400 as they are.
const std::vector<SampleWord>& CommonCharacters() {
    static const std::vector<SampleWord> words = {
        {"华", "H"}, {"达", "D"}, {"信", "X"}, {"丰", "F"}, {"源", "Y"}, {"盛", "S"}, {"通", "T"},
        {"和", "H"}, {"安", "A"}, {"隆", "L"}, {"远", "Y"}, {"恒", "H"}, {"嘉", "J"}, {"瑞", "R"},
        {"泰", "T"}, {"鑫", "X"}, {"宇", "Y"}, {"创", "C"}, {"新", "X"}, {"科", "K"},
    };
    return words;
}

// Files each double-byte character under the initial at its position: 石油化工 with SYHG puts 石 under
// S, 油 under Y, 化 under H and 工 under G. Single-byte characters use up no initial, and a character
// beyond the end of the initials is filed nowhere.
void AddLetters(const SampleWord& word, std::map<char, std::set<std::string>>& letters) {
    const std::size_t length = std::strlen(word.text);
    std::size_t letter = 0;
    for (std::size_t i = 0; i < length;) {
        // A GBK lead byte has its high bit set, but the second byte may look like ASCII, so the
        // pair must be taken in one step. A lone lead byte at the very end counts as a single
        // byte, which keeps the two-byte copy inside the text.
        const bool wide = (static_cast<unsigned char>(word.text[i]) & 0x80) != 0 && i + 1 < length;
        if (wide) {
            if (letter < std::strlen(word.initials)) letters[word.initials[letter]].insert(std::string(word.text + i, 2));
            ++letter;
        }
        i += wide ? 2 : 1;
    }
}

}  // namespace

// Block name and company ending may differ: companies of the block 计算机 end in 软件. Volatility is a
// fraction, 0.012 being 1.2% a day.
const std::vector<SampleIndustry>& SampleVocabulary::Industries() {
    static const std::vector<SampleIndustry> industries = {
        {{"银行", "YH"}, {"银行", "YH"}, 0.8, 0.012, 6},      {{"证券", "ZQ"}, {"证券", "ZQ"}, 1.4, 0.020, 14},
        {{"保险", "BX"}, {"保险", "BX"}, 1.0, 0.016, 25},     {{"房地产", "FDC"}, {"地产", "DC"}, 1.1, 0.020, 8},
        {{"钢铁", "GT"}, {"钢铁", "GT"}, 1.0, 0.018, 5},      {{"有色金属", "YSJS"}, {"有色", "YS"}, 1.2, 0.022, 12},
        {{"煤炭", "MT"}, {"煤业", "MY"}, 1.0, 0.020, 10},     {{"石油化工", "SYHG"}, {"石化", "SH"}, 0.9, 0.015, 7},
        {{"电力", "DL"}, {"电力", "DL"}, 0.7, 0.013, 6},      {{"汽车", "QC"}, {"汽车", "QC"}, 1.1, 0.021, 18},
        {{"家用电器", "JYDQ"}, {"电器", "DQ"}, 1.0, 0.018, 30}, {{"食品饮料", "SPYL"}, {"食品", "SP"}, 0.8, 0.017, 45},
        {{"医药生物", "YYSW"}, {"医药", "YY"}, 0.9, 0.021, 28}, {{"电子", "DZ"}, {"电子", "DZ"}, 1.3, 0.026, 24},
        {{"通信", "TX"}, {"通信", "TX"}, 1.2, 0.024, 15},     {{"计算机", "JSJ"}, {"软件", "RJ"}, 1.3, 0.027, 22},
        {{"机械设备", "JXSB"}, {"机械", "JX"}, 1.1, 0.021, 13}, {{"化工", "HG"}, {"化工", "HG"}, 1.1, 0.021, 14},
        {{"建筑材料", "JZCL"}, {"建材", "JC"}, 1.0, 0.019, 11}, {{"交通运输", "JTYS"}, {"物流", "WL"}, 0.9, 0.016, 9},
        {{"农林牧渔", "NLMY"}, {"农业", "NY"}, 1.0, 0.022, 10}, {{"商业贸易", "SYMY"}, {"商贸", "SM"}, 0.9, 0.018, 9},
        {{"传媒", "CM"}, {"传媒", "CM"}, 1.2, 0.025, 10},     {{"纺织服装", "FZFZ"}, {"纺织", "FZ"}, 1.0, 0.020, 8},
    };
    return industries;
}

const std::vector<SampleWord>& SampleVocabulary::Regions() {
    static const std::vector<SampleWord> regions = {
        {"北京板块", "BJBK"}, {"上海板块", "SHBK"}, {"广东板块", "GDBK"}, {"江苏板块", "JSBK"},
        {"浙江板块", "ZJBK"}, {"山东板块", "SDBK"}, {"四川板块", "SCBK"}, {"湖北板块", "HBBK"},
        {"福建板块", "FJBK"}, {"湖南板块", "HNBK"}, {"河南板块", "HNBK"}, {"辽宁板块", "LNBK"},
        {"天津板块", "TJBK"}, {"重庆板块", "CQBK"}, {"安徽板块", "AHBK"}, {"陕西板块", "SXBK"},
    };
    return regions;
}

const std::vector<SampleWord>& SampleVocabulary::Concepts() {
    static const std::vector<SampleWord> concepts = {
        {"新能源", "XNY"},   {"芯片概念", "XPGN"}, {"人工智能", "RGZN"}, {"国企改革", "GQGG"},
        {"高股息", "GGX"},   {"消费升级", "XFSJ"}, {"数字经济", "SZJJ"}, {"新材料", "XCL"},
    };
    return concepts;
}

const std::vector<SampleWord>& SampleVocabulary::FundStyles() {
    static const std::vector<SampleWord> styles = {
        {"成长", "CZ"}, {"价值", "JZ"}, {"红利", "HL"}, {"精选", "JX"},
        {"蓝筹", "LC"}, {"稳健", "WJ"}, {"创新", "CX"}, {"优选", "YX"},
    };
    return styles;
}

const std::vector<SampleWord>& SampleVocabulary::HongKongSuffixes() {
    static const std::vector<SampleWord> suffixes = {
        {"控股", "KG"}, {"集团", "JT"}, {"国际", "GJ"}, {"实业", "SY"}, {"置业", "ZY"}, {"发展", "FZ"},
    };
    return suffixes;
}

// The call word comes first, then the put word. Both have the initial G, so initials alone cannot
// tell the sides apart.
const std::vector<SampleWord>& SampleVocabulary::WarrantSides() {
    static const std::vector<SampleWord> sides = {{"购", "G"}, {"沽", "G"}};
    return sides;
}

const std::vector<SampleWord>& SampleVocabulary::WarrantSerials() {
    static const std::vector<SampleWord> serials = {
        {"一", "Y"}, {"二", "E"}, {"三", "S"}, {"四", "S"}, {"五", "W"}, {"六", "L"}, {"七", "Q"}, {"八", "B"}, {"九", "J"},
    };
    return serials;
}

// For CU, a lot of 5 units at 68000 is worth 340000 yuan; the 10 percent margin is 34000 and, with
// feePerLot false, the fee of 0.05 per thousand is 17. For AL feePerLot is true, so the fee is 3
// yuan a lot whatever the price.
const std::vector<SampleCommodity>& SampleVocabulary::Commodities() {
    static const std::vector<SampleCommodity> commodities = {
        {"CU", {"沪铜", "HT"}, 68000, 10, 5, 10, 0.05, false},   {"AL", {"沪铝", "HL"}, 18500, 5, 5, 10, 3, true},
        {"ZN", {"沪锌", "HX"}, 21000, 5, 5, 10, 3, true},        {"AU", {"沪金", "HJ"}, 480, 1, 1000, 8, 10, true},
        {"RB", {"螺纹", "LW"}, 3700, 1, 10, 9, 0.1, false},      {"RU", {"橡胶", "XJ"}, 13500, 5, 10, 12, 0.045, false},
    };
    return commodities;
}

const std::vector<SampleCurrencyPair>& SampleVocabulary::CurrencyPairs() {
    static const std::vector<SampleCurrencyPair> pairs = {
        {"USDCNY", {"美元人民币", "MYRMB"}, 7.18}, {"EURUSD", {"欧元美元", "OYMY"}, 1.09},
        {"USDJPY", {"美元日元", "MYRY"}, 148.5},   {"GBPUSD", {"英镑美元", "YBMY"}, 1.27},
        {"AUDUSD", {"澳元美元", "AYMY"}, 0.66},    {"USDHKD", {"美元港币", "MYGB"}, 7.82},
        {"USDCHF", {"美元瑞郎", "MYRL"}, 0.88},    {"USDCAD", {"美元加元", "MYJY"}, 1.35},
    };
    return pairs;
}

// The Ａ and Ｂ are full-width, double-byte letters; AddLetters() would pass over plain ASCII ones.
const std::vector<SampleWord>& SampleVocabulary::OtherWords() {
    static const std::vector<SampleWord> words = {
        {"上证指数", "SZZS"}, {"深证成指", "SZCZ"}, {"综合", "ZH"}, {"成份", "CF"}, {"Ａ", "A"},
        {"Ｂ", "B"},          {"国债", "GZ"},       {"转债", "ZZ"}, {"指数", "ZS"},
    };
    return words;
}

int SampleVocabulary::PrefixCount() {
    return static_cast<int>(RareCharacters().size() * CommonCharacters().size());
}

// The common character changes fastest: 0 is 岚华, 1 is 岚达, 20 is 澄华 and 399 is 煜科. From
// PrefixCount() on the names repeat, 400 being 岚华 again. The index must not be negative, or the
// remainder could fall outside the list.
std::string SampleVocabulary::Prefix(int index) {
    const int common = static_cast<int>(CommonCharacters().size());
    return std::string(RareCharacters()[static_cast<std::size_t>(index / common % RareCharacters().size())].text) +
           CommonCharacters()[static_cast<std::size_t>(index % common)].text;
}

// Collects into sets first, so a character shared by several words is listed once under a letter,
// in byte order. A new word table must be added here too, or its characters stay out of the
// result.
std::map<char, std::vector<std::string>> SampleVocabulary::PinyinLetters() {
    std::map<char, std::set<std::string>> letters;
    auto addAll = [&](const std::vector<SampleWord>& words) {
        for (const SampleWord& word : words) AddLetters(word, letters);
    };
    addAll(RareCharacters());
    addAll(CommonCharacters());
    for (const SampleIndustry& industry : Industries()) {
        AddLetters(industry.block, letters);
        // The ending can hold characters the block name lacks, as 软件 beside 计算机.
        AddLetters(industry.companySuffix, letters);
    }
    addAll(Regions());
    addAll(Concepts());
    addAll(FundStyles());
    addAll(HongKongSuffixes());
    addAll(WarrantSides());
    addAll(WarrantSerials());
    for (const SampleCommodity& commodity : Commodities()) AddLetters(commodity.name, letters);
    for (const SampleCurrencyPair& pair : CurrencyPairs()) AddLetters(pair.name, letters);
    addAll(OtherWords());
    std::map<char, std::vector<std::string>> table;
    for (const auto& [letter, characters] : letters) table[letter].assign(characters.begin(), characters.end());
    return table;
}
