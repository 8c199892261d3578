#include "indicators/forms/SaveTemplateAdvanced.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/DialogPlacement.h"
#include "core/helpers/Globals.h"
#include "core/ui/Connect.h"
#include "core/ui/Cursor.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "indicators/IndicatorObject.h"
#include "indicators/SaveObject.h"
#include "indicators/forms/DialogWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

#include <algorithm>

namespace corv {

using forms::captioned;
using forms::make;

namespace {

using namespace SaveTemplateAdvancedRules;

void paintBase(QWidget* w, bool white)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, white ? QColor(Qt::white) : QPalette().color(QPalette::Button));
    w->setPalette(p);
}

// The run time's filter text ("name|pattern|name|pattern") as the file dialog's filter list.
QString qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int k = 0; k + 1 < parts.size(); k += 2)
        out << parts[k];
    return out.join(QStringLiteral(";;"));
}

enum Column { kComponent, kParamNum, kName, kType, kDefault, kRange };

} // namespace

SaveTemplateAdvanced::FileOpen& SaveTemplateAdvanced::fileOpen()
{
    static FileOpen hook = [](QWidget* owner, const QString& initDir, const QString& filter) {
        return QFileDialog::getOpenFileName(owner, QString(), initDir, qtFilter(filter));
    };
    return hook;
}

SaveTemplateAdvanced::SaveTemplateAdvanced(QWidget* parent) : ui::Guarded<QDialog>(parent)
{
    setObjectName(QStringLiteral("SaveTemplateAdvanced"));
    setWindowTitle(QString::fromLatin1(kTitle));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(ui::twipsToPixelsX(6135), ui::twipsToPixelsY(4020));
    QFont bold = font();
    bold.setBold(true);
    Label1[0] = captioned<QLabel>(this, "Label1", "Define template setup", 120, 120, 4095, 255);
    Label1[0]->setProperty("Index", 0);
    Label1[0]->setFont(bold);
    UsePassword = captioned<QCheckBox>(this, "UsePassword", "&Password:", 360, 360, 1095, 255);
    Password = make<QLineEdit>(this, "Password", 1440, 360, 2535, 285);
    Password->setEchoMode(QLineEdit::Password);
    UseHelpFile = captioned<QCheckBox>(this, "UseHelpFile", "Help &File:", 360, 720, 1095, 255);
    HelpFile = make<QLineEdit>(this, "HelpFile", 1440, 720, 2520, 285);
    Browse = captioned<QPushButton>(this, "Browse", "...", 4080, 760, 280, 255);
    Label1[3] = captioned<QLabel>(this, "Label1", "&Topic ID:", 600, 1080, 735, 255);
    Label1[3]->setProperty("Index", 3);
    HelpFileTopic = make<QLineEdit>(this, "HelpFileTopic", 1440, 1080, 615, 285);
    Label1[3]->setBuddy(HelpFileTopic);
    Label1[4] = captioned<QLabel>(this, "Label1", "Define the parameter's display properties", 120, 1680, 4095, 255);
    Label1[4]->setProperty("Index", 4);
    Label1[4]->setFont(bold);
    ListView1 = make<QTreeWidget>(this, "ListView1", 240, 1920, 4095, 1575);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setSortIndicatorShown(false);
    ModifyParam = captioned<QPushButton>(this, "ModifyParam", "&Modify", 240, 3600, 4095, 255);
    OK = captioned<QPushButton>(this, "OK", "&OK", 4560, 120, 1335, 375);
    OK->setDefault(true);
    Cancel = captioned<QPushButton>(this, "Cancel", "&Cancel", 4560, 600, 1335, 375);
    Help = captioned<QPushButton>(this, "Help", "&Help", 4560, 1320, 1335, 375);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    ui::connect(UsePassword, &QCheckBox::toggled, this, [this](bool) { UsePassword_Click(); });
    ui::connect(UseHelpFile, &QCheckBox::toggled, this, [this](bool) { UseHelpFile_Click(); });
    ui::connect(Browse, &QPushButton::clicked, this, [this] { Browse_Click(); });
    ui::connect(ListView1->header(), &QHeaderView::sectionClicked, this,
                [this](int column) { ListView1_ColumnClick(column); });
    ui::connect(ListView1, &QTreeWidget::itemSelectionChanged, this,
                [this] { ModifyParam->setEnabled(!ListView1->selectedItems().isEmpty()); });
    ui::connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { ModifyParam_Click(); });
    ui::connect(ModifyParam, &QPushButton::clicked, this, [this] { ModifyParam_Click(); });
    ui::connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
    ui::connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
    ui::connect(Help, &QPushButton::clicked, this,
                [this] { QORTEX1::FormSmartMove(this, kHelpContextID, nullptr, 0, true); });
}

