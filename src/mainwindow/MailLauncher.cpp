#include "mainwindow/MailLauncher.h"

#include "core/AppContext.h"

#include <QProcess>
#include <QStandardPaths>

namespace corv {

MailLauncher::Result MailLauncher::run(const QString& program, const QStringList& arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return {Outcome::NotInstalled, 0};
    QProcess p;
    p.start(path, arguments);
    // xdg-email returns once the mail program has the message.
    if (!p.waitForStarted(10000))
        return {Outcome::Failed, -1};
    if (!p.waitForFinished(60000))
        return {Outcome::Started, 0};
    if (p.exitStatus() != QProcess::NormalExit)
        return {Outcome::Failed, -1};
    // xdg-utils: 3 a required tool is missing, 4 the action failed.
    if (p.exitCode() == 3)
        return {Outcome::NotInstalled, 3};
    return {p.exitCode() == 0 ? Outcome::Started : Outcome::Failed, p.exitCode()};
}

MailLauncher& mailLauncher()
{
    return AppContext::current().serviceOr<MailLauncher>([] { return std::make_shared<MailLauncher>(); });
}

QStringList mailArguments(const QString& subject, const QString& body, const QString& attachment)
{
    return {QStringLiteral("--subject"), subject, QStringLiteral("--body"), body, QStringLiteral("--attach"), attachment};
}

} // namespace corv
