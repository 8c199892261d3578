#pragma once
// The instrument lists of the wizards' instrument pages: which instruments of a category (and
// which of a wizard's other instruments) can be offered at a periodicity, the entries of a list in
// one of its four modes, and the add-ticker button.
//
// An entry's number leads back to its instrument: k > 0 the k-th member of the category's ticker
// collection, -p the p-th of the other instruments, 0 a placeholder.

#include "core/rt/KeyedList.h"
#include "core/rt/Variant.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

class QLabel;
class QListWidget;

namespace corv {
class WizObj;
namespace InstType {
struct InstRecord;
}
} // namespace corv

namespace corv::Qortex2 {

inline constexpr int kEntryNumberRole = 0x0100; // Qt::UserRole: the entry number of a list row

inline const QString kNoSelectedSymbols = QStringLiteral("(No selected symbols)");
inline const QString kNoSymbolsAtPeriodicity = QStringLiteral("(No symbols available at the selected periodicity)");

// An instrument a wizard offers besides the catalogue's (an instrument of the chart being
// changed).
struct OtherInstrument {
    QString Symbol;
    QString name;
    bool DataSaved = false;
};
using OtherInstruments = std::vector<OtherInstrument>;

// The keyed collection a value holds (a CollectionObject), or null.
rt::Collection* collectionOf(const rt::Variant& v);

// The other instruments a wizard keeps in its frame's result3: empty, or a collection of the
// chart's data sources. An element that is no data source raises error 438.
OtherInstruments otherInstrumentsOf(const rt::Variant& result3);

// The cut-off (largest frequency value of an instrument's coarsest data) and the threshold
// (smallest frequency value of its finest data) of a periodicity.
struct FrequencyLimits {
    double cutofffreq = 27;
    double threshold = 0;
};
FrequencyLimits frequencyLimits(double freq, bool AllowLessFrequentTickers);
bool qualifies(const InstType::InstRecord& r, const FrequencyLimits& limits, bool ShowDataSaved);
bool qualifies(const OtherInstrument& o, bool ShowDataSaved);

struct ListEntry {
    QString text;
    int32_t number = 0;
};

// The entries of a list, in the order they are added (the list sorts them itself). `selected`
// holds the entry numbers selected before the rebuild; with selectedonly only those are listed.
// No placeholder: an empty answer is an empty list.
std::vector<ListEntry> instrumentEntries(int16_t cat, int16_t symbolfirst, const OtherInstruments& otherinstruments,
                                         double freq, bool AllowLessFrequentTickers, bool selectedonly,
                                         const std::set<int32_t>& selected, bool ShowDataSaved);

// Entry cap and tab stop (dialog units) of a list mode.
int32_t entryCap(int16_t symbolfirst, bool selectedonly);
int tabStop(int16_t symbolfirst);

// Rebuilds a wizard's instrument list (sorted, multiple selection), keeping its selection.
void MakeInstrumentList(QListWidget* TheList, int16_t cat, int16_t symbolfirst, QLabel* thelabel,
                        const OtherInstruments& otherinstruments, double freq, bool AllowLessFrequentTickers,
                        bool selectedonly, const QString& NewTickerSelection, const QString& NewDescriptionSelection,
                        bool ShowDataSaved);

// Whether the list of a category would hold any instrument.
bool CheckInstrumentsAvailable(int16_t cat, const OtherInstruments& otherinstruments, double freq,
                               bool AllowLessFrequentTickers, bool ShowDataSaved);

// The add-ticker dialog: asks for a ticker, its description and category (default given); false
// when cancelled. Installed by the window side that owns it; without one nothing is added.
struct NewTickerAnswer {
    QString ticker, description;
    int16_t category = 0;
};
using AddNewTickerDisplay = std::function<bool(int16_t defaultCategory, NewTickerAnswer& answer)>;
void setAddNewTickerDisplay(AddNewTickerDisplay display);

// The category list's text of a category code: the plural capitalised name, in parentheses for
// the miscellaneous instruments (-1) and the exports (18).
QString categoryListText(int16_t category);

// The wizards' "Add New Ticker Symbol" button.
void AddNewTicker_ButtonProcess(double freq, QListWidget* Category_List, QListWidget* Instrument_List,
                                int16_t SortbyTicker, bool selectedonly, QLabel* Label1, WizObj& wizardobj);

} // namespace corv::Qortex2
