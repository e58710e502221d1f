/*
 * Keeps a short list of used titles in the application's ini file as one string. Load fills the
 * list, Remember changes it and writes it back at once, and Titles hands out copies without
 * quotes. In memory each title stays in its quotes, the form it is saved in, so Save can join the
 * entries as they are.
 */
#include "info/publish/InfoTitleHistory.h"

#include <algorithm>
#include <string_view>

#include "comm/TextPacket.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"

namespace {

constexpr char kTitleSection[] = "SendInfoSaveTitle";
constexpr char kTitleKey[] = "SaveTitle";
constexpr char kTitleSeparator[] = ";,?.";

// The title without one leading and one trailing quote, trimmed.
CString Unquoted(CString text) {
    if (text.GetLength() > 0 && text[0] == '"') text = text.Mid(1);
    if (text.GetLength() > 0 && text[text.GetLength() - 1] == '"') text = text.Left(text.GetLength() - 1);
    text.Trim();
    return text;
}

}  // namespace

void InfoTitleHistory::Load() {
    m_quoted.clear();
    CString value;
    const CString file = GetApplicationIniName();
    if (!IniReadString(kTitleSection, kTitleKey, value, file)) {
        IniWriteString(kTitleSection, kTitleKey, "", file);
        return;
    }
    std::vector<std::string_view> pieces;
    // The pieces are views into value, which must stay unchanged until the loop is done.
    SplitText(std::string_view(value.GetString(), static_cast<std::size_t>(value.GetLength())), pieces, kTitleSeparator);
    for (const std::string_view piece : pieces) {
        const CString title = Unquoted(CString(std::string(piece).c_str()));
        // Empty pieces are dropped, and pieces beyond the twentieth are ignored.
        if (!title.IsEmpty() && m_quoted.size() < kMaxTitles) m_quoted.push_back("\"" + title + "\"");
    }
}

void InfoTitleHistory::Remember(const CString& title) {
    const CString quoted = "\"" + title + "\"";
    // Removing an equal entry first moves a repeated title to the front instead of listing it
    // twice. With 20 other titles stored, a new one makes 21 and the oldest is cut off.
    m_quoted.erase(std::remove(m_quoted.begin(), m_quoted.end(), quoted), m_quoted.end());
    m_quoted.insert(m_quoted.begin(), quoted);
    if (m_quoted.size() > kMaxTitles) m_quoted.resize(kMaxTitles);
    Save();
}

std::vector<CString> InfoTitleHistory::Titles() const {
    std::vector<CString> titles;
    for (const CString& quoted : m_quoted) titles.push_back(Unquoted(quoted));
    return titles;
}

void InfoTitleHistory::Save() const {
    CString value = kTitleSeparator;
    for (const CString& quoted : m_quoted) value += quoted + kTitleSeparator;
    IniWriteString(kTitleSection, kTitleKey, value, GetApplicationIniName());
}
