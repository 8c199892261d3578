// The template save mode of the chooser form.

#include "core/err/ProcFrame.h"
#include "core/ui/Connect.h"
#include "core/ui/Cursor.h"
#include "core/ui/MessageBox.h"
#include "dialogs/ChooserRules.h"
#include "dialogs/FileDialog.h"
#include "dialogs/RenameForm.h"
#include "dialogs/TemplateTree.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace corv {

bool FileDialog::zzz_InvalidFileName_Check(const QString& FileName, const QString& createdname)
{
    CORV_PROC("FileDialog", "zzz_InvalidFileName_Check");
    if (!FileDialogRules::hasInvalidFileNameChar(FileName))
        return false;
    ui::MsgBox(FileDialogRules::invalidFileNameMessage(FileName, createdname), ui::vbOKOnly,
               QStringLiteral("File Dialog"));
    return true;
}

QString FileDialog::relativePath(const QTreeWidgetItem* node) const
{
    QStringList parts;
    for (const QTreeWidgetItem* n = node; n && n->parent(); n = n->parent())
        parts.prepend(n->text(0));
    return parts.join(QLatin1Char('/'));
}

void FileDialog::TreeView1_Click()
{
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        Qortex2::setNodePicture(*it, 1);
    if (QTreeWidgetItem* sel = TreeView1->currentItem())
        Qortex2::setNodePicture(sel, 2);
}

void FileDialog::Command4_Click()
{
    CORV_PROC("FileDialog", "Command4_Click");
    QString name;
    do {
        name = InputBox(QStringLiteral("Enter a the name for the new folder:"), QStringLiteral("New Folder"),
                        QStringLiteral("New Folder"), 92, false);
        if (name.isEmpty())
            return;
    } while (zzz_InvalidFileName_Check(name, QStringLiteral("template file folder")));
    QTreeWidgetItem* sel = TreeView1->currentItem();
    const QString rel = relativePath(sel);
    const QString tag = TreeView1->property("Tag").toString();
    newfolders << (rel.isEmpty() ? tag + QLatin1Char('/') + name : tag + QLatin1Char('/') + rel + QLatin1Char('/') + name);
    QTreeWidgetItem* node = Qortex2::addNode(TreeView1, Qortex2::nodeKey(sel),
                                             QStringLiteral("Key") + QString::number(Qortex2::nodeCount(TreeView1)),
                                             name, 1);
    TreeView1->setCurrentItem(node);
    TreeView1_Click();
}

QString FileDialog::SaveTemplate(const QString& FileName, const QString& pathname, const QString& extension,
                                 const QString& captn, int32_t helpcontextid)
{
    CORV_PROC("FileDialog", "SaveTemplate");
    setWindowTitle(captn);
    setSizeTwips(5800, 4000);
    Label3->setText(QStringLiteral("Name:"));
    Text1->setText(FileName);
    Text1->selectAll();
    Qortex2::TemplateTreeViewFill(TreeView1, pathname, QStringLiteral("*"), QStringLiteral("Templates"), QString(),
                                  true, true, QString(), 1, true);
    if (TreeView1->topLevelItemCount() > 0)
        TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
    TreeView1->setProperty("Tag", pathname);
    newfolders.clear();
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, TreeView1, CreateIn_Label, Text1, Command4})
        w->show();
    ui::connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    ui::connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { TreeView1_Click(); });
    placeForm(helpcontextid);
    Text1->setFocus();

    QString result;
    for (;;) {
        ui::setMousePointer(ui::vbDefault);
        okflag = false;
        showModal();
        ui::setMousePointer(ui::vbHourglass);
        if (!okflag)
            return {};
        if (zzz_InvalidFileName_Check(Text1->text(), QStringLiteral("template file")))
            continue;
        result = FileDialogRules::templatePath(pathname, relativePath(TreeView1->currentItem()), Text1->text(),
                                               extension);
        if (QFileInfo::exists(result)
            && ui::MsgBox(FileDialogRules::templateOverwriteQuestion(result), ui::vbYesNo, QString()) != ui::vbYes)
            continue;
        break;
    }
    for (const QString& folder : std::as_const(newfolders))
        if (!QDir().mkdir(folder))
            ui::MsgBox(QStringLiteral("Error encountered creating the folder ") + folder, ui::vbOKOnly, QString());
    return result;
}

} // namespace corv
