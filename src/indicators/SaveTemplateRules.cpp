#include "indicators/SaveTemplateRules.h"

#include "core/err/Guard.h"
#include "core/helpers/Globals.h"
#include "indicators/IndicatorObject.h"
#include "indicators/ParamSpace.h"
#include "indicators/SaveObject.h"
#include "indicators/TemplateCollections.h"
#include "indicators/TemplateFiles.h"
#include "model/ColumnObject.h"
#include "model/OutputObject.h"
#include "model/OutputObjectUtils.h"

#include <QDir>
#include <QFile>

namespace corv::SaveTemplateRules {

namespace {

QString columnNameOf(const rt::Variant& v)
{
    std::shared_ptr<OutputObject> ref = v.objectAs<OutputObject>();
    if (!ref) {
        if (auto list = v.objectAs<CollectionObject>(); list && list->count() > 0)
            ref = list->items.item(1).objectAs<OutputObject>();
    }
    return ref && ref->col ? ref->col->name : QString();
}

// Characters a template name cannot hold: it names a file on every system the templates go to.
bool validFileName(const QString& name)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar c : name)
        if (forbidden.contains(c))
            return false;
    return name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

QString wrapFormula(const QString& text, double width, const std::function<double(const QString&)>& measure)
{
    QString rightindtext = text;
    QString indtext;
    while (measure(rightindtext) > width) {
        const qsizetype blank = rightindtext.indexOf(QLatin1Char(' '));
        QString leftindtext = blank < 0 ? rightindtext : rightindtext.left(blank + 1);
        if (measure(leftindtext) <= width) {
            rightindtext.remove(0, leftindtext.size());
        } else {
            while (leftindtext.size() > 1 && measure(leftindtext) > width)
                leftindtext.chop(1);
            rightindtext.remove(0, leftindtext.size());
            leftindtext += QLatin1Char(' ');
        }
        indtext += leftindtext;
    }
    return indtext + rightindtext;
}

QString defaultName(const QString& wrappedFormula)
{
    QString name = wrappedFormula;
    name.replace(QLatin1Char(':'), QLatin1Char('-'));
    name.replace(QLatin1Char('\\'), QLatin1Char('~'));
    return name;
}

std::vector<CategoryEntry> categoryEntries(bool tradingStrategiesEnabled)
{
    const auto& g = QORTEX1::globals();
    std::vector<CategoryEntry> out;
    for (int32_t k = 1; k <= g.number_categories; ++k) {
        if (size_t(k) >= g.group2_index.size() || size_t(k) >= g.group2_text.size())
            break;
        const int32_t code = g.group2_index[size_t(k)].toLong();
        if (code == 500 || (!tradingStrategiesEnabled && code >= 250 && code <= 280 && code % 10 == 0))
            continue;
        out.push_back({g.group2_text[size_t(k)].toString(), code});
    }
    bool AddCustomFlag = true;
    const auto& records = ObjectModule::templates().SaveObjs;
    for (int32_t k = 1; k <= records.count(); ++k) {
        const QString category = records.item(k)->Category;
        if (std::none_of(out.begin(), out.end(), [&](const CategoryEntry& e) { return e.text == category; })) {
            out.push_back({category, 1000});
            if (category == QLatin1String(kCustomIndicators))
                AddCustomFlag = false;
        }
    }
    if (AddCustomFlag)
        out.push_back({QString::fromLatin1(kCustomIndicators), 1000});
    return out;
}

void setupNewRecord(SaveObject& SObject, const rt::Collection& paramcaption, const rt::Collection& ParamCodes,
                    const rt::Collection& params)
{
    SObject.Setup(int16_t(ParamCodes.count()));
    for (int32_t i = 1; i <= ParamCodes.count(); ++i) {
        const rt::Variant& value = params.item(i);
        const auto code = int16_t(ParamCodes.item(i).toLong());
        const QString caption = paramcaption.item(i).toString();
        if (value.isObject()) {
            SObject.SetParams(int16_t(i), int16_t(i), caption, code, rt::Variant::fromString(columnNameOf(value)), QString());
        } else {
            SObject.SetParams(int16_t(i), int16_t(i), caption, code, value,
                              QORTEX1::ind_get_paramspace(code, value.toSingle()));
        }
    }
}

QString checkSave(const SaveObject& SObject, const QString& name, const QString& category, bool MappingChanged)
{
    if (name.isEmpty())
        return QStringLiteral("You must enter the Name of the indicator to be saved/modified before continuing.");
    if (category.isEmpty())
        return QStringLiteral("You must enter the Category of the indicator to be saved/modified before continuing.");
    const auto& records = ObjectModule::templates().SaveObjs;
    for (int32_t k = 1; k <= records.count(); ++k) {
        if (records.item(k)->name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (SObject.name.isEmpty() || SObject.name.compare(name, Qt::CaseInsensitive) != 0)
            return QStringLiteral("There already exists a custom indicator with the name that you selected.  Please select another name.");
        if (MappingChanged)
            return QStringLiteral(
                "There already exists a custom indicator with the name that you selected.  When changing a template's "
                "mappings or hidden default values you must select a new name to save the template as.  This is "
                "necessary because Corvane Trader needs to know the structure of previously inserted instances of "
                "that indicator.  Please select another name.");
        break;
    }
    QDir().mkpath(QORTEX1::templateFolder());
    bool writable = validFileName(name);
    if (writable) {
        QFile file(QORTEX1::templateFile(name));
        writable = file.open(QIODevice::ReadWrite);
    }
    if (!writable)
        return QStringLiteral("The name you entered (") + name +
               QStringLiteral(") is not a valid name.  Because the name is used to create a custom indicator template "
                              "file, you must only include valid windows file name characters in the name.  Please "
                              "enter another name.\r\rInvalid Characters are \\ / : * ? \" < > |");
    return {};
}

std::shared_ptr<SaveObject> saveTemplate(std::shared_ptr<SaveObject> SObject, const std::shared_ptr<IndicatorObject>& IObject,
                                         const QString& name, const QString& category, bool MappingChanged)
{
    auto& t = ObjectModule::templates();
    int32_t j = 0; // none
    if (!SObject->name.isEmpty() && !MappingChanged) {
        // Modified in place: the held record (which inserted indicators refer to) takes over.
        j = t.SaveObjs.count() + 1;
        for (int32_t k = 1; k <= t.SaveObjs.count(); ++k) {
            if (t.SaveObjs.item(k)->name == SObject->name) {
                j = k;
                break;
            }
        }
        const QString oldName = SObject->name;
        if (auto* held = t.SaveObjs.find(oldName)) {
            (*held)->setPropertyarray(SObject->propertyarray());
            SObject = *held;
            t.SaveObjs.remove(oldName);
        }
        if (t.SaveInds.contains(oldName))
            t.SaveInds.remove(oldName);
        err::tryRun([&] { QFile::remove(QORTEX1::templateFile(oldName)); });
    }
    SObject->name = name;
    SObject->Category = category;
    SObject->BooleanFlag = IObject->BooleanFlag;
    IObject->SetSourceToNothing();
    if (j == 0 || j > t.SaveObjs.count()) {
        t.SaveObjs.add(SObject, name);
        t.SaveInds.add(IObject, name);
    } else {
        t.SaveObjs.add(SObject, name, j);
        t.SaveInds.add(IObject, name, j);
    }
    IObject->SaveObj = t.SaveObjs.item(name);
    IObject->SaveObjFlag = true;
    IObject->SetCustomPtrs3();
    IObject->SaveAsTemplate();
    return SObject;
}

} // namespace corv::SaveTemplateRules
