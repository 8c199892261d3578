#include "indicators/IndicatorObject.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/platform/Folders.h"
#include "core/rt/BinaryIO.h"
#include "core/rt/VArray.h"
#include "indicators/PropIndex.h"
#include "indicators/SaveObject.h"
#include "indicators/TemplateFiles.h"
#include "model/NameScrambler.h"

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
constexpr int32_t kTemplateFormUb = 22;
}

namespace {
constexpr double kTemplateFormVersion = 2.0;
} // namespace

rt::Variant IndicatorObject::templateForm() const
{
    CORV_PROC("IndicatorObject", "propertyarray");
    rt::VArray a = rt::VArray::propertyArray(kTemplateFormUb);
    a.item(1) = rt::Variant::fromLong(SaveObject::kMarker);
    a.item(2) = rt::Variant::fromInteger(ObjType::kIndicator);
    a.item(3) = rt::Variant::fromDouble(kTemplateFormVersion);
    const int32_t key = QORTEX1::CryptoRnd() % 100;
    a.item(4) = rt::Variant::fromSingle(float(key));
    const auto at = [&](int16_t k) -> rt::Variant& {
        return a.item(QORTEX1::PropIndex(float(kTemplateFormVersion), int16_t(key), kTemplateFormUb, k));
    };
    at(5) = QORTEX1::Crypto(name, key);
    if (SaveObjFlag && SaveObj)
        at(22) = SaveObj->propertyarray();
    return rt::Variant::fromArray(std::move(a));
}

void IndicatorObject::SaveAsTemplate()
{
    CORV_PROC("IndicatorObject", "SaveAsTemplate");
    if (!SaveObj)
        err::raise(91, QStringLiteral("The indicator %1 has no template record").arg(name));
    SaveObj->NeedsResaving = false;
    QDir().mkpath(QORTEX1::templateFolder());
    QByteArray bytes;
    {
        rt::BinaryWriter w(bytes);
        w.writeVariant(templateForm());
    }
    QSaveFile file(QORTEX1::templateFile(SaveObj->name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        err::raise(75, QStringLiteral("The template file %1 could not be written").arg(file.fileName()));
}

void IndicatorObject::restoreTemplateForm(const rt::Variant& stored, const std::shared_ptr<SaveObject>& record)
{
    CORV_PROC("IndicatorObject", "propertyarray");
    const rt::VArray& a = templateArray(stored);
    const int16_t key = templateKey(a);
    name = QORTEX1::DeCrypto(a.item(QORTEX1::PropIndex(float(a.item(3).toDouble()), key, int16_t(a.ubound()), 5)), key);
    SaveObj = record;
    SaveObjFlag = true;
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
    const int32_t needed = a.item(3).toDouble() >= 2 ? kTemplateFormUb : kTemplateFormUb - 1;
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
    return a.item(QORTEX1::PropIndex(float(a.item(3).toDouble()), templateKey(a), int16_t(a.ubound()), 22));
}

} // namespace corv
