#include "indicators/CustomIndicatorRestore.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/platform/Folders.h"
#include "core/rt/BinaryIO.h"
#include "core/startup/StartupState.h"
#include "core/startup/StartupSteps.h"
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

// The main window's status caption, when there is one.
void statusCaption(const QString& text)
{
    if (const auto steps = AppContext::current().service<startup::StartupSteps>())
        text.isEmpty() ? steps->hideStatusCaption() : steps->showStatusCaption(text);
}

// A question of the start-up restore: the splash window makes way for it first.
int ask(const QString& prompt, int buttons, const QString& boxTitle)
{
    if (const auto steps = AppContext::current().service<startup::StartupSteps>(); steps && steps->splashVisible())
        steps->hideSplash();
    return ui::MsgBox(prompt, buttons, boxTitle);
}
QString unableFolder() { return templateFolder() + QStringLiteral("/Unable to restore"); }

void reportFailure(const QString& TemplateName)
{
    ask(QStringLiteral("An error has occured while loading ") + TemplateName +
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
        ask(QStringLiteral("The file ") + platform::Folders::AppPath() + QStringLiteral("\\Template\\Unable to restore\\") + T +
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
    statusCaption(QStringLiteral("Loading Custom Indicator ") + TemplateName);
    record->setPropertyarray(templateRecordForm(a));
    // A refused record (its message shown) names no template.
    if (ObjectModule::globals().MakeFile_Abort_Flag || record->name.isEmpty())
        err::raise(5, QStringLiteral("The template record of %1 was refused").arg(TemplateName));
    if (!knownCategory(record->Category, run.NewCategories))
        run.NewCategories << record->Category;
    auto& t = ObjectModule::templates();
    if (!t.SaveObjs.contains(record->name)) {
        t.SaveObjs.add(record, record->name);
        run.Restore.push_back({stored, record});
    } else {
        const int answer = ask(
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

// Takes a queued record out of the registered ones.
void removeRecord(const std::shared_ptr<SaveObject>& record)
{
    auto& records = ObjectModule::templates().SaveObjs;
    for (int32_t k = records.count(); k >= 1; --k)
        if (records.item(k) == record)
            records.remove(k);
}

// Restores one queued array into a new node as a template's custom indicator.
std::shared_ptr<IndicatorObject> restoreNode(const rt::Variant& array)
{
    auto& g = globals();
    auto node = std::make_shared<IndicatorObject>();
    g.GlobalCantRestore = false;
    g.GlobalIndicatorRestoreLevel = 1;
    g.GlobalSaveIndFlag = true;
    struct FlagOff {
        ~FlagOff() { globals().GlobalSaveIndFlag = false; }
    } off;
    node->setPropertyarray(array);
    if (ObjectModule::globals().MakeFile_Abort_Flag)
        err::raise(5, QStringLiteral("The custom indicator's saved form was refused"));
    return node;
}

// One attempt at the head of the queue; false when it waits for a nested template.
bool restoreHead(RestoreRun& run)
{
    auto& t = ObjectModule::templates();
    Queued& head = run.Restore.front();
    if (!head.record)
        return true;
    statusCaption(QStringLiteral("Restoring Custom Indicator ") + head.record->name);
    const auto node = restoreNode(head.array);
    if (globals().GlobalCantRestore) {
        // Its nested template comes later: try again in the next round, record and array last.
        run.Restore.push_back(head);
        removeRecord(head.record);
        t.SaveObjs.add(head.record, head.record->name);
        return false;
    }
    const auto& addOn = addOnTemplateSettings();
    for (const QString& library : addOn.GlobalAddOnLibraryNames)
        if (!library.isEmpty() && node->DLLFileName.contains(library, Qt::CaseInsensitive))
            node->SaveObj->Password = addOn.GlobalAddOnTemplatePassword;
    if (node->SetSourceToNothing())
        node->SaveAsTemplate();
    t.SaveInds.add(node, head.record->name);
    return true;
}

// A whole round restored nothing: every template left waits for one that is missing.
void refuseWaiting(RestoreRun& run)
{
    auto& g = globals();
    while (!run.Restore.empty()) {
        const Queued head = run.Restore.front();
        run.Restore.pop_front();
        if (!head.record)
            continue;
        const QString A = head.record->name;
        try {
            ObjectModule::UnArchivingPass pass;
            restoreNode(head.array);
            g.GlobalIndicatorRestoreMsgTxt1 = A;
            const QString B = g.GlobalIndicatorRestoreMsgTxt2;
            const int answer = ask(
                A + QStringLiteral(" can not be restored because ") + B + QStringLiteral(" could not be restored.  If you replace ") +
                    B + QStringLiteral(" in the Template directory, then ") + A + QStringLiteral(" may be restorable.") + kCr + kCr +
                    QStringLiteral("Alternatively, if you are unable to replace ") + B +
                    QStringLiteral(", then you will want to remove ") + A +
                    QStringLiteral(" from your template directory in order to stop receiving this message.") + kCr + kCr +
                    QStringLiteral("Would you like ") + title() + QStringLiteral(" to move ") + A +
                    QStringLiteral(" to a temporary directory?"),
                ui::vbYesNo, title());
            if (answer == ui::vbYes)
                moveToUnable(A);
        } catch (const err::RuntimeError&) {
            ObjectModule::globals().MakeFile_Abort_Flag = false;
            reportFailure(A);
        }
        removeRecord(head.record);
    }
}

// Restores the queue in rounds: a template that holds a custom indicator whose template comes
// later in the queue waits for the next round.
void restoreInRounds(RestoreRun& run)
{
    auto& g = globals();
    size_t RestoreCount = run.Restore.size();
    size_t RestoreCurrentCount = 0;
    size_t NonRestoreCount = 0;
    while (!run.Restore.empty()) {
        DoEventsLog(QStringLiteral("LoadCustomIndicators"));
        ++RestoreCurrentCount;
        const std::shared_ptr<SaveObject> record = run.Restore.front().record;
        try {
            ObjectModule::UnArchivingPass pass;
            if (!restoreHead(run))
                ++NonRestoreCount;
        } catch (const err::RuntimeError&) {
            g.GlobalSaveIndFlag = false;
            ObjectModule::globals().MakeFile_Abort_Flag = false;
            removeRecord(record);
            reportFailure(record ? record->name : QString());
        }
        run.Restore.pop_front();
        if (NonRestoreCount == RestoreCount && NonRestoreCount > 0)
            refuseWaiting(run);
        if (RestoreCurrentCount == RestoreCount) {
            RestoreCount = run.Restore.size();
            RestoreCurrentCount = 0;
            NonRestoreCount = 0;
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

} // namespace

void addCategoriesAtTop(const QStringList& NewCategories)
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
    addCategoriesAtTop(run.NewCategories);
}

void ResolveCustomIndicators(bool TryToRestoreFromChart)
{
    CORV_PROC("QORTEX1", "ResolveCustomIndicators");
    const int16_t oldpointer = HourGlassBegin();
    statusCaption(QStringLiteral("Resolving Custom Indicators ..."));
    QString MsgText;
    auto& t = ObjectModule::templates();
    auto& g = globals();
    if (TryToRestoreFromChart) {
        while (t.AddCopyToSaveInds.count() > 0) {
            const auto node = t.AddCopyToSaveInds.item(1);
            const rt::Variant array = t.AddCopyToSaveIndsArray.count() > 0 ? t.AddCopyToSaveIndsArray.item(1) : rt::Variant();
            MsgText += node->ResolveRestoration(array, true);
            t.AddCopyToSaveInds.remove(1);
            if (t.AddCopyToSaveIndsArray.count() > 0)
                t.AddCopyToSaveIndsArray.remove(1);
        }
    } else if (g.GlobalSaveInd) {
        // The nodes that the calls append stay for the chart and are not walked.
        for (int32_t n = g.GlobalSaveInd->count(); n > 0; --n) {
            const rt::Variant array = g.GlobalSaveInd->item(1);
            std::shared_ptr<Node> node = std::make_shared<IndicatorObject>();
            g.GlobalCantRestore = false;
            g.GlobalIndicatorRestoreLevel = 1;
            ObjectModule::SetFullPropertyArray(node, array, false, false);
            MsgText += std::static_pointer_cast<IndicatorObject>(node)->ResolveRestoration(array, false);
            g.GlobalSaveInd->remove(1);
        }
    }
    if (MsgText.contains(QStringLiteral("Unable to restore")))
        MsgText += kCr + kCr +
                   QStringLiteral("Note: Corvane Trader was unable to restore some indicators.  If you attempt to modify any "
                                  "indicator, prediction, or trading strategy that contains these indicators an error will "
                                  "occur.");
    if (!MsgText.isEmpty())
        ui::MsgBox(QStringLiteral("Corvane Trader has automatically restored the following indicators in the corresponding "
                                  "categories:") +
                       kCr + kCr + MsgText,
                   ui::vbOKOnly, QStringLiteral("Corvane Trader"));
    statusCaption(QString());
    HourGlassEnd(oldpointer);
    g.GlobalCantRestore = false;
}

} // namespace corv::QORTEX1
