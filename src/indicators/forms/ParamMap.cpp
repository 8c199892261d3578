#include "indicators/forms/ParamMap.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/DialogPlacement.h"
#include "core/rt/Convert.h"
#include "core/rt/DateTime.h"
#include "core/ui/Connect.h"
#include "core/ui/Cursor.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "indicators/ParamSpace.h"
#include "indicators/forms/DialogWidgets.h"
#include "indicators/forms/ParameterForm/ParameterForm.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

namespace corv {

using forms::captioned;
using forms::make;

namespace {

// The system colours of enabled and disabled fields and captions.
QColor white() { return Qt::white; }
QColor buttonFace() { return QPalette().color(QPalette::Button); }
QColor buttonShadow() { return QPalette().color(QPalette::Dark); }
QColor black() { return Qt::black; }

void message(const QString& text)
{
    ui::MsgBox(text, ui::vbOKOnly, QString::fromLatin1(ParamMapRules::kTitle));
}

} // namespace

ParamMap::ParamMap(ParamMapParent* parent, int16_t sel, QWidget* owner)
    : ui::Guarded<QDialog>(owner), Parent(parent), Sel(sel)
{
    setObjectName(QStringLiteral("ParamMap"));
    setWindowTitle(QString::fromLatin1(ParamMapRules::kTitle));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(ui::twipsToPixelsX(5115), ui::twipsToPixelsY(3690));
    Hidden = captioned<QRadioButton>(this, "Hidden", "H&idden from user", 240, 120, 1695, 255);
    NotHidden = captioned<QRadioButton>(this, "NotHidden", "&Display as Parameter Number:", 240, 480, 2895, 255);
    ParamNum = make<QComboBox>(this, "ParamNum", 2760, 480, 735, 315);
    Label1[0] = captioned<QLabel>(this, "Label1", "&Parameter Name:", 600, 840, 1335, 255);
    ParamName = make<QLineEdit>(this, "ParamName", 1920, 840, 1575, 285);
    Label1[1] = captioned<QLabel>(this, "Label1", "&Applies to the following parameters:", 600, 1320, 2655, 255);
    List1 = make<QListWidget>(this, "List1", 600, 1560, 2895, 840);
    for (int k = 0; k < 2; ++k)
        Label1[k]->setProperty("Index", k);
    Label1[0]->setBuddy(ParamName);
    Label1[1]->setBuddy(List1);
    DefaultCheck = captioned<QCheckBox>(this, "DefaultCheck", "Default &Value:", 240, 2640, 1335, 255);
    Default = make<QLabel>(this, "Default", 1560, 2640, 1695, 285);
    Default->setFrameStyle(QFrame::Box | QFrame::Plain);
    Default->setAutoFillBackground(true);
    ModifyDefault = captioned<QPushButton>(this, "ModifyDefault", "...", 3240, 2640, 280, 285);
    ParamSpaceLabel[0] = captioned<QLabel>(this, "ParamSpaceLabel", "Optimization &Range:", 240, 3240, 1455, 255);
    ParamSpace[0] = make<QLineEdit>(this, "ParamSpace", 1800, 3210, 495, 285);
    ParamSpaceLabel[1] = captioned<QLabel>(this, "ParamSpaceLabel", "to", 2400, 3240, 255, 255);
    ParamSpace[1] = make<QLineEdit>(this, "ParamSpace", 2640, 3210, 495, 285);
    for (int k = 0; k < 2; ++k) {
        ParamSpaceLabel[k]->setProperty("Index", k);
        ParamSpace[k]->setProperty("Index", k);
    }
    ParamSpaceLabel[0]->setBuddy(ParamSpace[0]);
    OK = captioned<QPushButton>(this, "OK", "&OK", 3720, 120, 1215, 375);
    OK->setDefault(true);
    Cancel = captioned<QPushButton>(this, "Cancel", "&Cancel", 3720, 600, 1215, 375);
    Help = captioned<QPushButton>(this, "Help", "&Help", 3720, 1320, 1215, 375);

    // The option handlers run when an option becomes selected, by the user or from code.
    ui::connect(Hidden, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Hidden_Click();
    });
    ui::connect(NotHidden, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            NotHidden_Click();
    });
    ui::connect(DefaultCheck, &QCheckBox::toggled, this, [this](bool) { DefaultCheck_Click(); });
    ui::connect(ParamNum, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            ParamNum_Click();
    });
    ui::connect(ModifyDefault, &QPushButton::clicked, this, [this] { ModifyDefault_Click(); });
    ui::connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
    ui::connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
    ui::connect(Help, &QPushButton::clicked, this,
                [this] { QORTEX1::FormSmartMove(this, kHelpContextID, nullptr, 0, true); });
    Form_Load();
}

