#include "indicators/forms/SaveTemplate.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/DialogPlacement.h"
#include "core/helpers/Progress.h"
#include "core/ui/Connect.h"
#include "core/ui/Cursor.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "indicators/IndicatorObject.h"
#include "indicators/SaveObject.h"
#include "indicators/SaveTemplateRules.h"
#include "indicators/forms/DialogWidgets.h"
#include "indicators/forms/SaveTemplateAdvanced.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corv {

using forms::captioned;
using forms::make;

namespace {

constexpr double kPanelWidth = 4695;

QPushButton* button(QWidget* parent, const char* name, const char* caption, double l, double t)
{
    auto* b = make<QPushButton>(parent, name, l, t, 1575, 375);
    b->setText(QString::fromUtf8(caption));
    return b;
}

} // namespace

SaveTemplate::SaveTemplate(QWidget* parent) : ui::Guarded<QDialog>(parent)
{
    setObjectName(QStringLiteral("SaveTemplate"));
    setWindowTitle(QStringLiteral("Save Template"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(ui::twipsToPixelsX(7035), ui::twipsToPixelsY(3285));
    const struct {
        const char* text;
        double l, t, w, h;
    } labels[5] = {
        {"Enter the name and category of the custom indicator that you want to save.", 120, 120, 5052, 492},
        {"&Name:", 240, 720, 492, 252},
        {"Ca&tegory:", 240, 1080, 732, 252},
        {"NOTE: you may type a new Category name if so desired.", 960, 1440, 4092, 252},
        {"Formula:", 240, 1800, 735, 255},
    };
    for (int k = 0; k < 5; ++k) {
        Label1[k] = make<QLabel>(this, "Label1", labels[k].l, labels[k].t, labels[k].w, labels[k].h);
        Label1[k]->setText(QString::fromUtf8(labels[k].text));
        Label1[k]->setProperty("Index", k);
    }
    Label1[0]->setWordWrap(true);
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    Label1[0]->setFont(bold);
    LocalName = make<QLineEdit>(this, "LocalName", 960, 720, 2895, 285);
    Category = make<QComboBox>(this, "Category", 960, 1080, 2895, 288);
    Category->setEditable(true);
    Label1[1]->setBuddy(LocalName);
    Label1[2]->setBuddy(Category);
    Indicator_Formula = make<QLabel>(this, "Indicator_Formula", 240, 2040, kPanelWidth, 615);
    Indicator_Formula->setWordWrap(true);
    Indicator_Formula->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Indicator_Formula->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ReconstructIndicator = make<QPushButton>(this, "ReconstructIndicator", 240, 2760, 4695, 375);
    ReconstructIndicator->setText(QStringLiteral("&Reconstruct Original Indicator"));
    OK = button(this, "OK", "&OK", 5280, 120);
    OK->setDefault(true);
    Cancel = button(this, "Cancel", "&Cancel", 5280, 600);
    Help = button(this, "Help", "&Help", 5280, 1200);
    Advanced = button(this, "Advanced", "&Advanced ...", 5280, 2040);

    ui::connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
    ui::connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
    ui::connect(Advanced, &QPushButton::clicked, this, [this] { Advanced_Click(); });
    ui::connect(ReconstructIndicator, &QPushButton::clicked, this, [this] { ReconstructIndicator_Click(); });
    ui::connect(Help, &QPushButton::clicked, this, [this] {
        QORTEX1::FormSmartMove(this, kHelpContextID, nullptr, 0, true);
    });
}

SaveTemplate::~SaveTemplate() = default;

double SaveTemplate::textWidthTwips(const QString& text) const
{
    return ui::pixelsToTwipsX(QFontMetricsF(Indicator_Formula->font()).horizontalAdvance(text));
}

void SaveTemplate::showEvent(QShowEvent* e)
{
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    QDialog::showEvent(e);
    Form_Activate();
}

void SaveTemplate::Form_Load()
{
    CORV_PROC("SaveTemplate", "Form_Load");
    QString indtext;
    rt::Collection paramcaption;
    rt::Collection ParamCodes;
    rt::Collection params;
    IObject->GetCustomSpace(indtext, paramcaption, ParamCodes, params, 0);
    const QString wrapped =
        SaveTemplateRules::wrapFormula(indtext, kPanelWidth, [this](const QString& t) { return textWidthTwips(t); });
    Indicator_Formula->setText(wrapped);
    for (const auto& entry : SaveTemplateRules::categoryEntries(tradingStrategiesEnabled))
        Category->addItem(entry.text, entry.itemData);
    if (!SObject->name.isEmpty()) {
        LocalName->setText(SObject->name);
    } else {
        ReconstructIndicator->setEnabled(false);
        LocalName->setText(SaveTemplateRules::defaultName(wrapped));
        SaveTemplateRules::setupNewRecord(*SObject, paramcaption, ParamCodes, params);
    }
    Category->setCurrentText(SObject->Category);
    MappingChanged = false;
    if (alignform)
        move(alignform->pos() + QPoint(ui::twipsToPixelsX(240), ui::twipsToPixelsY(240)));
    QORTEX1::FormSmartMove(this, kHelpContextID, nullptr, 0, false);
}

void SaveTemplate::Form_Activate()
{
    QORTEX1::DoEventsLog(QStringLiteral("SaveTemplate FormAct"));
    Indicator_Formula->adjustSize();
    Indicator_Formula->setFixedWidth(ui::twipsToPixelsX(kPanelWidth));
    Indicator_Formula->setFixedHeight(std::max(Indicator_Formula->heightForWidth(Indicator_Formula->width()),
                                               ui::twipsToPixelsY(615)));
    ReconstructIndicator->move(ReconstructIndicator->x(),
                               Indicator_Formula->y() + Indicator_Formula->height() + ui::twipsToPixelsY(105));
    const double heightTwips = std::max(ui::pixelsToTwipsY(Indicator_Formula->height()) + 3015, 3405.0);
    setFixedHeight(ui::twipsToPixelsY(heightTwips));
}

void SaveTemplate::OK_Click()
{
    CORV_PROC("SaveTemplate", "OK_Click");
    const QString name = LocalName->text();
    const QString category = Category->currentText();
    const QString message = SaveTemplateRules::checkSave(*SObject, name, category, MappingChanged);
    if (!message.isEmpty()) {
        ui::MsgBox(message, ui::vbOKOnly, QString::fromLatin1(SaveTemplateRules::kTitle));
        return;
    }
    SObject = SaveTemplateRules::saveTemplate(SObject, IObject, name, category, MappingChanged);
    alignform = nullptr;
    CancelFlag = false;
    hide();
    forms::closeTutorUnlessOn();
}

void SaveTemplate::Cancel_Click()
{
    CancelFlag = true;
    hide();
    forms::closeTutorUnlessOn();
}

void SaveTemplate::Advanced_Click()
{
    CORV_PROC("SaveTemplate", "Advanced_Click");
    SaveTemplateAdvanced advanced(this);
    advanced.alignform = this;
    advanced.SObject = SObject->GetCopyOfSaveObject();
    advanced.IObject = IObject;
    advanced.MappingChanged = MappingChanged;
    advanced.graph = graph;
    advanced.exec();
    if (!advanced.CancelFlag) {
        SObject = advanced.SObject;
        MappingChanged = advanced.MappingChanged;
    }
}

void SaveTemplate::ReconstructIndicator_Click()
{
    const int answer = ui::MsgBox(QStringLiteral("Warning: All changes made in the current Save Template dialogs and "
                                                 "Indicator Wizard will be lost.\r\rAre you sure you want to continue "
                                                 "and lose all changes?"),
                                  ui::vbYesNo, QStringLiteral("Reconstruct Indicator"));
    if (answer != ui::vbYes)
        return;
    ReconstructOriginal = true;
    CancelFlag = true;
    hide();
    forms::closeTutorUnlessOn();
}

void SaveTemplate::keyPressEvent(QKeyEvent* e)
{
    CORV_PROC("SaveTemplate", "Form_KeyDown");
    if (!forms::dialogKey(e, [this] { Cancel_Click(); }))
        QDialog::keyPressEvent(e);
}

} // namespace corv
