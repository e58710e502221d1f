/*
 * Runs template dialogs under simulated keys and checks their modal and modeless runs, data
 * exchange, help requests and templates. DoModal returns only when the dialog ends, so a test
 * queues its steps with Then beforehand; the script takes them one at a time while a modal loop
 * idles, and the keys pressed in one step are handled before the next looks at the result. Checks
 * after DoModal read the members, which outlive the window. Where a real dialog or message box is
 * not wanted, a modal hook answers the request in its place.
 */
#include <optional>
#include <string>
#include <vector>

#include "platform/afx/CDataExchange.h"
#include "platform/afx/CDialog.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogApi.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/DialogResources.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/StaticConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/platform/afx/AfxTest.h"
#include "tests/support/ui/IdleScript.h"

namespace afxtest {
namespace {

using testsupport::IdleScript;

// The order form of fixtures/dialogs.txt.
constexpr UINT kOrderDialog = 60100;
constexpr int kName = 60101;
constexpr int kQuantity = 60102;
constexpr int kPrice = 60103;
constexpr int kTaxed = 60104;
constexpr int kCash = 60105;
constexpr int kTransfer = 60106;
constexpr int kMore = 60107;
constexpr UINT kConfirmDialog = 60200;

class CConfirmDialog : public CDialog {
public:
    explicit CConfirmDialog(CWnd* parent) : CDialog(kConfirmDialog, parent) {}
};

// The order form: its fields exchanged with members; More opens the
// confirmation modally; the idle script runs when a dialog it owns idles.
class COrderDialog : public CDialog {
public:
    explicit COrderDialog(CWnd* parent) : CDialog(kOrderDialog, parent) {}

    CString m_name = "甲";
    int m_quantity = 5;
    double m_price = 1.5;
    int m_taxed = 1;
    // Zero-based index into the radio group that starts at kCash: 0 is kCash, 1 is kTransfer.
    int m_payment = 1;
    INT_PTR m_confirmed = 0;

protected:
    // Runs in both directions: UpdateData(FALSE) fills the controls from the members,
    // UpdateData(TRUE) reads them back. Each DDV call has to follow the DDX call of its own
    // control, since a refusal puts the focus on the control exchanged last. A refusal also ends
    // the exchange: with 500 as quantity, the name is already stored while price, check box and
    // radio buttons are not read.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, kName, m_name);
        DDV_MaxChars(pDX, m_name, 8);
        DDX_Text(pDX, kQuantity, m_quantity);
        DDV_MinMaxInt(pDX, m_quantity, 1, 100);
        DDX_Text(pDX, kPrice, m_price);
        DDX_Check(pDX, kTaxed, m_taxed);
        DDX_Radio(pDX, kCash, m_payment);
    }
    void OnMore() { m_confirmed = CConfirmDialog(this).DoModal(); }
    // WM_ENTERIDLE goes to the owner of the modal dialog that idles. While the confirmation runs
    // that owner is this form, so the queued steps go on from here during the nested run.
    void OnEnterIdle(UINT, CWnd*) { IdleScript::RunNextStep(); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COrderDialog, CDialog)
    ON_COMMAND(kMore, &COrderDialog::OnMore)
    ON_WM_ENTERIDLE()
END_MESSAGE_MAP()

// The order form filtering F1 as the program's dialogs do (WM_KEYF1 goes
// on only with Shift) and answering help requests itself.
class CHelpedOrderDialog : public COrderDialog {
public:
    using COrderDialog::COrderDialog;

    std::vector<HWND> m_askedAbout;

protected:
    BOOL PreTranslateMessage(MSG* pMsg) override {
        // GetKeyState is negative while the key is down, so >= 0 means Shift is up. Returning TRUE
        // drops the message before it is dispatched, and no help request follows.
        if (pMsg->message == WM_KEYF1 && GetKeyState(VK_SHIFT) >= 0) return TRUE;
        return COrderDialog::PreTranslateMessage(pMsg);
    }
    // Keeps the handle of the control asked about and returns TRUE without calling the base class,
    // so the request does not travel on to the owner.
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) {
        m_askedAbout.push_back(HWND(static_cast<DWORD>(pHelpInfo->hItemHandle.value)));
        return TRUE;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHelpedOrderDialog, COrderDialog)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

class DialogTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        owner_ = MakeDialogOwner(EndOpenDialog);
    }