SaveTemplateAdvanced::~SaveTemplateAdvanced()
{
    if (loaded_)
        err::ignoreErrors([this] { Form_Unload(); });
}

void SaveTemplateAdvanced::showEvent(QShowEvent* e)
{
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    QDialog::showEvent(e);
}

void SaveTemplateAdvanced::Form_Load()
{
    CORV_PROC("SaveTemplateAdvanced", "Form_Load");
    auto& g = QORTEX1::globals();
    init_width = ui::pixelsToTwipsX(frameGeometry().width());
    init_height = ui::pixelsToTwipsY(frameGeometry().height());
    setMinimumSize(size());
    float w = g.WizTemp.width;
    float h = g.WizTemp.height;
    QORTEX1::FormSmartMove_SavedPosition(this, -1, g.WizTemp.left, g.WizTemp.top, w, h, alignform, 0, false, false);
    ModifyParam->setEnabled(false);
    ListView1->setHeaderLabels({QStringLiteral("Component"), QStringLiteral("Param #"), QStringLiteral("Name"),
                                QStringLiteral("Parameter Type"), QStringLiteral("Default Value"),
                                QStringLiteral("Optimization Range")});
    const double widths[] = {1290, 790, 1290, 1290, 1290, 1590};
    for (int c = 0; c < 6; ++c)
        ListView1->setColumnWidth(c, ui::twipsToPixelsX(widths[c]));
    if (!SObject->Password.isEmpty()) {
        UsePassword->setChecked(true);
        Password->setText(SObject->Password);
    }
    if (!SObject->HelpFile.isEmpty()) {
        UseHelpFile->setChecked(true);
        HelpFile->setText(SObject->HelpFile);
        HelpFileTopic->setText(QString::number(SObject->helpid));
    }
    UsePassword_Click();
    UseHelpFile_Click();
    QString indtext;
    rt::Collection paramcaption;
    rt::Collection ParamCodes;
    rt::Collection paramvals;
    IObject->GetCustomSpace(indtext, paramcaption, ParamCodes, paramvals, false);
    setWindowTitle(QString::fromLatin1(kTitle) + QStringLiteral(" - ") + indtext);
    for (int32_t i = 1; i <= ParamCodes.count(); ++i) {
        const auto code = int16_t(ParamCodes.item(i).toLong());
        auto* item = new QTreeWidgetItem(ListView1);
        item->setText(kComponent, paramcaption.item(i).toString());
        item->setText(kType, typeText(code));
        const QString stored = i <= SObject->NumberOfParams ? SObject->GetParamSpace(int16_t(i)) : QString();
        item->setText(kRange, loadRange(code, stored, paramvals.item(i)));
        item->setData(kComponent, Qt::UserRole, QString::number(i));
        ParameterCodes.add(rt::Variant::fromInteger(code), QString::number(i));
    }
    for (int i = 1; i <= ListView1->topLevelItemCount() && i <= SObject->NumberOfParams; ++i) {
        int16_t mapped = 0;
        QString name;
        int16_t code = 0;
        rt::Variant value;
        SObject->GetParam(int16_t(i), mapped, name, code, value);
        QTreeWidgetItem* item = ListView1->topLevelItem(i - 1);
        if (mapped != 0) {
            item->setText(kParamNum, QString::number(mapped));
            item->setText(kName, name);
        } else {
            item->setText(kParamNum, QString::fromLatin1(kHidden));
            item->setText(kName, QString());
            item->setText(kRange, QString());
        }
        item->setText(kDefault, defaultText(code, value));
    }
    float w2 = g.WizTemp.width;
    float h2 = g.WizTemp.height;
    QORTEX1::FormSmartMove_SavedPosition(this, kHelpContextID, g.WizTemp.left, g.WizTemp.top, w2, h2, nullptr, 0,
                                         false, false);
}

void SaveTemplateAdvanced::Form_Unload()
{
    graph = nullptr;
    auto& g = QORTEX1::globals();
    QPoint main;
    if (auto host = QORTEX1::dialogPlacementHost(); host && host->mainWindow())
        main = host->mainWindow()->frameGeometry().topLeft();
    const QRect frame = frameGeometry();
    g.WizTemp.left = float(ui::pixelsToTwipsX(frame.left() - main.x()));
    g.WizTemp.top = float(ui::pixelsToTwipsY(frame.top() - main.y()));
    g.WizTemp.width = float(ui::pixelsToTwipsX(frame.width()));
    g.WizTemp.height = float(ui::pixelsToTwipsY(frame.height()));
}

