#include "dialogs/FileDialog.h"

#include "core/err/ProcFrame.h"
#include "core/forms/Titlefrm.h"
#include "core/helpers/DialogPlacement.h"
#include "core/helpers/Progress.h"
#include "core/ui/Connect.h"
#include "core/ui/Cursor.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "dialogs/ChooserRules.h"
#include "dialogs/DialogSupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

namespace corv {

namespace chooser {

void setHelp(int topic)
{
    if (auto host = QORTEX1::dialogPlacementHost())
        host->SetHelp(topic, 0);
}

void setTutor(int topic)
{
    if (auto host = QORTEX1::dialogPlacementHost())
        host->SetTutor(topic, host->mainWindow(), 0, false);
}

bool tutorChecked()
{
    auto host = QORTEX1::dialogPlacementHost();
    return host && host->mainWindow() && host->interactiveTutorChecked();
}

QWidget* mainWindow()
{
    auto host = QORTEX1::dialogPlacementHost();
    return host ? host->mainWindow() : nullptr;
}

} // namespace chooser


FileDialog::FileDialog(QWidget* parent)
    : ui::Guarded<QDialog>(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FileDialog"));
    auto button = [this](const char* name, const char* caption, float left, float top) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(dialogs::twipsRect(left, top, 1332, 372));
        return b;
    };
    Command1 = button("Command1", "&OK", 3480, 240);
    Command2 = button("Command2", "&Cancel", 3480, 720);
    Command3 = button("Command3", "&Help", 3480, 1320);
    Command4 = button("Command4", "&New Folder ...", 3480, 2640);
    Command1->setDefault(true);
    Command1->setAutoDefault(true);
    for (QPushButton* b : {Command2, Command3, Command4})
        b->setAutoDefault(false);

    Label3 = new QLabel(QStringLiteral("Select a category"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(dialogs::boldSansSerif());
    Label3->setGeometry(dialogs::twipsRect(120, 120, 3492, 252));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(dialogs::twipsRect(120, 360, 3012, 585));
    Text1 = new QLineEdit(QStringLiteral("Text1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(dialogs::twipsRect(120, 360, 3075, 285));
    CreateIn_Label = new QLabel(QStringLiteral("Create In:"), this);
    CreateIn_Label->setObjectName(QStringLiteral("CreateIn_Label"));
    CreateIn_Label->setFont(dialogs::boldSansSerif());
    CreateIn_Label->setGeometry(dialogs::twipsRect(120, 840, 1215, 255));
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setGeometry(dialogs::twipsRect(120, 1080, 3135, 1815));

    // Load: every mode shows what it needs.
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, List1, TreeView1, Text1, CreateIn_Label, Command4})
        w->hide();

    ui::connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    ui::connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    ui::connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    ui::connect(List1, &QListWidget::itemDoubleClicked, this, [this] {
        if (!List1->selectedItems().isEmpty())
            Command1_Click();
    });
    // Key preview: the form sees every key before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    setSizeTwips(4965, 3090);
}

float FileDialog::captionButtonTwips() const
{
    int px = style()->pixelMetric(QStyle::PM_TitleBarButtonSize, nullptr, this);
    if (px <= 0)
        px = 18;
    return float(ui::twipsPerPixelY() * px);
}

void FileDialog::setSizeTwips(float width, float height)
{
    setFixedSize(ui::twipsToPixelsX(width), ui::twipsToPixelsY(height));
}

float FileDialog::leftTwips() const
{
    return float(ui::pixelsToTwipsX(x()));
}

void FileDialog::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    const auto tw = [](int px) { return float(ui::pixelsToTwipsX(px)); };
    const auto th = [](int px) { return float(ui::pixelsToTwipsY(px)); };
    const FileDialogRules::Layout l =
        FileDialogRules::layoutFor(tw(width()), th(height()), tw(Command1->width()), tw(Text1->x()),
                                   tw(TreeView1->x()), th(TreeView1->y()), th(Command4->height()),
                                   captionButtonTwips());
    for (QPushButton* b : {Command1, Command2, Command3, Command4})
        b->move(ui::twipsToPixelsX(l.buttonLeft), b->y());
    Text1->resize(ui::twipsToPixelsX(l.text1Width), Text1->height());
    TreeView1->resize(ui::twipsToPixelsX(l.treeWidth), std::max(0, ui::twipsToPixelsY(l.treeHeight)));
    Command4->move(Command4->x(), ui::twipsToPixelsY(l.command4Top));
}

bool FileDialog::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The form's own keys go no further (the bug report key would else reach the form twice).
        const Qt::KeyboardModifiers held = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        bool handled = k->key() == Qt::Key_E && held == (Qt::ControlModifier | Qt::AltModifier);
        err::guard([&] {
            formKeyDown(k->key(), k->modifiers());
            // Esc clicks the New Folder button while it is shown and does nothing otherwise.
            if (k->key() == Qt::Key_Escape) {
                if (Command4->isVisible())
                    Command4->click();
                handled = true;
            }
            handled = handled || k->key() == Qt::Key_F1;
        });
        if (handled)
            return true;
    }
    return ui::Guarded<QDialog>::eventFilter(watched, e);
}

