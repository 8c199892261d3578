#include "wizards/WizardRules.h"

#include "core/err/Error.h"

#include <QString>

namespace corv::WizardRules {

int16_t TopicSkips::at(int topic) const
{
    if (topic < 0 || topic >= int(flags_.size()))
        err::raise(9, QStringLiteral("Subscript out of range"));
    return flags_[size_t(topic)];
}

int16_t TopicSkips::get(int topic) const
{
    if (topic < 0)
        err::raise(9, QStringLiteral("Subscript out of range"));
    return topic <= upper() ? flags_[size_t(topic)] : kTrue;
}

void TopicSkips::set(int topic, int16_t value)
{
    if (topic < 0)
        err::raise(9, QStringLiteral("Subscript out of range"));
    if (topic > upper())
        flags_.resize(size_t(topic) + 1, 0);
    flags_[size_t(topic)] = value;
}

void TopicSkips::resize(int upper)
{
    if (upper < 0)
        err::raise(9, QStringLiteral("Subscript out of range"));
    flags_.resize(size_t(upper) + 1, 0);
}

int firstTopic(const TopicSkips& s, int i, int n)
{
    if (s.at(i) != 0) {
        while (s.at(i) != 0 && i < n - 1)
            ++i;
        while (s.at(i) != 0 && i > 0)
            --i;
    }
    return i;
}

int nextJump(const TopicSkips& s, int current, int n)
{
    int j = current;
    do {
        ++j;
    } while (j < n && s.at(j) == kTrue);
    return j;
}

int backJump(const TopicSkips& s, int current)
{
    int j = current;
    do {
        --j;
    } while (s.at(j) == kTrue && j > 0);
    return j;
}

bool nextFlag(const TopicSkips& s, int current, int n)
{
    for (int t = current + 1; t < n; ++t)
        if (s.at(t) == 0)
            return true;
    return false;
}

bool backFlag(const TopicSkips& s, int current)
{
    for (int t = current - 1; t >= 0; --t)
        if (s.at(t) == 0)
            return true;
    return false;
}

float minimumWidth(float panelWidth, double tppx)
{
    return float(panelWidth + 480 + 8 * tppx);
}

float minimumHeight(float panelHeight, float helpHeight, double tppy)
{
    return float(28 * tppy + panelHeight + 480 + helpHeight + 240);
}

Layout layout(float width, float height, double tppx, double tppy, bool optionButton)
{
    Layout l;
    const float w = optionButton ? float((width - 8 * tppx - 1200) / 5) : float((width - 8 * tppx - 960) / 4);
    l.cancel.width = w;
    l.cancel.height = 360;
    l.cancel.left = float(width - 8 * tppx - 240 - w);
    l.cancel.top = float(height - 28 * tppy - 240 - 360);
    auto like = [&](Rect& r, float left) {
        r = l.cancel;
        r.left = left;
    };
    like(l.next, l.cancel.left - 240 - w);
    like(l.back, l.next.left - w);
    if (optionButton) {
        like(l.options, l.back.left - 240 - w);
        like(l.help, l.options.left - 240 - w);
    } else {
        like(l.help, l.back.left - 240 - w);
    }
    l.panel.left = l.help.left;
    l.panel.top = 240;
    l.panel.width = l.cancel.left - l.help.left + l.cancel.width;
    l.panel.height = l.help.top - 480;
    return l;
}

} // namespace corv::WizardRules
