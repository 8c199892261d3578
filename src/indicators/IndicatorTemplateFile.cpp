#include "indicators/IndicatorObject.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/platform/Folders.h"
#include "core/rt/BinaryIO.h"
#include "core/rt/VArray.h"
#include "indicators/PropIndex.h"
#include "indicators/SaveObject.h"
#include "indicators/TemplateFiles.h"
#include "model/ObjectModule.h"

#include <QDir>
#include <QSaveFile>

namespace corv {

namespace QORTEX1 {

QString templateFolder()
{
    return platform::Folders::AppPath() + QStringLiteral("/Template");
}

QString templateFile(const QString& name)
{
    return templateFolder() + QLatin1Char('/') + name + QStringLiteral(".tpl");
}

} // namespace QORTEX1

namespace {
// Field 22 of an indicator's saved form holds its template record.
constexpr int16_t kTemplateRecordField = 22;

// The save-as-template flag for the life of a scope.
struct SaveAsTemplateFlag {
    SaveAsTemplateFlag() { QORTEX1::globals().IndicatorObjectSaveAsTemplateFlag = true; }
    ~SaveAsTemplateFlag() { QORTEX1::globals().IndicatorObjectSaveAsTemplateFlag = false; }
};
} // namespace

void IndicatorObject::SaveAsTemplate()
{
    CORV_PROC("IndicatorObject", "SaveAsTemplate");
    if (!SaveObj)
        err::raise(91, QStringLiteral("The indicator %1 has no template record").arg(name));
    SaveObj->NeedsResaving = false;
    QDir().mkpath(QORTEX1::templateFolder());
    QByteArray bytes;
    {
        // Every extra column written in the pass, this node's and its inner nodes', is cut loose.
        ObjectModule::ArchivingPass pass;
        rt::Variant saved;
        {
            SaveAsTemplateFlag flag;
            saved = propertyarray();
        }
        rt::BinaryWriter w(bytes);
        w.writeVariant(saved);
    }
    QSaveFile file(QORTEX1::templateFile(SaveObj->name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        err::raise(75, QStringLiteral("The template file %1 could not be written").arg(file.fileName()));
}

const rt::VArray& templateArray(const rt::Variant& stored)
{
    if (!stored.isArray() || stored.array().elementType() != rt::VarType::Variant || stored.array().dims() != 1)
        err::raise(13, QStringLiteral("The template holds no array of values"));
    const rt::VArray& a = stored.array();
    if (a.lbound() > 1 || a.ubound() < 4 || a.ubound() > 32767)
        err::raise(9, QStringLiteral("The template's array has %1 elements").arg(a.ubound()));
    if (!a.item(3).isNumeric())
        err::raise(13, QStringLiteral("The template's array has no version"));
    // Field 22 lies within the array: at element 21 below version 2.
    const int32_t needed = a.item(3).toDouble() >= 2 ? kTemplateRecordField : kTemplateRecordField - 1;
    if (a.ubound() < needed)
        err::raise(9, QStringLiteral("The template's array has %1 elements").arg(a.ubound()));
    return a;
}

int16_t templateKey(const rt::VArray& a)
{
    const rt::Variant& key = a.item(4);
    if (a.item(3).toDouble() < 2)
        return -1;
    const double k = key.toDouble();
    if (!(k >= 0 && k <= 99))
        err::raise(6, QStringLiteral("The template's key is out of range"));
    return int16_t(k);
}

rt::Variant templateRecordForm(const rt::VArray& a)
{
    return a.item(QORTEX1::PropIndex(float(a.item(3).toDouble()), templateKey(a), int16_t(a.ubound()), kTemplateRecordField));
}

} // namespace corv