ParamMap::~ParamMap()
{
    graph = nullptr;
}

std::vector<ParamMapRules::MapRow> ParamMap::rows() const
{
    return Parent ? Parent->mapRows() : std::vector<ParamMapRules::MapRow>();
}

size_t ParamMap::selIndex() const
{
    return size_t(Sel - 1);
}

void ParamMap::paint(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

void ParamMap::paintText(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

void ParamMap::addNumbers(int n)
{
    const QSignalBlocker block(ParamNum);
    for (int k = 1; k <= n; ++k)
        ParamNum->addItem(QString::number(k));
    ParamNum->setCurrentIndex(-1);
}

void ParamMap::Form_Load()
{
    CORV_PROC("ParamMap", "Form_Load");
    InitParamNum = ParamNum->currentText();
    const auto all = rows();
    if (selIndex() < all.size() && all[selIndex()].code % 100 == 0)
        Hidden->setEnabled(false);
    Default->setEnabled(false);
    paint(Default, buttonFace());
    ModifyDefault->setEnabled(false);
    QORTEX1::FormSmartMove(this, kHelpContextID, nullptr, 0, false);
}

void ParamMap::setRangeEnabled(bool enabled)
{
    for (int k = 0; k < 2; ++k) {
        ParamSpace[k]->setEnabled(enabled);
        ParamSpaceLabel[k]->setEnabled(enabled);
    }
}

void ParamMap::setRange(const ParamMapRules::RangeEnds& ends)
{
    ParamSpace[0]->setText(ends.low);
    ParamSpace[1]->setText(ends.high);
}

void ParamMap::Hidden_Click()
{
    CORV_PROC("ParamMap", "Hidden_Click");
    for (QWidget* w : {static_cast<QWidget*>(ParamNum), static_cast<QWidget*>(ParamName), static_cast<QWidget*>(List1)}) {
        w->setEnabled(false);
        paint(w, buttonFace());
    }
    paintText(Label1[0], buttonShadow());
    paintText(Label1[1], buttonShadow());
    setRange({});
    setRangeEnabled(false);
}

void ParamMap::NotHidden_Click()
{
    CORV_PROC("ParamMap", "NotHidden_Click");
    for (QWidget* w : {static_cast<QWidget*>(ParamNum), static_cast<QWidget*>(ParamName), static_cast<QWidget*>(List1)}) {
        w->setEnabled(true);
        paint(w, white());
    }
    paintText(Label1[0], black());
    paintText(Label1[1], black());
    const auto all = rows();
    if (ParamNum->currentText().isEmpty()) {
        ParamName->setText(all.at(selIndex()).label);
        List1->clear();
        List1->addItem(all.at(selIndex()).label);
    }
    const int16_t code = ParamMapRules::effectiveCode(all, selIndex(), ParamNum->currentText());
    if (code % 100 != 0 && rt::IsNumeric(Default->text())) {
        setRange(ParamMapRules::splitRange(QORTEX1::ind_get_paramspace(code, rt::CSng(Default->text()))));
        setRangeEnabled(true);
    }
}

void ParamMap::DefaultCheck_Click()
{
    CORV_PROC("ParamMap", "DefaultCheck_Click");
    const bool on = DefaultCheck->isChecked();
    Default->setEnabled(on);
    paint(Default, on ? white() : buttonFace());
    ModifyDefault->setEnabled(on);
}

void ParamMap::ParamNum_Click()
{
    CORV_PROC("ParamMap", "ParamNum_Click");
    const QString N = ParamNum->currentText();
    const auto choice = ParamMapRules::chooseNumber(rows(), selIndex(), N, DefaultCheck->isChecked(),
                                                    ParamName->text(), Default->text());
    if (!choice.message.isEmpty()) {
        message(choice.message);
        // Restoring a different selection runs this handler again for the restored number.
        if (InitParamNum.isEmpty())
            ParamNum->setCurrentIndex(-1);
        else
            ParamNum->setCurrentIndex(ParamNum->findText(InitParamNum));
        return;
    }
    ParamName->setText(choice.name);
    Default->setText(choice.defaultText);
    if (choice.clearRange) {
        setRange({});
        setRangeEnabled(false);
    } else if (choice.setRange) {
        setRange(choice.range);
    }
    List1->clear();
    for (const QString& label : choice.list)
        List1->addItem(label);
    InitParamNum = N;
}

void ParamMap::ModifyDefault_Click()
{
    CORV_PROC("ParamMap", "ModifyDefault_Click");
    const auto all = rows();
    const int16_t PCode = ParamMapRules::effectiveCode(all, selIndex(), ParamNum->currentText());
    if (PCode == 9500) {
        message(QStringLiteral("The date parameter can not be modified."));
        return;
    }
    ParameterForm paramform;
    if (PCode < 100) {
        paramform.resultnumeric = true;
        double serial = 0;
        if (PCode == 1)
            paramform.numericresult = rt::tryParseDate(Default->text(), serial) ? float(serial) : 0.0f;
        else
            paramform.numericresult = rt::IsNumeric(Default->text()) ? rt::CSng(Default->text()) : 0.0f;
    } else {
        paramform.result2 = Default->text();
    }
    if (PCode >= 20000 && graph)
        graph->setProperty("GDCTradingAction", true);
    paramform.alignform = this;
    paramform.paramcode = PCode;
    paramform.MultiSelectFlag = false;
    paramform.ReturnCollection = true;
    paramform.graph = graph;
    paramform.Caption = QStringLiteral("Edit Parameter - ") + all.at(selIndex()).label;
    paramform.Show(1);
    if (graph)
        graph->setProperty("GDCTradingAction", false);
    ui::setMousePointer(ui::vbArrow);
    ui::setMousePointer(ui::vbDefault);
    if (paramform.CancelFlag)
        return;
    if (paramform.resultnumeric) {
        const float value = paramform.numericresult;
        const QString refusal = ParamMapRules::valueRefusal(all, ParamNum->currentText(), rt::CStr(value));
        if (!refusal.isEmpty()) {
            message(refusal);
            return;
        }
        QString PSpace;
        if (PCode == 1) {
            Default->setText(rt::timeText(value));
            PSpace = QORTEX1::ind_get_paramspace(1, value);
        } else {
            Default->setText(rt::CStr(value));
            PSpace = QORTEX1::ind_get_paramspace(PCode, rt::CSng(Default->text()));
        }
        setRange(ParamMapRules::splitRange(PSpace));
        setRangeEnabled(true);
    } else {
        const auto chosen = paramform.Result.item(1).objectAs<CollectionObject>();
        const auto output = chosen ? chosen->items.item(1).objectAs<OutputObject>() : nullptr;
        Default->setText(output ? output->name() : QString());
        setRange({});
        setRangeEnabled(false);
    }
}

void ParamMap::OK_Click()
{
    CORV_PROC("ParamMap", "OK_Click");
    ParamMapRules::AcceptState s;
    s.hidden = Hidden->isChecked();
    s.paramName = ParamName->text();
    s.paramNum = ParamNum->currentText();
    s.defaultChecked = DefaultCheck->isChecked();
    s.defaultText = Default->text();
    s.rangeLow = ParamSpace[0]->text();
    s.rangeHigh = ParamSpace[1]->text();
    const QString refusal = ParamMapRules::acceptMessage(rows(), selIndex(), s);
    if (!refusal.isEmpty()) {
        message(refusal);
        return;
    }
    Parent = nullptr;
    CancelFlag = false;
    hide();
    forms::closeTutorUnlessOn();
}

void ParamMap::Cancel_Click()
{
    Parent = nullptr;
    CancelFlag = true;
    hide();
    forms::closeTutorUnlessOn();
}

void ParamMap::keyPressEvent(QKeyEvent* e)
{
    CORV_PROC("ParamMap", "Form_KeyDown");
    if (!forms::dialogKey(e, [this] { Cancel_Click(); }))
        QDialog::keyPressEvent(e);
}

} // namespace corv
