#pragma once
// "实时解盘设置" (template 10161), a page of the system settings: the
// real-time commentary categories each server kind offers ("实时解盘-<kind>"
// sections of "serversetting.ini"), ticked when shown; the user unticks the
// ones to suppress. OK stores the suppressed ids ("实时解盘"), whether
// commentary is on ("RealtimeInfoOpen") and whether news-express pop-ups
// are allowed ("NewsExpressInfoOpen") in the profile's "UserData".

#include "widgets/CKxPropertyPageBase.h"
#include "widgets/CZelListCtrlBase.h"

class CDlgRealTimeInfoSetting : public CKxPropertyPageBase {
    DECLARE_DYNAMIC(CDlgRealTimeInfoSetting)
public:
    static constexpr UINT IDD = 10161;
    static constexpr int IDC_CATEGORIES = 1002;
    static constexpr int IDC_QUIET = 10319;
    static constexpr int IDC_NEWS_EXPRESS = 10430;

    explicit CDlgRealTimeInfoSetting(CWnd* pOwner);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CZelListCtrlBase& Categories() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnQuiet();

    DECLARE_MESSAGE_MAP()

private:
    void FillCategories();

    CZelListCtrlBase m_list;
};
