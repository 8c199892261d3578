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

} // namespace corv