void SaveTemplateAdvanced::UsePassword_Click()
{
    const bool on = UsePassword->isChecked();
    Password->setEnabled(on);
    paintBase(Password, on);
}

void SaveTemplateAdvanced::UseHelpFile_Click()
{
    const bool on = UseHelpFile->isChecked();
    HelpFile->setEnabled(on);
    Browse->setEnabled(on);
    HelpFileTopic->setEnabled(on);
    paintBase(HelpFile, on);
    paintBase(HelpFileTopic, on);
}

void SaveTemplateAdvanced::Browse_Click()
{
    CORV_PROC("SaveTemplateAdvanced", "Browse_Click");
    const QString filter = QStringLiteral("Help File") + QStringLiteral(" (*.hlp)|*.hlp|HTML Help File") +
                           QStringLiteral(" (*.chm)|*.chm|All Files (*.*)|*.*");
    const QString path = fileOpen()(this, HelpFile->text(), filter);
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    const QString rest = path.mid(cut + 1);
    if (!rest.isEmpty()) {
        HelpFile->setText(rest.toLower());
        // A bare name is looked up in the current folder: the chosen file's folder becomes it.
        if (cut >= 0)
            QDir::setCurrent(path.left(cut));
    }
    ui::setMousePointer(ui::vbDefault);
}

void SaveTemplateAdvanced::ListView1_ColumnClick(int column)
{
    CORV_PROC("SaveTemplateAdvanced", "ListView1_ColumnClick");
    ListView1->setEnabled(false);
    const int n = ListView1->topLevelItemCount();
    if (column == kParamNum)
        for (int k = 0; k < n; ++k)
            ListView1->topLevelItem(k)->setText(kParamNum, sortableNumber(ListView1->topLevelItem(k)->text(kParamNum)));
    if (column == sortColumn_) {
        sortAscending_ = !sortAscending_;
    } else {
        sortColumn_ = column;
        sortAscending_ = true;
    }
    std::vector<QTreeWidgetItem*> items;
    while (ListView1->topLevelItemCount() > 0)
        items.push_back(ListView1->takeTopLevelItem(0));
    std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return sortAscending_ ? a->text(column) < b->text(column) : b->text(column) < a->text(column);
    });
    for (auto* item : items)
        ListView1->addTopLevelItem(item);
    if (column == kParamNum)
        for (int k = 0; k < n; ++k)
            ListView1->topLevelItem(k)->setText(kParamNum, plainNumber(ListView1->topLevelItem(k)->text(kParamNum)));
    ListView1->setEnabled(true);
}

std::vector<SaveTemplateAdvancedRules::ListRow> SaveTemplateAdvanced::listRows() const
{
    std::vector<ListRow> rows;
    for (int k = 0; k < ListView1->topLevelItemCount(); ++k) {
        const QTreeWidgetItem* item = ListView1->topLevelItem(k);
        ListRow r;
        r.label = item->text(kComponent);
        r.paramNum = item->text(kParamNum);
        r.name = item->text(kName);
        r.typeText = item->text(kType);
        r.defaultText = item->text(kDefault);
        r.range = item->text(kRange);
        const QString tag = item->data(kComponent, Qt::UserRole).toString();
        r.tag = int16_t(tag.toInt());
        r.code = int16_t(ParameterCodes.item(tag).toLong());
        rows.push_back(r);
    }
    return rows;
}

std::vector<ParamMapRules::MapRow> SaveTemplateAdvanced::mapRows() const
{
    const auto rows = listRows();
    return {rows.begin(), rows.end()};
}

void SaveTemplateAdvanced::writeRows(const std::vector<SaveTemplateAdvancedRules::ListRow>& rows)
{
    for (int k = 0; k < ListView1->topLevelItemCount() && size_t(k) < rows.size(); ++k) {
        QTreeWidgetItem* item = ListView1->topLevelItem(k);
        item->setText(kParamNum, rows[size_t(k)].paramNum);
        item->setText(kName, rows[size_t(k)].name);
        item->setText(kDefault, rows[size_t(k)].defaultText);
        item->setText(kRange, rows[size_t(k)].range);
    }
}

