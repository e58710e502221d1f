#pragma once
// What a cell whose value has just changed flashes with: two colour items
// of the settings, one for the box around the text, one for the text.

struct GridFlash {
    int boxColorItem = 0;
    int textColorItem = 0;
};
