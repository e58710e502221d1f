/*
 * Gives each test a provider section, key and template to write by hand and raw record bytes to
 * fill, so expectations do not depend on the code that normally writes them. Derived fixtures call
 * InfoTest::SetUp first, since it puts the profile and server name in place that provider lookups
 * use.
 */
#pragma once
// What the information tests share: a program folder with an application
// profile and a current quote server, path definition files written by
// hand, and index records built field by field.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "disk/info/InfoFolders.h"
#include "disk/info/InfoIndexRecord.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/IniFile.h"
#include "platform/sys/AppProfile.h"
#include "tests/support/TestEnvironment.h"

namespace infotest {

// The provider belongs to the program folder, which is new in each test.
inline const bool g_providerReset = (testsupport::AddPerTestReset(ResetInfoProvider), true);

// Writes exactly sizeof(T) bytes, so the argument's type must have the field's width. memcpy also
// allows offsets that are not aligned for T.
template <class T>
void PutAt(InfoIndexRecord& record, std::size_t offset, T value) {
    std::memcpy(record.bytes + offset, &value, sizeof value);
}

// Adds no terminator and cuts nothing: text longer than its field runs into the next one.
inline void PutText(InfoIndexRecord& record, std::size_t offset, const std::string& text) {
    std::memcpy(record.bytes + offset, text.data(), text.size());
}

inline InfoIndexRecord Record(LONG date, const std::string& title, const std::string& fileName = "",
                              LONG time = 0) {
    InfoIndexRecord record;
    PutAt(record, InfoIndexRecord::kDateOffset, date);
    PutAt(record, InfoIndexRecord::kTimeOffset, time);
    PutText(record, InfoIndexRecord::kTitleOffset, title);
    PutText(record, InfoIndexRecord::kFileNameOffset, fileName);
    return record;
}

// Longer codes are cut to the field.
inline StockCode Code(WORD marketType, const char* code) {
    StockCode stock;
    stock.marketType = marketType;
    std::memcpy(stock.code, code, std::min<std::size_t>(std::strlen(code), StockCode::kCodeLength));
    return stock;
}

class InfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile_.emplace(Setting("JolenStar.ini"));
        SetApplicationProfile(&*profile_);
        IniWriteString("行情站点信息", "Socket/Http/Https_Cur_Server", "主站", Setting("Communication.ini"));
    }
    // Withdraws the pointer while profile_ still exists; the member is destroyed only after
    // TearDown.
    void TearDown() override { SetApplicationProfile(nullptr); }

    static CString Setting(const char* name) { return GetAppPath(kPathSetting) + name; }
    static void WritePath(const char* provider, const char* key, const char* value,
                          const char* file = "infopath.ini") {
        IniWriteString(provider, key, value, Setting(file));
    }
    static CString ReadPath(const char* provider, const char* key, const char* file = "infopath.ini") {
        return IniReadLongString(provider, key, "<none>", Setting(file));
    }
    const plat::AppProfile& Profile() const { return *profile_; }

private:
    // Optional, so that the profile is built in SetUp and not with the fixture object.
    std::optional<plat::AppProfile> profile_;
};

}  // namespace infotest
