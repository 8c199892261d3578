#pragma once
// The wizard frame's navigation and layout rules, without windows: skip flags, the first topic,
// the Next and Back searches, the button states and the window layout (twips).

#include <cstdint>
#include <vector>

namespace corv::WizardRules {

inline constexpr int16_t kTrue = -1;

// Skip flags per topic (one element more than there are topics). Reading a topic beyond the
// flags gives True; writing one grows them; a negative topic is a subscript error (9).
class TopicSkips {
public:
    int16_t get(int topic) const;
    void set(int topic, int16_t value);
    // Sizes the flags to 0..upper, keeping those set.
    void resize(int upper);
    int upper() const { return int(flags_.size()) - 1; }
    // The stored flag (subscript error outside the flags).
    int16_t at(int topic) const;

private:
    std::vector<int16_t> flags_;
};

// The first topic shown for a requested one: the nearest unskipped at or after it, else before
// it, else topic 0.
int firstTopic(const TopicSkips& skips, int requested, int numberTopics);
// Next's search: the next topic not skipped (True), or numberTopics when there is none.
int nextJump(const TopicSkips& skips, int current, int numberTopics);
// Back's search: the previous topic not skipped, topic 0 at the least.
int backJump(const TopicSkips& skips, int current);
// Some topic after / before the current one is not skipped (flag 0).
bool nextFlag(const TopicSkips& skips, int current, int numberTopics);
bool backFlag(const TopicSkips& skips, int current);

struct Rect {
    float left = 0, top = 0, width = 0, height = 0;
};

struct Layout {
    Rect cancel, next, back, help, options, panel;
};

// Smallest window size for the first panel.
float minimumWidth(float panelWidth, double tppx);
float minimumHeight(float panelHeight, float helpHeight, double tppy);
// The button row and the panels for a window size.
Layout layout(float width, float height, double tppx, double tppy, bool optionButton);

} // namespace corv::WizardRules