    CWnd* Owner() const { return CWnd::FromHandle(owner_); }
    static void Then(std::function<void()> step) { IdleScript::Then(std::move(step)); }
    static HWND Active() { return GetActiveWindow(); }
    static int FocusId() { return GetDlgCtrlID(GetFocus()); }
    // Reads from the active window, so during a nested run it is the inner dialog that is asked.
    // Texts longer than the buffer are cut.
    static CString ItemText(int id) {
        char text[64] = {};
        GetDlgItemText(Active(), id, text, sizeof text);
        return text;
    }
    void Key(int vk) { backend_->PressKey(vk); }
    void AltKey(int vk) {
        backend_->KeyDown(VK_MENU);
        backend_->PressKey(vk);
        backend_->KeyUp(VK_MENU);
    }
    // Message boxes are answered with OK and their texts kept.
    void RecordMessageBoxes() {
        // Returning nullopt declines a request, so dialogs still open for real while boxes are
        // answered. The scope is kept in a member because the hook must stay installed after this
        // method returns.
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
            boxes_.push_back(request.text);
            return IDOK;
        });
    }

    HWND owner_;
    std::optional<plat::ModalHook::Scope> hook_;
    std::vector<CString> boxes_;
};

TEST_F(DialogTest, ATemplateDialogRunsModallyWithItsKeysAndLoadsItsFields) {
    COrderDialog dialog(Owner());
    std::vector<int> focus;
    Then([&] {
        EXPECT_FALSE(IsWindowEnabled(owner_));
        EXPECT_EQ(ItemText(kName), "甲");
        EXPECT_EQ(ItemText(kQuantity), "5");
        EXPECT_EQ(ItemText(kPrice), "1.5");
        EXPECT_EQ(IsDlgButtonChecked(Active(), kTaxed), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(Active(), kTransfer), BST_CHECKED);
        focus.push_back(FocusId());
        Key(VK_TAB);
    });
    // The focus is noted before the next key is pressed, so each entry shows where the previous
    // key led: kName at the start, kQuantity after Tab, kPrice after Alt+P.
    Then([&] { focus.push_back(FocusId()), AltKey('P'); });
    Then([&] { focus.push_back(FocusId()), AltKey('T'); });
    Then([&] {
        EXPECT_EQ(IsDlgButtonChecked(Active(), kTaxed), BST_UNCHECKED);
        Key(VK_ESCAPE);
    });
    // The queued steps run inside this call; Done then shows that none was left waiting.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(IdleScript::Done());
    // Tab from the name, the label's mnemonic to the price, Alt+T to the box.
    EXPECT_EQ(focus, (std::vector<int>{kName, kQuantity, kPrice}));
    EXPECT_EQ(dialog.m_taxed, 1);  // Cancel saves nothing
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(Active(), owner_);
    EXPECT_FALSE(dialog.m_hWnd);
}

