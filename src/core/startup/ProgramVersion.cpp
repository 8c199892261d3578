#include "core/startup/ProgramVersion.h"

namespace corv::appMod {

namespace {
constexpr int kMajor = 1;
constexpr int kMinor = 0;
constexpr int kRevision = 60;
} // namespace

ProgramVersion programVersion()
{
    return ProgramVersion{kMajor, kMinor, kRevision};
}

QString legalCopyright()
{
    return QStringLiteral("Copyright \u00A9 2026 Tolvane Systems Group");
}

QString versionNumbers(const ProgramVersion& v)
{
    return QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision);
}

QString ReleaseLabel(int major, int minor, int revision)
{
    QString text = QStringLiteral("Release %1.%2").arg(major).arg(minor);
    const int r = revision;
    if (r < 20)
        text += QStringLiteral(" ALPHA %1").arg(r + 1);
    else if (r < 40)
        text += QStringLiteral(" BETA %1").arg(r - 19);
    else if (r < 60)
        text += QStringLiteral(" Release Candidate %1").arg(r - 39);
    else if (r == 60)
        ;
    else
        text += QStringLiteral(" Revision %1").arg(r - 60);
    return text;
}

} // namespace corv::appMod
