#pragma once
// The rules of the Save Template dialog, apart from its window: the wrapped formula text, the
// default name, the category list, the parameter table of a new template, the checks of the
// save command and the save itself.

#include "core/rt/KeyedList.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace corv {

class IndicatorObject;
class SaveObject;

namespace SaveTemplateRules {

inline constexpr const char* kTitle = "Save Template";
inline constexpr const char* kCustomIndicators = "Custom Indicators";

// The formula text with a blank inserted after the longest prefix that fits `width` in every
// stretch without blanks that is wider (`measure` gives a text's width in the same unit).
QString wrapFormula(const QString& text, double width, const std::function<double(const QString&)>& measure);
// The default name of a new template: the wrapped formula with ":" as "-" and "\" as "~".
QString defaultName(const QString& wrappedFormula);

struct CategoryEntry {
    QString text;
    int32_t itemData = 0;
    bool operator==(const CategoryEntry&) const = default;
};
// The catalogue's categories (500 never; 250 to 280 only with trading strategies enabled), then
// the categories of known templates not yet listed, then "Custom Indicators" when still missing.
std::vector<CategoryEntry> categoryEntries(bool tradingStrategiesEnabled);

// The parameter table of a new template: every parameter mapped to itself, series inputs by
// their column names without a search space, values with their default search space.
void setupNewRecord(SaveObject& SObject, const rt::Collection& paramcaption, const rt::Collection& ParamCodes,
                    const rt::Collection& params);

// The checks of the save command, in order; creates the template folder and (when missing) the
// empty template file of the name on the way. The message to show, or empty when the save goes on.
QString checkSave(const SaveObject& SObject, const QString& name, const QString& category, bool MappingChanged);

// Registers the template under `name` in the known templates (in place of the one it modifies,
// unless its mapping changed), cuts the prototype loose from the chart, rebuilds its inner
// pointers and writes its file. Returns the registered record.
std::shared_ptr<SaveObject> saveTemplate(std::shared_ptr<SaveObject> SObject, const std::shared_ptr<IndicatorObject>& IObject,
                                         const QString& name, const QString& category, bool MappingChanged);

} // namespace SaveTemplateRules
} // namespace corv
