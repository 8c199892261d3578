#include "dialogs/MessageBoxRules.h"

namespace corv::MessageBoxRules {

namespace {
constexpr float kLabelLeft = 180, kLabelTop = 180, kLabelWidth = 7530;
constexpr float kButtonWidth = 1092, kButtonHeight = 372;
} // namespace

Layout msgBoxLayout(float labelHeight, int32_t Buttons, bool Modal, float captionButtonTwips)
{
    Layout l;
    l.twoButtons = Modal && Buttons != 64 && Buttons != 65;
    l.buttonTop = kLabelTop + labelHeight + 240;
    if (l.twoButtons) {
        l.yesLeft = kLabelLeft + (kLabelWidth - kButtonWidth - kButtonWidth - 240) / 2;
        l.noLeft = l.yesLeft + kButtonWidth + 240;
    } else {
        l.yesLeft = kLabelLeft + (kLabelWidth - kButtonWidth) / 2;
    }
    l.windowHeight = captionButtonTwips + kLabelTop + labelHeight + 240 + kButtonHeight + 240;
    return l;
}

InputLayout okOnlyLayout(float labelHeight)
{
    constexpr float labelLeft = 120, labelTop = 120, labelWidth = 5430;
    constexpr float textHeight = 288, okWidth = 1692;
    InputLayout l;
    l.text1Top = labelTop + labelHeight + 120;
    l.okLeft = labelLeft + labelWidth + 120;
    l.okTop = labelTop;
    l.windowHeight = l.text1Top + textHeight + 120 + 360;
    l.windowWidth = l.okLeft + okWidth + 240;
    return l;
}

} // namespace corv::MessageBoxRules