TEST_F(DialogTest, OkSavesTheFieldsAndARefusedFieldKeepsTheDialogOpen) {
    RecordMessageBoxes();
    COrderDialog dialog(Owner());
    Then([&] {
        SetDlgItemText(Active(), kName, "乙方");
        SetDlgItemText(Active(), kQuantity, "500");
        Key(VK_RETURN);
    });
    Then([&] {
        EXPECT_EQ(FocusId(), kQuantity);
        // EM_GETSEL packs the start in the low word and the end in the high word; "500" has three
        // characters, hence 0 and 3.
        EXPECT_EQ(SendMessage(GetFocus(), EM_GETSEL, 0, 0), MAKELONG(0, 3));  // the refused text is selected
        // The refused OK left the dialog running, so this step finds the same window. "7x" fails
        // as a number, before the range is looked at, while the blanks around " 7 " in the next
        // step are accepted.
        SetDlgItemText(Active(), kQuantity, "7x");
        Key(VK_RETURN);
    });
    Then([&] {
        SetDlgItemText(Active(), kQuantity, " 7 ");
        SetDlgItemText(Active(), kPrice, "2.25");
        CheckRadioButton(Active(), kCash, kTransfer, kCash);
        Key(VK_RETURN);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(boxes_, (std::vector<CString>{"请输入一个在 1 和 100 之间的整数。", "请输入一个整数。"}));
    EXPECT_EQ(dialog.m_name, "乙方");
    EXPECT_EQ(dialog.m_quantity, 7);
    EXPECT_DOUBLE_EQ(dialog.m_price, 2.25);
    EXPECT_EQ(dialog.m_payment, 0);
}

TEST_F(DialogTest, DataExchangeRefusesWhatDoesNotFitItsMember) {
    RecordMessageBoxes();
    COrderDialog dialog(Owner());
    // Created modeless, so UpdateData can be called directly without a modal loop or queued steps.
    ASSERT_TRUE(dialog.Create(kOrderDialog, Owner()));
    struct Case {
        LPCSTR name;
        LPCSTR quantity;
        LPCSTR price;
        LPCSTR message;
    };
    // Each case spoils one field and leaves the others valid. The name has only six characters but
    // is refused at a limit of 8, because the length counts bytes and each of these characters
    // takes at least two. 99999999999 does not fit an int and is reported as no integer, not as
    // out of range; 1e999 exceeds a double; an empty price is no number either.
    for (const Case& c : {Case{"名字太长了吧", "5", "1", "请输入不多于 8 个字符。"},
                          Case{"甲", "99999999999", "1", "请输入一个整数。"},
                          Case{"甲", "5", "1e999", "请输入一个数字。"}, Case{"甲", "5", "", "请输入一个数字。"}}) {
        // Cleared for each case, so the comparison below also proves that one refusal shows
        // exactly one box.
        boxes_.clear();
        dialog.SetDlgItemText(kName, c.name);
        dialog.SetDlgItemText(kQuantity, c.quantity);
        dialog.SetDlgItemText(kPrice, c.price);
        EXPECT_FALSE(dialog.UpdateData(TRUE)) << c.message;
        EXPECT_EQ(boxes_, std::vector<CString>{c.message});
    }
    // Loading limits the name's edit to the length DDV_MaxChars allows.
    EXPECT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(dialog.SendDlgItemMessage(kName, EM_GETLIMITTEXT), 8);
    dialog.DestroyWindow();
}

// A window the modal runs leave enabled (a floating tool bar of the
// owner) does not take the activation when the inner dialog ends.
TEST_F(DialogTest, ANestedModalDialogDisablesTheOneBelowItUntilItEnds) {
    MakeTopLevel(WS_POPUP | WS_VISIBLE, {600, 100, 800, 130}, owner_);
    COrderDialog dialog(Owner());
    // Alt+M makes the form call DoModal again from its command handler, so the next step already
    // runs inside the inner loop.
    Then([&] { AltKey('M'); });
    Then([&] {
        char caption[16] = {};
        GetWindowText(Active(), caption, sizeof caption);
        EXPECT_STREQ(caption, "确认");
        EXPECT_FALSE(IsWindowEnabled(dialog.m_hWnd));
        EXPECT_FALSE(IsWindowEnabled(owner_));
        Key(VK_RETURN);
    });
    Then([&] {
        EXPECT_EQ(Active(), dialog.m_hWnd);
        EXPECT_TRUE(IsWindowEnabled(dialog.m_hWnd));
        Key(VK_ESCAPE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_confirmed, IDOK);
    EXPECT_TRUE(IdleScript::Done());
}

// F1 asks the dialog about the focus field: a dialog without a handler of
// its own passes the request to its owner; one that filters the key
// hears only Shift+F1.
TEST_F(DialogTest, F1AsksForHelpOnTheFocusThroughTheDialog) {
    COrderDialog plain(Owner());
    Then([&] { Key(VK_F1); });
    Then([&] { Key(VK_ESCAPE); });
    EXPECT_EQ(plain.DoModal(), IDCANCEL);
    EXPECT_EQ(Messages(owner_, {WM_HELP}).size(), 1u);

    // Drops the request logged for the plain dialog; otherwise the last check would find it.
    ClearLog();
    CHelpedOrderDialog helped(Owner());
    HWND field;
    Then([&] {
        field = GetFocus();
        Key(VK_F1);
    });
    // Shift is held only around F1, so the Escape of the next step arrives as a plain key. Of the
    // two F1 presses just this one may be recorded.
    Then([&] {
        backend_->KeyDown(VK_SHIFT);
        Key(VK_F1);
        backend_->KeyUp(VK_SHIFT);
    });
    Then([&] { Key(VK_ESCAPE); });
    EXPECT_EQ(helped.DoModal(), IDCANCEL);
    EXPECT_EQ(helped.m_askedAbout, (std::vector<HWND>{field}));
    EXPECT_TRUE(Messages(owner_, {WM_HELP}).empty());
}

TEST_F(DialogTest, AModelessDialogWorksBesideAModalOne) {
    // Destroying the window does not free the dialog object, so the test deletes it itself at the
    // end.
    auto* modeless = new COrderDialog(Owner());
    ASSERT_TRUE(modeless->Create(kOrderDialog, Owner()));
    modeless->ShowWindow(SW_SHOW);
    EXPECT_TRUE(modeless->IsWindowVisible());
    CConfirmDialog modal(Owner());
    Then([&] {
        EXPECT_TRUE(modeless->IsWindowEnabled());
        // The modeless dialog takes its keys through the modal loop too.
        modeless->GotoDlgCtrl(modeless->GetDlgItem(kName));
        Key(VK_TAB);
    });
    Then([&] {
        EXPECT_EQ(GetFocus(), modeless->GetDlgItem(kQuantity)->m_hWnd);
        // The modal dialog has to be active again before Return is pressed, or the key would go to
        // the order form.
        SetActiveWindow(modal.m_hWnd);
        Key(VK_RETURN);
    });
    EXPECT_EQ(modal.DoModal(), IDOK);
    EXPECT_TRUE(IsWindow(modeless->m_hWnd));
    modeless->DestroyWindow();
    delete modeless;
}

TEST_F(DialogTest, ADialogFromATemplateBuiltAtRunTime) {
    plat::DialogTemplate form;
    form.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    form.pointSize = 9;
    form.faceName = "宋体";
    form.caption = "临时";
    form.cx = 100;
    form.cy = 40;
    plat::DialogItemTemplate ok;
    ok.className = "Button";
    ok.text = "好";
    ok.id = IDOK;
    ok.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
    ok.cx = 50;
    ok.cy = 14;
    form.items.push_back(ok);

    CDialog dialog;
    ASSERT_TRUE(dialog.InitModalIndirect(&form, Owner()));
    Then([&] {
        RECT client{};
        GetClientRect(Active(), &client);
        // Template sizes are in dialog units, a quarter of the font's average width and an eighth
        // of its height. With a base of 6 by 12 pixels, 100 units give 100 * 6 / 4 = 150 and 40
        // units give 40 * 12 / 8 = 60.
        EXPECT_EQ(client.right, 150);
        EXPECT_EQ(client.bottom, 60);
        Key(VK_RETURN);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);

    CDialog modeless;
    ASSERT_TRUE(modeless.CreateIndirect(&form, Owner()));
    // The low word is the default button's id and the high word the DC_HASDEFID mark; the button
    // got there through BS_DEFPUSHBUTTON in the template.
    EXPECT_EQ(modeless.GetDefID(), static_cast<DWORD>(MAKELONG(IDOK, DC_HASDEFID)));
    modeless.DestroyWindow();
}

TEST_F(DialogTest, TheHookAnswersFirstAndAMissingTemplateGivesMinusOne) {
    COrderDialog answered(Owner());
    std::optional<plat::ModalRequest> seen;
    {
        // The hook is asked before a window exists, which is why m_hWnd is still empty afterwards.
        // The inner block removes it again, so the missing template below takes the real path.
        plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            seen = request;
            return IDOK;
        });
        EXPECT_EQ(answered.DoModal(), IDOK);
    }
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->kind, plat::ModalKind::Dialog);
    EXPECT_EQ(seen->templateId, kOrderDialog);
    EXPECT_EQ(seen->object, &answered);
    EXPECT_EQ(seen->owner, owner_);
    EXPECT_FALSE(answered.m_hWnd);

    // No template has this id. The failed start must not leave the owner disabled.
    CDialog missing(64998, Owner());
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_TRUE(IsWindowEnabled(owner_));
}

// The operator chooser of fixtures/dialogs.txt opened through the dialog
// box call: the test hook answers it by id; opened for real, its list
// controls hold the template's items, the list box sorted.
TEST_F(DialogTest, DialogBoxAsksTheHookAndListsStartWithTheTemplatesItems) {
    std::optional<plat::ModalRequest> seen;
    {
        plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            seen = request;
            return 7;
        });
        EXPECT_EQ(DialogBoxParam(HINSTANCE(), MAKEINTRESOURCE(60300), owner_, nullptr, 0), 7);
    }
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->kind, plat::ModalKind::Dialog);
    EXPECT_EQ(seen->templateId, 60300U);
    EXPECT_EQ(seen->owner, owner_);

    const HWND chooser = CreateDialogParam(HINSTANCE(), MAKEINTRESOURCE(60300), owner_, nullptr, 0);
    ASSERT_TRUE(chooser);
    const auto itemText = [&](int id, UINT message, WPARAM index) {
        char text[16] = {};
        SendDlgItemMessage(chooser, id, message, index, reinterpret_cast<LPARAM>(text));
        return std::string(text);
    };
    EXPECT_EQ(SendDlgItemMessage(chooser, 60301, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(itemText(60301, CB_GETLBTEXT, 1), "-");
    // The sort follows the Chinese collation, jia before yi; by Unicode value 乙 (U+4E59) would
    // come before 甲 (U+7532).
    EXPECT_EQ(itemText(60302, LB_GETTEXT, 0), "甲");
    EXPECT_EQ(itemText(60302, LB_GETTEXT, 1), "乙");
    DestroyWindow(chooser);
}

TEST_F(DialogTest, CompiledTemplatesKeepTheirStylesFontAndItems) {
    const plat::DialogTemplate* order = plat::DialogResources::Find(kOrderDialog);
    // A "#" before the digits makes the string a numeric id; without it the string is a name, and
    // the last check finds nothing under that name.
    const plat::DialogTemplate* confirm = plat::DialogResources::Find("#60200");
    ASSERT_TRUE(order && confirm);
    EXPECT_EQ(order->style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(order->faceName, "宋体");
    EXPECT_EQ(order->pointSize, 9);
    ASSERT_EQ(order->items.size(), 12U);
    EXPECT_EQ(order->items[0].id, IDC_STATIC);
    EXPECT_EQ(order->items[1].style, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER);
    EXPECT_EQ(confirm->style, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER);
    EXPECT_EQ(confirm->exStyle, WS_EX_TOOLWINDOW);
    // Styles are compared whole, so a flag added on the way would show up too; this item is
    // expected without WS_VISIBLE.
    EXPECT_EQ(confirm->items[0].style, WS_CHILD | SS_CENTER);
    EXPECT_EQ(confirm->items[1].exStyle, WS_EX_STATICEDGE);
    EXPECT_EQ(plat::DialogResources::Find("60200"), nullptr);
}

}  // namespace
}  // namespace afxtest
