#pragma once
// The words the sample's names are made of, each with the pinyin initial
// of every character: company prefixes (a rare style character, then a
// common one, so no name is a listed company's), industries with the word
// that ends their companies' names, regions, concepts, fund styles, Hong
// Kong suffixes, futures commodities and currency pairs. The initials
// also fill the pinyin table the program derives names' initials from.

#include <map>
#include <string>
#include <vector>

struct SampleWord {
    const char* text;      // GBK
    const char* initials;  // one letter per double-byte character
};

struct SampleIndustry {
    SampleWord block;          // the industry block's name
    SampleWord companySuffix;  // how its companies' names end
    double beta;               // exposure to the market factor
    double volatility;         // daily, of its companies' own moves
    double priceLevel;         // typical share price in yuan
};

struct SampleCommodity {
    const char* code;  // two letters of the contract codes
    SampleWord name;
    double price;  // typical price
    int tick;      // price step in whole units
    int units;     // units of the commodity a lot holds
    double margin; // percent of a position's value
    double fee;    // a trade's fee: per thousand of its value, or yuan a lot
    bool feePerLot;
};

struct SampleCurrencyPair {
    const char* code;
    SampleWord name;
    double rate;
};

class SampleVocabulary {
public:
    static const std::vector<SampleIndustry>& Industries();
    static const std::vector<SampleWord>& Regions();
    static const std::vector<SampleWord>& Concepts();
    static const std::vector<SampleWord>& FundStyles();
    static const std::vector<SampleWord>& HongKongSuffixes();
    // A Hong Kong warrant's name: its stock's prefix, its side (call, put)
    // and a serial.
    static const std::vector<SampleWord>& WarrantSides();
    static const std::vector<SampleWord>& WarrantSerials();
    static const std::vector<SampleCommodity>& Commodities();
    static const std::vector<SampleCurrencyPair>& CurrencyPairs();
    // The fixed words of index, bond, fund and share-class names.
    static const std::vector<SampleWord>& OtherWords();

    // Company prefixes: two characters, PrefixCount() of them (GBK).
    static int PrefixCount();
    static std::string Prefix(int index);

    // Every double-byte character of every word with its initial, for the
    // program's pinyin table: initial letter -> the characters.
    static std::map<char, std::vector<std::string>> PinyinLetters();
};