void FileDialog::keyPressEvent(QKeyEvent* e)
{
    formKeyDown(e->key(), e->modifiers());
    if (e->key() == Qt::Key_Escape) {
        if (Command4->isVisible())
            Command4->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void FileDialog::formKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    CORV_PROC("FileDialog", "Form_KeyDown");
    bugReportKey(key, modifiers);
    if (key == Qt::Key_F1)
        chooser::setHelp(helpContext_);
}

void FileDialog::Command1_Click()
{
    okflag = true;
    hide();
    done(QDialog::Accepted);
}

void FileDialog::Command2_Click()
{
    okflag = false;
    hide();
    done(QDialog::Rejected);
}

void FileDialog::Command3_Click()
{
    CORV_PROC("FileDialog", "Command3_Click");
    move(ui::twipsToPixelsX(FileDialogRules::helpButtonLeft(tutorialleft)), y());
    chooser::setHelp(helpContext_);
}

void FileDialog::placeForm(int topic)
{
    FileDialogRules::Geometry mainRect;
    if (QWidget* m = chooser::mainWindow()) {
        const QRect r = m->frameGeometry();
        mainRect = {float(ui::pixelsToTwipsX(r.x())), float(ui::pixelsToTwipsY(r.y())),
                    float(ui::pixelsToTwipsX(r.width())), float(ui::pixelsToTwipsY(r.height()))};
    }
    const FileDialogRules::Placement p = FileDialogRules::placeChooser(
        QORTEX1::currentMonitorLayout().screenWidth(), chooser::tutorChecked(), mainRect,
        float(ui::pixelsToTwipsX(width())), float(ui::pixelsToTwipsY(height())));
    tutorialleft = p.tutorialleft;
    move(ui::twipsToPixelsX(p.left), ui::twipsToPixelsY(p.top));
    if (p.showTutor)
        chooser::setTutor(topic);
}

void FileDialog::showModal()
{
    dialogs::execModal(*this, [this] { Command2_Click(); });
}

QString FileDialog::SelectDirectory(const QString& UserDirections)
{
    CORV_PROC("FileDialog", "SelectDirectory");
    setSizeTwips(7000, 7000);
    helpContext_ = 62;
    placeForm(62);
    ui::setMousePointer(ui::vbDefault);

    // The folder browser: Qt's own dialog, with the caller's directions above the folders.
    QFileDialog browse(this);
    browse.setObjectName(QStringLiteral("BrowseForFolder"));
    browse.setOption(QFileDialog::DontUseNativeDialog);
    browse.setOption(QFileDialog::ShowDirsOnly);
    browse.setFileMode(QFileDialog::Directory);
    browse.setAcceptMode(QFileDialog::AcceptOpen);
    auto* directions = new QLabel(UserDirections, &browse);
    directions->setObjectName(QStringLiteral("lpszTitle"));
    directions->setWordWrap(true);
    if (auto* grid = qobject_cast<QGridLayout*>(browse.layout()))
        grid->addWidget(directions, grid->rowCount(), 0, 1, grid->columnCount());
    const bool chosen = dialogs::execModal(browse, [&browse] { browse.reject(); }) == QDialog::Accepted && !browse.selectedFiles().isEmpty();
    ui::setMousePointer(ui::vbHourglass);
    return chosen ? FileDialogRules::chosenFolder(browse.selectedFiles().constFirst()) : QString();
}

int16_t FileDialog::GetCategory(int16_t current_category)
{
    CORV_PROC("FileDialog", "GetCategory");
    setWindowTitle(QStringLiteral("Change Category"));
    setSizeTwips(5136, 3264);
    Label3->show();
    List1->show();
    QListWidgetItem* current = nullptr;
    for (const FileDialogRules::CategoryEntry& e : FileDialogRules::categoryEntries()) {
        auto* item = new QListWidgetItem(e.text, List1);
        item->setData(Qt::UserRole, int(e.code));
        if (e.code == current_category)
            current = item;
    }
    if (current) {
        List1->setCurrentItem(current);
        List1->scrollToItem(current, QAbstractItemView::PositionAtTop);
    } else {
        List1->scrollToTop();
    }
    helpContext_ = 35;
    placeForm(35);
    List1->resize(List1->width(), std::max(0, ui::twipsToPixelsY(FileDialogRules::heightToBottom(
                                                  float(ui::pixelsToTwipsY(height())),
                                                  float(ui::pixelsToTwipsY(List1->y())), captionButtonTwips()))));
    ui::setMousePointer(ui::vbDefault);
    showModal();
    ui::setMousePointer(ui::vbHourglass);
    int16_t result = -2;
    if (okflag) {
        const QList<QListWidgetItem*> sel = List1->selectedItems();
        // OK without a selected entry answers -2, which callers take as no choice.
        if (!sel.isEmpty())
            result = int16_t(sel.constFirst()->data(Qt::UserRole).toInt());
    }
    QORTEX1::DoEventsLog(QStringLiteral("getcategory"));
    return result;
}

} // namespace corv
