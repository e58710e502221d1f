#pragma once
// The information prompt list "信息列表": the prompts the automatic
// information prompt kept for the current server in "PrompList.dat"
// (section "PROMP", one letter-pair record per key of the ring), newest
// first; a double click opens one in the information browser. The status
// window runs it modally from its prompt icon.

#include <memory>
#include <vector>

#include "comm/PromptPacketLayout.h"
#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"
#include "widgets/CZelListCtrlBase.h"

class CQorPrompList : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 10293;
    static constexpr int IDC_LIST = 10427;
    // The bytes of a kept prompt record.
    static constexpr int kRecordSize = static_cast<int>(promptlayout::kSize);

    explicit CQorPrompList(CWnd* pParent);
    ~CQorPrompList() override;

    // "PrompList.dat" of the server of the active page frame's main
    // channel; empty without a frame or a server name.
    static CString PromptListPath();
    // The id of the prompt opened last in the process, 0 for none.
    static LONG& LastOpenedPromptId();
    // Runs the dialog modally.
    static void Run(CWnd* pParent);

    void FillList();
    CZelListCtrlBase& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    void OpenPrompt(const std::vector<BYTE>& record);

    CZelListCtrlBase m_list;
    CImageList m_images;
    std::vector<std::unique_ptr<std::vector<BYTE>>> m_records;
};
