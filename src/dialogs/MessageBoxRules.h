#pragma once
// The layout rules of the program's own message window and of the input box, in twips, without
// the windows.

#include <cstdint>

namespace corv::MessageBoxRules {

struct Layout {
    bool twoButtons = true;
    float yesLeft = 0;
    float noLeft = 0;
    float buttonTop = 0;
    float windowHeight = 0; // outer height, title bar included
};

// The message window's layout for a prompt of `labelHeight` twips: Yes and No for a modal call
// whose Buttons is neither 64 nor 65, else one OK button.
Layout msgBoxLayout(float labelHeight, int32_t Buttons, bool Modal, float captionButtonTwips);

struct InputLayout {
    float text1Top = 0;
    float okLeft = 0;
    float okTop = 0;
    float windowHeight = 0; // outer
    float windowWidth = 0;  // outer
};

// The input box's one-button layout for a wrapped prompt of `labelHeight` twips.
InputLayout okOnlyLayout(float labelHeight);

} // namespace corv::MessageBoxRules
