#include "wizards/export/WizExport.h"

#include "chart/DataSourceSymbol.h"
#include "chart/Graph_Window.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/DialogPlacement.h"
#include "core/platform/FileSys.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"
#include "model/datacluster.h"
#include "wizards/WizardRules.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

namespace corv {

namespace {

constexpr int kWhatPanel = 0;
constexpr int kDataPanel = 1;
constexpr int kFormatPanel = 2;
constexpr int kDestinationPanel = 3;
constexpr int32_t kHundredthsPerInch = 2540;

QRect twips(double left, double top, double width, double height)
{
    return ui::rectFromTwips(left, top, width, height);
}

bool isData(int16_t code) { return code == 1 || code == 6 || code == 12; }

std::shared_ptr<CollectionObject> collection() { return std::make_shared<CollectionObject>(); }

} // namespace

WizExport::WizExport(QWidget* parent) : WizardWindow(parent)
{
    setObjectName(QStringLiteral("WizExport"));
    setWindowTitle(kCaption);
    buildControls();
    previewKeys();
}

WizExport::~WizExport() = default;

void WizExport::buildControls()
{
    buildStandardControls(HelpBtn, BackBtn, NextBtn, Cancelbtn, WizardPanel);
    const auto label = [](QWidget* parent, const QString& text, const QRect& r) {
        auto* l = new QLabel(text, parent);
        l->setWordWrap(true);
        l->setGeometry(r);
        return l;
    };
    const auto option = [](QWidget* parent, const QString& name, const QString& text, const QRect& r) {
        auto* o = new QRadioButton(text, parent);
        o->setObjectName(name);
        o->setGeometry(r);
        return o;
    };

    // What to export.
    QWidget* p0 = WizardPanel[kWhatPanel];
    label(p0, QStringLiteral("Select what you wish to export."), twips(0, 0, 4572, 255));
    const char* what[7] = {"Chart data of the current chart page",
                           "Chart data, a separate file for each chart page",
                           "Chart data of all chart pages in one file",
                           "Chart image",
                           "Snapshot view",
                           "Historical view",
                           "Portfolio view"};
    for (int i = 0; i < 7; ++i)
        ExportOption[size_t(i)] = option(p0, QStringLiteral("ExportOption_%1").arg(i), QString::fromLatin1(what[i]),
                                         twips(240, 360 + 390 * i, 4572, 255));
    ExportOption[0]->setChecked(true);

    // Data items.
    QWidget* p1 = WizardPanel[kDataPanel];
    label(p1, QStringLiteral("Select the data you wish to export."), twips(0, 0, 4572, 255));
    Data_List = new QListWidget(p1);
    Data_List->setObjectName(QStringLiteral("Data_List"));
    Data_List->setSelectionMode(QAbstractItemView::MultiSelection);
    Data_List->setGeometry(twips(0, 360, 4452, 2880));

    // Separator, or the image's kind and size.
    QWidget* p2 = WizardPanel[kFormatPanel];
    Separator_Frame = new QWidget(p2);
    Separator_Frame->setGeometry(twips(0, 0, 5055, 3375));
    label(Separator_Frame, QStringLiteral("Select how the values are separated."), twips(0, 0, 4572, 255));
    const char* separators[3] = {"Comma separated", "Tab", "Blank"};
    for (int i = 0; i < 3; ++i)
        Separator_Option[size_t(i)] = option(Separator_Frame, QStringLiteral("Separator_Option_%1").arg(i),
                                             QString::fromLatin1(separators[i]), twips(240, 360 + 390 * i, 3000, 255));
    Separator_Option[0]->setChecked(true);
    Image_Frame = new QWidget(p2);
    Image_Frame->setGeometry(twips(0, 0, 5055, 3375));
    label(Image_Frame, QStringLiteral("Select the kind and the size of the image."), twips(0, 0, 4572, 255));
    Metafile_Option = option(Image_Frame, QStringLiteral("Metafile_Option"), QStringLiteral("Metafile (size in inches)"),
                             twips(240, 360, 3500, 255));
    Bitmap_Option = option(Image_Frame, QStringLiteral("Bitmap_Option"), QStringLiteral("Bitmap (size in pixels)"),
                           twips(240, 750, 3500, 255));
    Metafile_Option->setChecked(true);
    label(Image_Frame, QStringLiteral("Width"), twips(240, 1260, 900, 255));
    Width_Text = new QLineEdit(QStringLiteral("6.5"), Image_Frame);
    Width_Text->setObjectName(QStringLiteral("Width_Text"));
    Width_Text->setGeometry(twips(1200, 1200, 1095, 315));
    label(Image_Frame, QStringLiteral("Height"), twips(240, 1680, 900, 255));
    Height_Text = new QLineEdit(QStringLiteral("4"), Image_Frame);
    Height_Text->setObjectName(QStringLiteral("Height_Text"));
    Height_Text->setGeometry(twips(1200, 1620, 1095, 315));

    // Destination.
    QWidget* p3 = WizardPanel[kDestinationPanel];
    label(p3, QStringLiteral("Enter the file to export to, or export to the clipboard."), twips(0, 0, 4572, 375));
    Clipboard_Check = new QCheckBox(QStringLiteral("Export to the clipboard"), p3);
    Clipboard_Check->setObjectName(QStringLiteral("Clipboard_Check"));
    Clipboard_Check->setGeometry(twips(240, 480, 3500, 255));
    FileName_Text = new QLineEdit(p3);
    FileName_Text->setObjectName(QStringLiteral("FileName_Text"));
    FileName_Text->setGeometry(twips(240, 900, 4452, 315));
}

Graph_Window* WizExport::chart() const
{
    return wizardobj ? dynamic_cast<Graph_Window*>(wizardobj->graph.data()) : nullptr;
}

void WizExport::fillDataList(Graph_Window& g)
{
    Data_List->clear();
    if (!g.data)
        return;
    for (int16_t i = 1; i <= g.data->NumberInputs(); ++i) {
        // An item is shown by its display name (the name of its output reference).
        const auto source = g.data->InputSources(rt::Variant::fromLong(i));
        auto* item = new QListWidgetItem(source ? source->name() : g.data->InputName(i));
        item->setData(Qt::UserRole, int(i));
        Data_List->addItem(item);
    }
}

int16_t WizExport::resultCode() const
{
    for (size_t i = 0; i < ExportOption.size(); ++i)
        if (ExportOption[i]->isChecked())
            return kResultCodes[i];
    return kResultCodes[0];
}

void WizExport::WizardSmartMove(QWidget*& alignform)
{
    QORTEX1::FormSmartMove(this, -1, alignform, 0, false);
}

std::optional<int16_t> WizExport::WizardStart(rt::Variant&, rt::Variant&, rt::Variant&, rt::Variant&)
{
    if (Graph_Window* g = chart())
        fillDataList(*g);
    return int16_t(kWhatPanel);
}

std::optional<int16_t> WizExport::WizardNextAbort(int16_t& CurrentTopic)
{
    CORV_PROC("WizExport", "WizardNextAbort");
    const int16_t code = resultCode();
    const auto refuse = [](const QString& text) {
        ui::MsgBox(text, ui::vbExclamation | ui::vbOKOnly, kCaption);
        return WizardRules::kTrue;
    };
    switch (CurrentTopic) {
    case kWhatPanel:
        wizardobj->SkipTopic(kDataPanel, isData(code) ? int16_t(0) : WizardRules::kTrue);
        Separator_Frame->setVisible(code != 2);
        Image_Frame->setVisible(code == 2);
        break;
    case kDataPanel:
        if (Data_List->selectedItems().isEmpty())
            return refuse(kNoDataText);
        break;
    case kFormatPanel:
        if (code == 2 && !(Width_Text->text().toDouble() > 0 && Height_Text->text().toDouble() > 0))
            return refuse(kSizeText);
        break;
    case kDestinationPanel:
        if (!Clipboard_Check->isChecked() && FileName_Text->text().trimmed().isEmpty())
            return refuse(kNoFileText);
        break;
    default:
        break;
    }
    return int16_t(0);
}

QString WizExport::pageFileName(const QString& name, int32_t page) const
{
    Graph_Window* g = chart();
    const QString symbol = g ? chartdetail::dataSourceSymbol(g->Files.item(page).get()) : QString();
    const QFileInfo info(name);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
    return stem + QLatin1Char('_') + platform::FileSys::safeName(symbol) +
           (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

void WizExport::WizardFinish(rt::Variant& Result, rt::Variant& result2, rt::Variant& result3, rt::Variant& result4)
{
    CORV_PROC("WizExport", "WizardFinish");
    const int16_t code = resultCode();
    const QString file = Clipboard_Check->isChecked() ? QString() : FileName_Text->text().trimmed();
    int16_t separator = 1;
    for (size_t i = 0; i < Separator_Option.size(); ++i)
        if (Separator_Option[i]->isChecked())
            separator = int16_t(i + 1);
    Result = rt::Variant::fromInteger(code);
    if (code == 2) {
        const bool bitmap = Bitmap_Option->isChecked();
        const double scale = bitmap ? 1 : kHundredthsPerInch;
        auto size = collection();
        size->items.add(rt::Variant::fromLong(int32_t(Width_Text->text().toDouble() * scale + 0.5)));
        size->items.add(rt::Variant::fromLong(int32_t(Height_Text->text().toDouble() * scale + 0.5)));
        result2 = rt::Variant::fromString(file);
        result3 = rt::Variant::fromObject(size);
        result4 = rt::Variant::fromBoolean(bitmap);
        return;
    }
    result4 = rt::Variant::fromInteger(separator);
    if (!isData(code)) {
        result2 = rt::Variant::fromString(file);
        return;
    }
    Graph_Window* g = chart();
    const int32_t pages = g ? g->DataClusters.count() : 0;
    auto names = collection();
    if (!file.isEmpty()) {
        if (code == 6)
            for (int32_t d = 1; d <= pages; ++d)
                names->items.add(rt::Variant::fromString(pageFileName(file, d)));
        else
            names->items.add(rt::Variant::fromString(file));
    }
    auto items = collection();
    for (int row = 0; row < Data_List->count(); ++row) {
        const QListWidgetItem* chosen = Data_List->item(row);
        if (!chosen->isSelected())
            continue;
        const auto input = rt::Variant::fromLong(chosen->data(Qt::UserRole).toInt());
        auto perPage = collection();
        for (int32_t d = 1; d <= pages; ++d) {
            const auto& cluster = g->DataClusters.item(d);
            const auto source = cluster && input.toLong() <= cluster->NumberInputs() ? cluster->InputSources(input)
                                                                                      : nullptr;
            perPage->items.add(source ? rt::Variant::fromObject(source) : rt::Variant::fromObject(nullptr));
        }
        items->items.add(rt::Variant::fromObject(perPage));
    }
    result2 = rt::Variant::fromObject(names);
    result3 = rt::Variant::fromObject(items);
}

} // namespace corv
