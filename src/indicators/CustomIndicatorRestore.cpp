#include "indicators/CustomIndicatorRestore.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/platform/Folders.h"
#include "core/rt/BinaryIO.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "indicators/IndicatorObject.h"
#include "indicators/SaveObject.h"
#include "indicators/TemplateCollections.h"
#include "indicators/TemplateFiles.h"
#include "model/ObjectModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <deque>

namespace corv::QORTEX1 {

namespace {

// A template file larger than this is refused before it is read.
constexpr qint64 kMaxTemplateBytes = 64 * 1024 * 1024;
const QString kCr = QStringLiteral("\r");

struct Queued {
    rt::Variant array;
    std::shared_ptr<SaveObject> record;
};

struct RestoreRun {
    std::deque<Queued> Restore;
    QStringList NewCategories;
    QStringList MoveToUnableToRestore;
};

QString title() { return startupGlobals().MSGBOXTITLE; }
QString unableFolder() { return templateFolder() + QStringLiteral("/Unable to restore"); }

void reportFailure(const QString& TemplateName)
{
    ui::MsgBox(QStringLiteral("An error has occured while loading ") + TemplateName +
                   QStringLiteral(".  To eliminate this message in the future you will need to move the ") + TemplateName +
                   QStringLiteral(".tpl file (located in your <Corvane Trader>\\Template directory) to a temporary "
                                  "directory.  Please send a description of the indicator (how you created it), and the ") +
                   TemplateName + QStringLiteral(".tpl file (from your Template directory) to Tolvane Systems Group, Inc."),
               ui::vbOKOnly, QStringLiteral("Loading Custom Indicator Error"));
}

rt::Variant readTemplateFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        err::raise(53, QStringLiteral("The template file %1 cannot be read").arg(path));
    if (f.size() > kMaxTemplateBytes)
        err::raise(7, QStringLiteral("The template file %1 is too large").arg(path));
    const QByteArray bytes = f.readAll();
    rt::BinaryReader r(bytes);
    return r.readVariant();
}

bool knownCategory(const QString& category, const QStringList& NewCategories)
{
    const auto& g = globals();
    for (size_t k = 1; k < g.group2_text.size(); ++k)
        if (g.group2_text[k].toString() == category)
            return true;
    return NewCategories.contains(category);
}

// Moves T.tpl into the sub-folder, renaming an older T.tpl there to the first free T.tpN.
void moveToUnable(const QString& T)
{
    QDir().mkpath(unableFolder());
    const QString target = unableFolder() + QLatin1Char('/') + T + QStringLiteral(".tpl");
    if (QFile::exists(target)) {
        ui::MsgBox(QStringLiteral("The file ") + platform::Folders::AppPath() + QStringLiteral("\\Template\\Unable to restore\\") + T +
                       QStringLiteral(".tpl already exists.  ") + title() + QStringLiteral(" will rename it appropriatly."),
                   ui::vbOKOnly, title());
        int x = 1;
        while (QFile::exists(unableFolder() + QLatin1Char('/') + T + QStringLiteral(".tp") + QString::number(x)))
            ++x;
        if (!QFile::rename(target, unableFolder() + QLatin1Char('/') + T + QStringLiteral(".tp") + QString::number(x)))
            err::raise(75, QStringLiteral("%1 cannot be renamed").arg(target));
    }
    if (!QFile::rename(templateFile(T), target))
        err::raise(75, QStringLiteral("%1 cannot be moved").arg(templateFile(T)));
}

// Step 1 for one file.
void readOne(RestoreRun& run, const QString& fileName)
{
    const QString TemplateName = fileName.left(fileName.lastIndexOf(QLatin1Char('.')));
    ObjectModule::UnArchivingPass pass;
    auto record = std::make_shared<SaveObject>();
    const rt::Variant stored = readTemplateFile(templateFolder() + QLatin1Char('/') + fileName);
    const rt::VArray& a = templateArray(stored);
    if (a.item(2).toDouble() != double(ObjType::kIndicator)) {
        // Not an indicator: nothing to restore from it.
        return;
    }
    record->setPropertyarray(templateRecordForm(a));
    if (ObjectModule::globals().MakeFile_Abort_Flag)
        err::raise(5, QStringLiteral("The template record of %1 was refused").arg(TemplateName));
    if (!knownCategory(record->Category, run.NewCategories))
        run.NewCategories << record->Category;
    auto& t = ObjectModule::templates();
    if (!t.SaveObjs.contains(record->name)) {
        t.SaveObjs.add(record, record->name);
        run.Restore.push_back({stored, record});
    } else {
        const int answer = ui::MsgBox(
            QStringLiteral("The custom indicator ") + record->name +
                QStringLiteral(" has already been loaded (due to a TPL file that has been loaded prior to this one).  To "
                               "eliminate this message in the future you will need to move the ") +
                TemplateName + QStringLiteral(".tpl file (located in your <Corvane Trader>\\Template directory) to a temporary directory.") +
                kCr + kCr + QStringLiteral("Would you like ") + title() + QStringLiteral(" to move ") + TemplateName +
                QStringLiteral(".tpl to a temporary directory?"),
            ui::vbYesNo, title());
        if (answer == ui::vbYes)
            run.MoveToUnableToRestore << TemplateName;
    }
    if (record->NeedsResaving) {
        // The file of the older format stays as <record name>.v30.
        const QString v30 = templateFolder() + QLatin1Char('/') + record->name + QStringLiteral(".v30");
        QFile::remove(v30);
        if (!QFile::rename(templateFolder() + QLatin1Char('/') + fileName, v30))
            err::raise(75, QStringLiteral("%1 cannot be renamed").arg(fileName));
    }
}

void walkTemplateFolder(RestoreRun& run)
{
    const QStringList files = QDir(templateFolder()).entryList({QStringLiteral("*.tpl")}, QDir::Files, QDir::Name);
    for (const QString& fileName : files) {
        const QString TemplateName = fileName.left(fileName.lastIndexOf(QLatin1Char('.')));
        try {
            readOne(run, fileName);
        } catch (const err::RuntimeError&) {
            // A damaged template is reported and left out; the others load.
            ObjectModule::globals().MakeFile_Abort_Flag = false;
            reportFailure(TemplateName);
        }
    }
}

void moveDuplicates(RestoreRun& run)
{
    while (!run.MoveToUnableToRestore.isEmpty()) {
        const QString T = run.MoveToUnableToRestore.takeFirst();
        try {
            moveToUnable(T);
        } catch (const err::RuntimeError&) {
            reportFailure(T);
        }
    }
}

void restoreInRounds(RestoreRun& run)
{
    auto& t = ObjectModule::templates();
    auto& g = globals();
    while (!run.Restore.empty()) {
        DoEventsLog(QStringLiteral("LoadCustomIndicators"));
        Queued head = std::move(run.Restore.front());
        run.Restore.pop_front();
        try {
            ObjectModule::UnArchivingPass pass;
            auto node = std::make_shared<IndicatorObject>();
            g.GlobalCantRestore = false;
            g.GlobalIndicatorRestoreLevel = 1;
            g.GlobalSaveIndFlag = true;
            node->restoreTemplateForm(head.array, head.record);
            g.GlobalSaveIndFlag = false;
            const auto& addOn = addOnTemplateSettings();
            for (const QString& library : addOn.GlobalAddOnLibraryNames)
                if (!library.isEmpty() && node->DLLFileName.contains(library, Qt::CaseInsensitive))
                    node->SaveObj->Password = addOn.GlobalAddOnTemplatePassword;
            if (node->SetSourceToNothing())
                node->SaveAsTemplate();
            t.SaveInds.add(node, head.record->name);
        } catch (const err::RuntimeError&) {
            g.GlobalSaveIndFlag = false;
            if (t.SaveObjs.contains(head.record->name))
                t.SaveObjs.remove(head.record->name);
            reportFailure(head.record->name);
        }
    }
}

void resaveOlderFormats()
{
    auto& t = ObjectModule::templates();
    for (int32_t k = 1; k <= t.SaveInds.count(); ++k) {
        const auto& node = t.SaveInds.item(k);
        if (node->SaveObj && node->SaveObj->NeedsResaving) {
            node->SetCustomPtrs3();
            node->SaveAsTemplate();
        }
    }
}

void removeOption(int32_t position)
{
    auto& q = Qortex2::globals();
    for (auto* c : {&q.IndDefaultOptionValues, &q.IndDefaultOptionNames, &q.IndOptionVersion, &q.IndOptionCategory,
                    &q.IndOptionNames, &q.IndResetOptionValues})
        if (*c && position <= (*c)->count())
            (*c)->remove(position);
}

void insertOption(int32_t position, const QString& name)
{
    auto& q = Qortex2::globals();
    const int32_t group = q.IndOptionCategoryNames ? q.IndOptionCategoryNames->count() : 0;
    const std::pair<std::shared_ptr<rt::Collection>*, rt::Variant> items[] = {
        {&q.IndDefaultOptionValues, rt::Variant::fromBoolean(true)}, {&q.IndDefaultOptionNames, rt::Variant::fromString(name)},
        {&q.IndOptionVersion, rt::Variant::fromInteger(0)},          {&q.IndOptionCategory, rt::Variant::fromLong(group)},
        {&q.IndOptionNames, rt::Variant::fromString(name)},          {&q.IndResetOptionValues, rt::Variant::fromBoolean(true)}};
    for (const auto& [c, v] : items) {
        if (!*c)
            *c = std::make_shared<rt::Collection>();
        if (position <= (*c)->count())
            (*c)->add(v, QString(), position);
        else
            (*c)->add(v);
    }
}

void dropUnusedCategories()
{
    auto& g = globals();
    auto& t = ObjectModule::templates();
    for (int32_t i = g.number_categories; i >= 1; --i) {
        if (size_t(i) >= g.group2_index.size() || g.group2_index[size_t(i)].toLong() < 1000)
            continue;
        const QString name = g.group2_text[size_t(i)].toString();
        bool used = false;
        for (int32_t k = 1; k <= t.SaveInds.count() && !used; ++k)
            used = t.SaveInds.item(k)->SaveObj && t.SaveInds.item(k)->SaveObj->Category == name;
        if (used)
            continue;
        for (auto* column : {&g.group2_index, &g.group2_text, &g.group2_visible, &g.group2_default_order, &g.group2_default_visible})
            if (size_t(i) < column->size())
                column->erase(column->begin() + i);
        --g.number_categories;
        removeOption(i + 3);
    }
}

void addNewCategories(const QStringList& NewCategories)
{
    auto& g = globals();
    const auto n = int32_t(NewCategories.size());
    auto columns = {&g.group2_index, &g.group2_text, &g.group2_visible, &g.group2_default_order, &g.group2_default_visible};
    for (auto* column : columns)
        column->resize(size_t(g.number_categories) + 1);
    g.MaxIndIndex = 1000;
    for (int32_t i = g.number_categories; i >= 1; --i)
        g.MaxIndIndex = std::max(g.MaxIndIndex, g.group2_index[size_t(i)].toLong());
    for (int32_t i = 1; i <= n; ++i) {
        ++g.MaxIndIndex;
        const QString& name = NewCategories[i - 1];
        const auto at = g.group2_index.begin() + i;
        g.group2_index.insert(at, rt::Variant::fromLong(g.MaxIndIndex));
        g.group2_text.insert(g.group2_text.begin() + i, rt::Variant::fromString(name));
        g.group2_visible.insert(g.group2_visible.begin() + i, rt::Variant::fromBoolean(true));
        g.group2_default_order.insert(g.group2_default_order.begin() + i, rt::Variant::fromInteger(-1));
        g.group2_default_visible.insert(g.group2_default_visible.begin() + i, rt::Variant::fromBoolean(true));
        insertOption(i + 3, name);
    }
    g.number_categories = int16_t(g.number_categories + n);
}

} // namespace

void restoreCustomIndicators()
{
    CORV_PROC("QORTEX1", "Load_Custom_Indicators");
    RestoreRun run;
    walkTemplateFolder(run);
    moveDuplicates(run);
    restoreInRounds(run);
    resaveOlderFormats();
    globals().GlobalCantRestore = false;
    dropUnusedCategories();
    addNewCategories(run.NewCategories);
}

} // namespace corv::QORTEX1
