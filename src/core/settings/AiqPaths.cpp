#include "core/settings/AiqPaths.h"

#include "core/err/ProcFrame.h"
#include "core/platform/Profile.h"
#include "core/settings/SettingsText.h"

#include <QStringList>

namespace corv::QORTEX1 {

void INI_writeAIQ(const QString& pathname, QString& inifilename)
{
    CORV_PROC("QORTEX1", "INI_writeAIQ");
    const QString paths = QStringLiteral("PATHS");
    // AIQ's own file is read through a buffer of 100 characters.
    const QString value = platform::Profile::GetPrivateProfileString(paths, QStringLiteral("EquityPath"), QString(),
                                                                     QStringLiteral("AIQ32.INI"), 100);
    if (!value.isEmpty()) {
        const QString v = value.toUpper();
        const QString p = pathname.toUpper();
        if (v.startsWith(p)) {
            if (v.size() == p.size()) {
                inifilename = QStringLiteral("AIQ32");
                return;
            }
            const QString rest = v.mid(p.size()).trimmed();
            if (rest.isEmpty() || rest.startsWith(QLatin1Char(';'))) {
                inifilename = QStringLiteral("AIQ32");
                return;
            }
        }
    }
    static const QStringList keys = {QStringLiteral("EquityPath"), QStringLiteral("MarketPath"),
                                     QStringLiteral("GroupPath"),  QStringLiteral("NotePath"),
                                     QStringLiteral("ReportPath"), QStringLiteral("ProfitPath"),
                                     QStringLiteral("NewsPath")};
    platform::Profile::Batch batch;
    const QString file = inifilename + QStringLiteral(".ini");
    for (const QString& k : keys)
        settings::writeKey(paths, k, pathname, file);
    batch.flush();
}

} // namespace corv::QORTEX1
