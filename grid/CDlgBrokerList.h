#pragma once
// "经纪信息": where a Hong Kong broker seat (or every seat of its broker)
// stands in the order queues: the stocks of its buy queue on the left,
// of its sell queue on the right. The user types a seat, the frame hands
// one over, or the seat list picks another seat of the broker ("All": all
// of them); the answer 0x0805 fills the lists. One for the program.

#include <array>
#include <cstdint>
#include <string>

#include "comm/PacketLayouts.h"
#include "frame/BrokerSeatChoice.h"
#include "platform/afx/CListBox.h"
#include "platform/afx/CListCtrl.h"
#include "widgets/CZelBaseDialog.h"

class PacketReader;
struct BrokerRecord;

class CDlgBrokerList : public CZelBaseDialog, public BrokerSeatChoice {
    DECLARE_DYNCREATE(CDlgBrokerList)
public:
    static constexpr UINT IDD = 10162;
    static constexpr UINT kBuyList = 10158;
    static constexpr UINT kSellList = 16134;
    static constexpr UINT kSeatList = 10317;
    static constexpr UINT kSeatEdit = 10036;
    static constexpr UINT kSearchButton = 10070;
    static constexpr UINT kBrokerName = 10318;
    static constexpr UINT kBrokerCode = 10319;
    static constexpr UINT kSellLabel = 10186;
    static constexpr int kServerKind = 5;
    static constexpr std::size_t kSeatLength = sizeof(BrokerSeatHead::seat);
    static constexpr char kAllSeats[] = "All";
    static constexpr char kUnknownSeat[] = "无此经纪席位号，请校对后重新输入!";
    static constexpr char kPromptCaption[] = "提示";

    CDlgBrokerList();
    ~CDlgBrokerList() override;

    int SelectSeat(const char* seat, BOOL report) override;
    // The request for the current seat, or all seats of the broker
    // (empty without a broker).
    std::string BuildSeatRequest();
    // The 0x0805 answer of the dialog's key (of any request index)
    // replaces the stored one and the lists; 1 for it and for 0x0A05, else 0.
    int OnAnswer(const PacketReader& answer);
    // The search button: the seat of the edit.
    void OnSearch();
    // The seat list's choice: "All" or one seat.
    void OnSeatChosen();

    CListCtrl& BuyList() { return m_buyList; }
    CListCtrl& SellList() { return m_sellList; }
    CListBox& SeatList() { return m_seatList; }
    BYTE GetRequestIndex() const { return m_requestIndex; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSize(UINT nType, int cx, int cy);
    void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    void ShowBroker(const BrokerRecord* broker);
    void SendSeatRequest();
    void FillLists();
    void Layout();
    bool SeatIs(const char* seat) const;
    CString SeatText() const { return CString(m_seat.data(), static_cast<int>(kSeatLength)); }

    DWORD m_key = 0;
    BYTE m_requestIndex = 0;
    std::array<char, kSeatLength> m_seat{};
    int m_allSeats = 0;
    const BrokerRecord* m_broker = nullptr;
    std::string m_answer;
    CListCtrl m_buyList;
    CListCtrl m_sellList;
    CListBox m_seatList;
};
