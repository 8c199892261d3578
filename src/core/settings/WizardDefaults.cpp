#include "core/settings/WizardDefaults.h"

#include "core/helpers/Globals.h"
#include "core/rt/Convert.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SettingsText.h"

namespace corv::QORTEX1::settings {

namespace {

using CollPtr = std::shared_ptr<rt::Collection>;

struct Table {
    const char* section;
    const char* countKey;
    const char* entryKey;
    CollPtr Qortex2::Globals::*values;
    CollPtr Qortex2::Globals::*names;
};

const Table kTables[] = {
    {"Prediction Option Defaults", "NumPredOpt", "PredOpt", &Qortex2::Globals::PredDefaultOptionValues,
     &Qortex2::Globals::PredDefaultOptionNames},
    {"Trading Strategy Option Defaults", "NumTrdOpt", "TrdOpt", &Qortex2::Globals::TrdDefaultOptionValues,
     &Qortex2::Globals::TrdDefaultOptionNames},
    {"Indicator Option Defaults", "NumIndOpt", "IndOpt", &Qortex2::Globals::IndDefaultOptionValues,
     &Qortex2::Globals::IndDefaultOptionNames},
};

rt::Collection& collection(CollPtr& p)
{
    if (!p)
        p = std::make_shared<rt::Collection>();
    return *p;
}

QString entryText(const rt::Collection& names, const rt::Collection& values, int32_t i)
{
    const QString name = i <= names.count() ? names.item(i).toString() : QString();
    return name + QLatin1Char('@') + QString::number(values.item(i).toLong());
}

} // namespace

void readWizardDefaults(const QString& file)
{
    Qortex2::Globals& q = Qortex2::globals();
    for (const Table& t : kTables) {
        const QString section = QString::fromLatin1(t.section);
        int32_t count = 0;
        if (!takeWhole32(readKey(section, QString::fromLatin1(t.countKey), QStringLiteral("0"), file), count))
            count = 0;
        count = qMin(count, kMaxOptionDefaultEntries);
        rt::Collection& values = collection(q.*(t.values));
        rt::Collection& names = collection(q.*(t.names));
        for (int32_t i = 1; i <= count; ++i) {
            const QString text = readKey(section, QString::fromLatin1(t.entryKey) + QString::number(i),
                                         QStringLiteral("0"), file);
            const qsizetype at = text.indexOf(QLatin1Char('@'));
            if (at < 0)
                continue;
            values.add(rt::Variant::fromLong(rt::CLng(text.mid(at + 1))));
            names.add(rt::Variant::fromString(text.left(at)));
        }
    }
}

void writeWizardDefaults(const QString& file)
{
    Qortex2::Globals& q = Qortex2::globals();
    for (int k = 0; k < 2; ++k) {
        const Table& t = kTables[k];
        const QString section = QString::fromLatin1(t.section);
        const rt::Collection& values = collection(q.*(t.values));
        const rt::Collection& names = collection(q.*(t.names));
        writeKey(section, QString::fromLatin1(t.countKey), QString::number(values.count()), file);
        for (int32_t i = 1; i <= values.count(); ++i)
            writeKey(section, QString::fromLatin1(t.entryKey) + QString::number(i), entryText(names, values, i), file);
    }
    // Only the three option entries of the indicator table go to the file; the category entries
    // live in the catalogue's own option file.
    const Table& ind = kTables[2];
    const rt::Collection& names = collection(q.*(ind.names));
    const rt::Collection& values = collection(q.*(ind.values));
    if (names.count() > 2) {
        const QString section = QString::fromLatin1(ind.section);
        writeKey(section, QString::fromLatin1(ind.countKey), QStringLiteral("3"), file);
        for (int32_t i = 1; i <= 3 && i <= values.count(); ++i)
            writeKey(section, QString::fromLatin1(ind.entryKey) + QString::number(i), entryText(names, values, i), file);
    }
}

} // namespace corv::QORTEX1::settings
