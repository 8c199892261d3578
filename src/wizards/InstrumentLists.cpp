#include "wizards/InstrumentLists.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/settings/DirectoryList.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "data/CatalogueDirectories.h"
#include "data/InstType.h"
#include "data/MergeObject.h"
#include "model/OutputObjectUtils.h"
#include "wizards/WizObj.h"

#include <QLabel>
#include <QListWidget>

namespace corv::Qortex2 {

namespace {

AddNewTickerDisplay& addNewTickerDisplay()
{
    static AddNewTickerDisplay display;
    return display;
}

constexpr int kHintLabelThreshold = 25;

} // namespace

rt::Collection* collectionOf(const rt::Variant& v)
{
    if (!v.isObject() || v.isNothing())
        return nullptr;
    auto* c = dynamic_cast<CollectionObject*>(v.object().get());
    return c ? &c->items : nullptr;
}

OtherInstruments otherInstrumentsOf(const rt::Variant& result3)
{
    OtherInstruments out;
    if (!result3.isObject() || result3.isNothing())
        return out;
    const rt::Collection* list = collectionOf(result3);
    if (!list)
        err::raise(438, "Object doesn't support this property or method");
    for (const rt::Variant& v : *list) {
        const auto source = v.isObject() ? std::dynamic_pointer_cast<MergeObject>(v.object()) : nullptr;
        if (!source)
            err::raise(438, "Object doesn't support this property or method");
        out.push_back({source->Symbol, source->name, source->DataSaved()});
    }
    return out;
}

FrequencyLimits frequencyLimits(double freq, bool AllowLessFrequentTickers)
{
    FrequencyLimits l;
    if (QORTEX1::globals().RealTimeServer_EndofDayFlag == 0 && freq > 0 && freq <= 6)
        l.cutofffreq = 6;
    l.threshold = AllowLessFrequentTickers ? 0 : freq;
    return l;
}

bool qualifies(const InstType::InstRecord& r, const FrequencyLimits& limits, bool ShowDataSaved)
{
    return (ShowDataSaved || !r.DataSaved) && r.minfrequency >= limits.threshold && r.maxfrequency <= limits.cutofffreq;
}

bool qualifies(const OtherInstrument& o, bool ShowDataSaved)
{
    return !o.DataSaved || ShowDataSaved;
}

int32_t entryCap(int16_t symbolfirst, bool selectedonly)
{
    return symbolfirst != 0 && !selectedonly ? 32000 : 30000;
}

int tabStop(int16_t symbolfirst)
{
    return symbolfirst != 0 ? 60 : 140;
}

std::vector<ListEntry> instrumentEntries(int16_t cat, int16_t symbolfirst, const OtherInstruments& otherinstruments,
                                         double freq, bool AllowLessFrequentTickers, bool selectedonly,
                                         const std::set<int32_t>& selected, bool ShowDataSaved)
{
    const FrequencyLimits limits = frequencyLimits(freq, AllowLessFrequentTickers);
    const auto& col = InstType::typeinstcol(cat);
    const int32_t cap = entryCap(symbolfirst, selectedonly);
    const auto text = [symbolfirst](const QString& symbol, const QString& name) {
        return symbolfirst != 0 ? symbol + '\t' + name : name + '\t' + symbol;
    };
    std::vector<ListEntry> out;
    const auto wanted = [&](int32_t number) {
        return (!selectedonly || selected.count(number) != 0) && int32_t(out.size()) < cap;
    };
    for (int32_t k = 1; k <= col->count(); ++k) {
        const InstType::InstRecord& r = InstType::record(col->item(k));
        if (qualifies(r, limits, ShowDataSaved) && wanted(k))
            out.push_back({text(r.Symbol, r.description), k});
    }
    for (size_t p = 1; p <= otherinstruments.size(); ++p) {
        const OtherInstrument& o = otherinstruments[p - 1];
        const int32_t number = -int32_t(p);
        if (qualifies(o, ShowDataSaved) && wanted(number))
            out.push_back({text(o.Symbol, o.name), number});
    }
    return out;
}

void MakeInstrumentList(QListWidget* TheList, int16_t cat, int16_t symbolfirst, QLabel* thelabel,
                        const OtherInstruments& otherinstruments, double freq, bool AllowLessFrequentTickers,
                        bool selectedonly, const QString& NewTickerSelection, const QString& NewDescriptionSelection,
                        bool ShowDataSaved)
{
    CORV_PROC("Qortex2", "MakeInstrumentList");
    const int16_t oldpointer = QORTEX1::HourGlassBegin();
    std::set<int32_t> selectedinst;
    for (int i = TheList->count() - 1; i >= 0; --i)
        if (TheList->item(i)->isSelected())
            selectedinst.insert(TheList->item(i)->data(kEntryNumberRole).toInt());

    TheList->clear();
    TheList->setEnabled(false);
    TheList->setVisible(false);
    TheList->setSortingEnabled(true);
    // Qt's list rows have no tab stops: the stop is kept on the list for whoever draws its rows.
    TheList->setProperty("tabStop", tabStop(symbolfirst));
    for (const ListEntry& e : instrumentEntries(cat, symbolfirst, otherinstruments, freq, AllowLessFrequentTickers,
                                                selectedonly, selectedinst, ShowDataSaved)) {
        auto* item = new QListWidgetItem(e.text);
        item->setData(kEntryNumberRole, e.number);
        TheList->addItem(item);
    }
    if (!selectedinst.empty())
        for (int i = TheList->count() - 1; i >= 0; --i)
            if (selectedinst.count(TheList->item(i)->data(kEntryNumberRole).toInt()) != 0)
                TheList->item(i)->setSelected(true);
    if (!NewTickerSelection.isEmpty() && !NewDescriptionSelection.isEmpty())
        for (int i = TheList->count() - 1; i >= 0; --i) {
            const QString t = TheList->item(i)->text();
            if (t.contains(NewTickerSelection) && t.contains(NewDescriptionSelection)) {
                TheList->item(i)->setSelected(true);
                TheList->setCurrentRow(i, QItemSelectionModel::NoUpdate);
                break;
            }
        }
    TheList->setVisible(true);
    if (TheList->count() > 0) {
        TheList->setEnabled(true);
    } else {
        auto* item = new QListWidgetItem(selectedonly ? kNoSelectedSymbols : kNoSymbolsAtPeriodicity);
        item->setData(kEntryNumberRole, 0);
        TheList->addItem(item);
    }
    if (thelabel)
        thelabel->setVisible(TheList->count() > kHintLabelThreshold);
    QORTEX1::HourGlassEnd(oldpointer);
    if (TheList->isVisible() && TheList->isEnabled())
        TheList->setFocus();
}

bool CheckInstrumentsAvailable(int16_t cat, const OtherInstruments& otherinstruments, double freq,
                               bool AllowLessFrequentTickers, bool ShowDataSaved)
{
    CORV_PROC("Qortex2", "CheckInstrumentsAvailable");
    const FrequencyLimits limits = frequencyLimits(freq, AllowLessFrequentTickers);
    const auto& col = InstType::typeinstcol(cat);
    for (int32_t k = 1; k <= col->count(); ++k)
        if (qualifies(InstType::record(col->item(k)), limits, ShowDataSaved))
            return true;
    for (const OtherInstrument& o : otherinstruments)
        if (qualifies(o, ShowDataSaved))
            return true;
    return false;
}

void setAddNewTickerDisplay(AddNewTickerDisplay display)
{
    addNewTickerDisplay() = std::move(display);
}

QString categoryListText(int16_t category)
{
    const QString text = FileModule::GetCategoryText(category, true, true);
    return category == -1 || category == 18 ? "(" + text + ")" : text;
}

void AddNewTicker_ButtonProcess(double freq, QListWidget* Category_List, QListWidget* Instrument_List,
                                int16_t SortbyTicker, bool selectedonly, QLabel* Label1, WizObj& wizardobj)
{
    CORV_PROC("Qortex2", "AddNewTicker_ButtonProcess");
    QListWidgetItem* current = Category_List->currentItem();
    if (!current)
        return;
    const int16_t shown = int16_t(current->data(kEntryNumberRole).toInt());
    NewTickerAnswer answer;
    answer.category = shown;
    if (!addNewTickerDisplay() || !addNewTickerDisplay()(shown, answer))
        return;
    int16_t chosen = answer.category;
    FileModule::AddCustomRealTimeTicker(answer.ticker, answer.description, chosen);
    if (shown == chosen || shown == -1) {
        MakeInstrumentList(Instrument_List, shown, SortbyTicker, Label1, otherInstrumentsOf(wizardobj.result3), freq,
                           false, selectedonly, answer.ticker, answer.description, false);
    } else {
        ui::MsgBox("The ticker is being added to different category than currently being displayed.  You will need "
                   "to change categories (press the back button) before this ticker will be displayed in the list.",
                   ui::vbOKOnly, QORTEX1::startupGlobals().MSGBOXTITLE);
    }
    if (shown != chosen && InstType::typeinstcol(chosen)->count() > 0) {
        for (int i = 0; i < Category_List->count(); ++i)
            if (Category_List->item(i)->data(kEntryNumberRole).toInt() == chosen)
                return;
        auto* item = new QListWidgetItem(categoryListText(chosen));
        item->setData(kEntryNumberRole, chosen);
        Category_List->addItem(item);
    }
}

} // namespace corv::Qortex2
