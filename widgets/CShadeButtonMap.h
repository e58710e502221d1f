#pragma once
// The plain push buttons of a dialog, page or sheet, each taken over by a
// CZelShadeButton that the map owns while the parent lives.

#include <map>
#include <memory>

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CZelShadeButton;

class CShadeButtonMap {
public:
    CShadeButtonMap();
    // Deletes the buttons left without touching their windows.
    ~CShadeButtonMap();
    CShadeButtonMap(const CShadeButtonMap&) = delete;
    CShadeButtonMap& operator=(const CShadeButtonMap&) = delete;

    // Skins each direct child of hParent but child dialogs.
    void SkinChildButtons(HWND hParent);
    // Skins a "Button" window of the plain, default or user push-button
    // kind without BS_FLAT that no framework object has yet; TRUE when it
    // was taken.
    BOOL SkinButton(HWND hWnd, LPCTSTR pszClass);
    // Gives each direct child of hParent in the map its window back.
    void UnskinAll(HWND hParent);

    bool IsSkinned(HWND hWnd) const { return m_buttons.count(hWnd) != 0; }

private:
    std::map<HWND, std::unique_ptr<CZelShadeButton>> m_buttons;
};
