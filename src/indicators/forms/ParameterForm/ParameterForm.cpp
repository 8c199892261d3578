#include "indicators/forms/ParameterForm/ParameterForm.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/DialogPlacement.h"
#include "core/rt/Convert.h"
#include "core/rt/DateTime.h"
#include "core/ui/Connect.h"
#include "core/ui/Twips.h"
#include "indicators/ParamValidation.h"
#include "indicators/forms/DialogWidgets.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cmath>

namespace corv {

using forms::captioned;
using forms::make;

ParameterForm::DataCollection& ParameterForm::dataCollection()
{
    static DataCollection hook;
    return hook;
}

ParameterForm::ParameterForm(QWidget* parent) : ui::Guarded<QDialog>(parent)
{
    setObjectName(QStringLiteral("ParameterForm"));
    setWindowTitle(QStringLiteral("Edit Parameter"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(ui::twipsToPixelsX(5400), ui::twipsToPixelsY(3600));
    ValueLabel = make<QLabel>(this, "ValueLabel", 120, 120, 1200, 255);
    ValueLabel->setText(QStringLiteral("&Value:"));
    Value = make<QLineEdit>(this, "Value", 1320, 120, 2280, 285);
    ValueLabel->setBuddy(Value);
    SeriesLabel = make<QLabel>(this, "SeriesLabel", 120, 600, 3480, 255);
    SeriesLabel->setText(QStringLiteral("&Data Series:"));
    Series = make<QListWidget>(this, "Series", 120, 840, 3480, 2520);
    SeriesLabel->setBuddy(Series);
    OK = make<QPushButton>(this, "OK", 3840, 120, 1335, 375);
    OK->setText(QStringLiteral("&OK"));
    OK->setDefault(true);
    Cancel = make<QPushButton>(this, "Cancel", 3840, 600, 1335, 375);
    Cancel->setText(QStringLiteral("&Cancel"));
    ui::connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
    ui::connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
}

ParameterForm::~ParameterForm() = default;

void ParameterForm::Show(int style)
{
    Form_Load();
    if (style == 1)
        exec();
    else
        show();
}

void ParameterForm::Form_Load()
{
    CORV_PROC("ParameterForm", "Form_Load");
    setWindowTitle(Caption);
    // A code that is a multiple of 100 takes a data series only; one below 100 a number only.
    const bool takesNumber = paramcode % 100 != 0;
    const bool takesSeries = paramcode >= 100 || paramcode == 0;
    Value->setEnabled(takesNumber);
    if (takesNumber && resultnumeric)
        Value->setText(paramcode == 1 ? rt::timeText(numericresult) : rt::CStr(numericresult));
    Series->setEnabled(takesSeries);
    if (takesSeries && dataCollection())
        offered_ = dataCollection()(graph);
    for (const auto& out : offered_) {
        Series->addItem(out ? out->name() : QString());
        if (out && out->name() == result2)
            Series->setCurrentRow(Series->count() - 1);
    }
    QORTEX1::FormSmartMove(this, 0, alignform, 0, false);
}

void ParameterForm::OK_Click()
{
    CORV_PROC("ParameterForm", "OK_Click");
    const QString text = Value->text().trimmed();
    if (Value->isEnabled() && !text.isEmpty()) {
        double serial = 0;
        if (paramcode == 1 && rt::tryParseDate(text, serial)) {
            numericresult = float(serial - std::floor(serial));
        } else {
            if (!rt::IsNumeric(text) || !QORTEX1::valid_param_value(text, paramcode, true))
                return;
            numericresult = rt::CSng(text);
        }
        resultnumeric = true;
    } else {
        const int row = Series->currentRow();
        if (row < 0 || !Series->currentItem()->isSelected())
            return;
        resultnumeric = false;
        auto chosen = std::make_shared<CollectionObject>();
        chosen->items.add(rt::Variant::fromObject(offered_.at(size_t(row))));
        Result = rt::Collection();
        Result.add(rt::Variant::fromObject(chosen));
    }
    CancelFlag = false;
    hide();
}

void ParameterForm::Cancel_Click()
{
    CancelFlag = true;
    hide();
}

void ParameterForm::keyPressEvent(QKeyEvent* e)
{
    CORV_PROC("ParameterForm", "Form_KeyDown");
    if (!forms::dialogKey(e, [this] { Cancel_Click(); }))
        QDialog::keyPressEvent(e);
}

} // namespace corv