void SaveTemplateAdvanced::ModifyParam_Click()
{
    CORV_PROC("SaveTemplateAdvanced", "ModifyParam_Click");
    int sel = -1;
    for (int k = 0; k < ListView1->topLevelItemCount() && sel < 0; ++k)
        if (ListView1->topLevelItem(k)->isSelected())
            sel = k;
    if (sel < 0)
        return;
    auto rows = listRows();
    const ListRow& row = rows[size_t(sel)];
    ParamMap map(this, int16_t(sel + 1), this);
    map.addNumbers(int(rows.size()));
    if (row.paramNum == QLatin1String(kHidden)) {
        map.Hidden->setChecked(true);
        map.Default->setText(row.defaultText);
    } else {
        map.ParamNum->setCurrentIndex(map.ParamNum->findText(row.paramNum.trimmed()));
        map.NotHidden->setChecked(true);
    }
    map.DefaultCheck->setChecked(!row.defaultText.isEmpty());
    if (row.range.isEmpty()) {
        for (int k = 0; k < 2; ++k) {
            map.ParamSpace[k]->setEnabled(false);
            map.ParamSpaceLabel[k]->setEnabled(false);
        }
    } else {
        const auto ends = ParamMapRules::splitRange(row.range);
        map.ParamSpace[0]->setText(ends.low);
        map.ParamSpace[1]->setText(ends.high);
    }
    map.graph = graph;
    map.exec();
    if (!map.CancelFlag) {
        MapResult r;
        r.hidden = map.Hidden->isChecked();
        r.defaultText = map.Default->text();
        r.defaultChecked = map.DefaultCheck->isChecked();
        r.paramNum = map.ParamNum->currentText();
        r.paramName = map.ParamName->text();
        r.rangeEnabled = map.ParamSpace[0]->isEnabled();
        r.rangeLow = map.ParamSpace[0]->text();
        r.rangeHigh = map.ParamSpace[1]->text();
        if (applyMapResult(rows, size_t(sel), r))
            MappingChanged = true;
        writeRows(rows);
    }
    QORTEX1::FormSmartMove(this, kHelpContextID, nullptr, 0, false);
}

SaveTemplateAdvancedRules::OptionsState SaveTemplateAdvanced::options() const
{
    OptionsState s;
    s.usePassword = UsePassword->isChecked();
    s.password = Password->text();
    s.useHelpFile = UseHelpFile->isChecked();
    s.helpFile = HelpFile->text();
    s.topic = HelpFileTopic->text();
    return s;
}

void SaveTemplateAdvanced::OK_Click()
{
    CORV_PROC("SaveTemplateAdvanced", "OK_Click");
    const OptionsState s = options();
    const QString refusal = checkOK(s);
    if (!refusal.isEmpty()) {
        ui::MsgBox(refusal, ui::vbOKOnly, QString::fromLatin1(kTitle));
        return;
    }
    writeRecord(*SObject, s, listRows());
    alignform = nullptr;
    CancelFlag = false;
    hide();
    forms::closeTutorUnlessOn();
}

void SaveTemplateAdvanced::Cancel_Click()
{
    CancelFlag = true;
    hide();
    forms::closeTutorUnlessOn();
}

void SaveTemplateAdvanced::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (!loaded_)
        return;
    // Outer size in twips, kept at least at the size the dialog loaded with.
    const double W = std::max(ui::pixelsToTwipsX(width()), init_width);
    const double H = std::max(ui::pixelsToTwipsY(height()), init_height);
    const auto px = [](double twips) { return ui::twipsToPixelsX(twips); };
    const auto py = [](double twips) { return ui::twipsToPixelsY(twips); };
    Password->resize(std::max(1, px(W - ui::pixelsToTwipsX(Password->x()) - 2200)), Password->height());
    HelpFile->resize(Password->width(), HelpFile->height());
    Browse->move(px(W - 2175), Browse->y());
    ListView1->resize(std::max(1, px(W - 2160)), ListView1->height());
    ModifyParam->resize(ListView1->width(), ModifyParam->height());
    ModifyParam->move(ModifyParam->x(), py(H - 825));
    ListView1->resize(ListView1->width(), std::max(1, ModifyParam->y() - ListView1->y() - py(105)));
    for (QPushButton* b : {OK, Cancel, Help})
        b->move(px(W - 1695), b->y());
    StatusBar1->setGeometry(0, height() - StatusBar1->sizeHint().height(), width(), StatusBar1->sizeHint().height());
}

void SaveTemplateAdvanced::keyPressEvent(QKeyEvent* e)
{
    CORV_PROC("SaveTemplateAdvanced", "Form_KeyDown");
    if (!forms::dialogKey(e, [this] { Cancel_Click(); }))
        QDialog::keyPressEvent(e);
}

} // namespace corv
