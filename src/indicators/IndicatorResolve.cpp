// Settling a custom indicator of a chart being opened against the registered templates: bound to
// the template of its name when that one is the same, else to any template that is the same, else
// its template is added as a new one (under a new name when the registered one of its name
// differs) and reported.
#include "indicators/IndicatorObject.h"

#include "core/err/Error.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/rt/VArray.h"
#include "core/ui/InputBox.h"
#include "core/ui/MessageBox.h"
#include "indicators/CustomIndicatorRestore.h"
#include "indicators/PropIndex.h"
#include "indicators/SaveObject.h"
#include "indicators/TemplateCollections.h"
#include "model/NameScrambler.h"
#include "model/NodeDuplication.h"
#include "model/ObjectModule.h"

namespace corv {

namespace {

const QString kCr = QStringLiteral("\r");

// A template name becomes a file name in the template folder: it must be one.
bool plainFileName(const QString& name)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    if (name.isEmpty())
        return false;
    for (QChar c : name)
        if (forbidden.contains(c))
            return false;
    return true;
}

// The element holding field n of a stored indicator or template-record array.
const rt::Variant& storedField(const rt::VArray& a, int16_t key, int16_t n)
{
    if (a.ubound() > INT16_MAX)
        err::raise(6);
    return a.item(QORTEX1::PropIndex(float(a.get(3).toDouble()), key, int16_t(a.ubound()), n));
}

int16_t storedKey(const rt::VArray& a) { return a.get(3).toDouble() >= 2 ? a.get(4).toInteger() : int16_t(-1); }

QString renameLabel(const QString& oldname)
{
    return QStringLiteral("The custom indicator ") + oldname +
           QStringLiteral(" that you are trying to use differs from the custom indicator of the same name that is saved "
                          "on disk.  Corvane Trader can not use the one on the disk, therefore we need a new name to save "
                          "the indicator you are trying to use.") +
           kCr + kCr + QStringLiteral("Note: To use the custom indicator ") + oldname +
           QStringLiteral(" that Corvane Trader has found on disk, you will need to reinsert it.") + kCr + kCr +
           QStringLiteral("Please enter the new name to save the indicator you are trying to use:");
}

// Asks until a plain file name that no registered template carries is typed.
QString askNewName(const QString& oldname)
{
    const auto& t = ObjectModule::templates();
    QString NewName;
    while (NewName.isEmpty()) {
        NewName = ui::InputBox(renameLabel(oldname), QStringLiteral("Rename Custom Indicator"), QString(), 0, true);
        QORTEX1::DoEventsLog(QStringLiteral("ResolveRestoration"));
        if (NewName.isEmpty())
            continue;
        for (int32_t i = 1; i <= t.SaveInds.count(); ++i) {
            const auto& P = t.SaveInds.item(i);
            if (P && P->SaveObj && P->SaveObj->name == NewName) {
                NewName.clear();
                ui::MsgBox(QStringLiteral("The new indicator name that you selected is already being used.  Please select "
                                          "another name."),
                           ui::vbOKOnly, QStringLiteral("Corvane Trader"));
                break;
            }
        }
        if (!plainFileName(NewName))
            NewName.clear();
    }
    return NewName;
}

// The category of a new template, added at the top of the category table when it is not there.
void addCategory(const QString& category)
{
    const auto& g = QORTEX1::globals();
    for (int16_t i = 1; i <= g.number_categories && size_t(i) < g.group2_text.size(); ++i)
        if (g.group2_text[size_t(i)].toString() == category)
            return;
    QORTEX1::addCategoriesAtTop({category});
}

} // namespace

