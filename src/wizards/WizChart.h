#pragma once
// The new-chart wizard: a chart template or none, a periodicity with the first date to load, a
// category and one or more instruments, for a new chart or for the changed instruments of a
// chart. The page rules are WizChartRules.h; the instrument lists InstrumentLists.h.

#include "wizards/WizObj.h"
#include "wizards/WizChartRules.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace corv {

class ListObject;

class WizChart : public WizardWindow {
public:
    explicit WizChart(QWidget* parent = nullptr);
    ~WizChart() override;

    // Runs the wizard with the frame's results as they stand (empty for a new chart); true when
    // it finished.
    bool run(WizObj& frame, QWidget* alignform);

    QPushButton *HelpBtn, *BackBtn, *NextBtn, *Cancelbtn;
    std::array<QWidget*, 4> WizardPanel{};
    QTreeWidget* TreeView1;
    QLabel *Label2, *Periodicity_Label, *DateLabel, *Intro_Image, *Category_Label, *Instrument_Label, *Label1;
    std::array<QRadioButton*, 4> SSOption1{};
    QComboBox* Combo1;
    QLineEdit* BarSizeText;
    QDateEdit* SSDateCombo1;
    QListWidget *Category_List, *Instrument_List;
    std::array<QRadioButton*, 2> ssOption2{};
    QCheckBox* Check1;
    QPushButton *AddNewTicker_Button, *RemoveTicker_Button;

    int16_t LastCat = 0;
    int16_t Category = 0;
    float OldDefaultDate = 0;
    bool TreeViewDoubleClickOK = false;
    bool BarSizeFlag = false;
    bool ShowDataSavedFlag = false;

    void WizardSmartMove(QWidget*& alignform) override;
    std::optional<int16_t> WizardStart(rt::Variant& Result, rt::Variant& result2, rt::Variant& result3,
                                       rt::Variant& result4) override;
    std::optional<int16_t> WizardNextAbort(int16_t& CurrentTopic) override;
    void WizardNextFinish(int16_t& topic) override;
    void WizardFinish(rt::Variant& Result, rt::Variant& result2, rt::Variant& result3, rt::Variant& result4) override;

    void WizardPanel_Resize(int16_t index);
    bool zzz_barsizevalid();
    void zzz_SetupFirstDateLoaded();
    void zzz_fillcategorylist();
    void zzz_SetAddTickerButtonCaption();

    // The chosen periodicity option and the page's frequency value.
    WizChartRules::Periodicity periodicity() const;
    double pageFrequency(bool numericTest = false) const;
    // The date box's date as a date number.
    double shownDate() const;
    void setShownDate(double serial);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void buildControls();
    void Form_Load();
    void Form_KeyDown(int16_t KeyCode, int16_t Shift);
    void deleteSelectedTemplate();
    void Category_List_Click();
    void refillInstrumentList();
    void SSOption2_Click(int index);
    void RemoveTicker_Button_Click();
    void AddNewTicker_Button_Click();
    void setTickerButtons(double freq);
    void selectCategoryRow(int16_t cat);
    static QStringList nodePath(QTreeWidgetItem* node);
    int32_t unitCode() const;

    std::unique_ptr<ListObject> listobj;
    bool placeSaved_ = false;

public:
    // The chosen category's ticker collection.
    std::shared_ptr<rt::KeyedList<int32_t>> InstCollection;
};

} // namespace corv
