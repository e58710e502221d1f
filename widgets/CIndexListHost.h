#pragma once
// The window that hosts an information index list somewhere below it:
// once a title is double-clicked it gives the item's text the room.

class CIndexListHost {
public:
    virtual ~CIndexListHost() = default;

    // Lays the panes out with the text maximised.
    virtual void ShowMaximisedText() = 0;
};