QString IndicatorObject::ResolveRestoration(const rt::Variant& a, bool TryToRestoreFromChart)
{
    CORV_PROC("IndicatorObject", "ResolveRestoration");
    auto& t = ObjectModule::templates();
    const auto self = shared_from_this();
    QString result;

    // 1. A copy of the indicator tree, and the template record the saved form carries.
    std::shared_ptr<IndicatorObject> IObject;
    rt::Variant T;
    int16_t RndNum2 = -1;
    err::ignoreErrors([&] { IObject = std::dynamic_pointer_cast<IndicatorObject>(ObjectModule::GetFullIndicatorCopy(self, false)); },
                      [&] { T = storedField(a.array(), storedKey(a.array()), 22); },
                      [&] { RndNum2 = storedKey(T.array()); });
    const auto makeRecord = [&] { return takeRecordFrom(T); };
    const auto unbind = [&] {
        SaveObj = nullptr;
        SaveObjFlag = false;
    };

    // 2. From the chart: a template that holds another custom indicator cannot be restored.
    if (TryToRestoreFromChart) {
        makeRecord();
        if (!IObject)
            err::raise(91, QStringLiteral("The indicator %1 could not be copied").arg(name));
        if (!IObject->SetCustomSourceToNothing()) {
            Unusable = true;
            return QStringLiteral("\tUnable to restore - '") + SaveObj->name + QStringLiteral("'") + kCr;
        }
        unbind();
    }

    // 3. The carried template's name.
    const QString PossibleSaveObjName = QORTEX1::DeCrypto(storedField(T.array(), RndNum2, 5), RndNum2);

    // 4 and 5. The registered template of that name, when it is the same.
    bool Rename = false;
    QString oldname;
    err::ignoreErrors([&] {
        const auto* record = t.SaveObjs.find(PossibleSaveObjName);
        const auto* prototype = t.SaveInds.find(PossibleSaveObjName);
        if (!record || !*record || (*record)->name.isEmpty() || !prototype || !*prototype || (*prototype)->name.isEmpty()) {
            unbind();
            return;
        }
        const auto carried = makeRecord();
        bool same = false;
        err::ignoreErrors([&] {
            const bool indicators = ObjectModule::MatchIndicators(IObject, *prototype);
            const bool records = ObjectModule::MatchSaveObjects(*carried, **record);
            same = indicators && records;
        });
        if (same) {
            SaveObj = *record;
        } else {
            oldname = SaveObj->name;
            unbind();
            Rename = true;
        }
    });

    // 6. Any registered template that is the same.
    err::ignoreErrors([&] {
        if (SaveObj && !SaveObj->name.isEmpty())
            return;
        const auto carried = makeRecord();
        for (int32_t i = 1; i <= t.SaveInds.count(); ++i) {
            bool same = false;
            err::ignoreErrors([&] {
                const auto& P = t.SaveInds.item(i);
                const auto* record = P && P->SaveObj ? t.SaveObjs.find(P->SaveObj->name) : nullptr;
                same = record && *record && ObjectModule::MatchIndicators(IObject, P) &&
                       ObjectModule::MatchSaveObjects(*carried, **record);
            });
            if (same) {
                SaveObj = t.SaveObjs.item(i);
                SaveObjFlag = true;
                ObjectModule::globals().NeedToRefreshGraph = true;
                QORTEX1::globals().GlobalIndicatorRestoredFlag = true;
                return;
            }
        }
        unbind();
    });

    // 7. Bound.
    if (SaveObj && !SaveObj->name.isEmpty())
        return {};

    // 8. A new template: its name.
    QString NewName;
    if (!plainFileName(PossibleSaveObjName)) {
        oldname = PossibleSaveObjName;
        Rename = true;
    }
    if (Rename)
        NewName = askNewName(oldname);

    // 9. A new template: registered, written and reported.
    std::shared_ptr<SaveObject> record;
    err::ignoreErrors([&] {
        record = makeRecord();
        if (Rename)
            record->name = NewName;
    },
                      [&] {
                          IObject->SaveObj = record;
                          IObject->SaveObjFlag = true;
                      },
                      [&] {
                          if (!t.SaveObjs.contains(record->name))
                              t.SaveObjs.add(record, record->name);
                          if (!t.SaveInds.contains(record->name))
                              t.SaveInds.add(IObject, record->name);
                      });
    if (!record)
        return result;
    if (TryToRestoreFromChart) {
        const auto& notSave = QORTEX1::globals().GlobalNotSave;
        const rt::Variant* listed = notSave ? notSave->find(record->name) : nullptr;
        if (listed && !listed->toString().isEmpty()) {
            if (t.SaveInds.contains(record->name))
                t.SaveInds.remove(record->name);
            if (t.SaveObjs.contains(record->name))
                t.SaveObjs.remove(record->name);
        } else {
            IObject->SaveAsTemplate();
            result = QStringLiteral("\t") + record->name + QStringLiteral(" - ") + record->Category + kCr;
        }
        addCategory(record->Category);
    } else {
        err::ignoreErrors([&] {
            auto& g = QORTEX1::globals();
            if (!g.GlobalSaveInd)
                g.GlobalSaveInd = std::make_shared<rt::Collection>();
            g.GlobalSaveInd->add(rt::Variant::fromObject(self));
        },
                          [&] { result = QStringLiteral("\t") + record->name + QStringLiteral(" - ") + record->Category + kCr; },
                          [&] { addCategory(record->Category); });
    }
    return result;
}

} // namespace corv
