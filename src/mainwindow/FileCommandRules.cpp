#include "mainwindow/FileCommandRules.h"

namespace corv::FileCommandRules {

namespace {

const QChar kNul(0);
const QChar kCr(13);

bool endsWith(const QString& name, const char* ending)
{
    return name.size() > 4 && name.right(4).compare(QLatin1String(ending), Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList openSelection(const QString& selection)
{
    QString text = selection;
    while (text.endsWith(kNul))
        text.chop(1);
    if (text.isEmpty())
        return {};
    const qsizetype first = text.indexOf(kNul);
    if (first < 0)
        return {text};
    const QString folder = text.left(first);
    QStringList files;
    const QStringList names = text.mid(first + 1).split(kNul);
    for (const QString& name : names)
        if (!name.isEmpty())
            files << folder + QLatin1Char('/') + name;
    return files;
}

bool isChartName(const QString& name)
{
    return endsWith(name, ".cht");
}

bool isWorkspaceName(const QString& name)
{
    return endsWith(name, ".wrk");
}

QString undoubleAmpersands(const QString& entry)
{
    QString out;
    out.reserve(entry.size());
    for (qsizetype i = 0; i < entry.size(); ++i) {
        out += entry[i];
        if (entry[i] == QLatin1Char('&') && i + 1 < entry.size() && entry[i + 1] == QLatin1Char('&'))
            ++i;
    }
    return out;
}

QString templateDefaultName(const QString& graphName)
{
    if (graphName.right(4).compare(QLatin1String(".cht"), Qt::CaseInsensitive) == 0)
        return graphName.left(graphName.size() - 4);
    return graphName;
}

QString emailCopyName(const QString& chartFile)
{
    if (chartFile.right(4).compare(QLatin1String(".cht"), Qt::CaseInsensitive) == 0)
        return chartFile.left(chartFile.size() - 4) + QStringLiteral(" (data saved).cht");
    return chartFile + QStringLiteral(" (data saved)");
}

QString notAChartOrWorkspaceText()
{
    return QStringLiteral("The file you have selected does not end in a .CHT or .WRK extension.  Only existing Corvane "
                          "Trader chart files ending in a .CHT extension or Corvane Trader Workspace files ending in a "
                          ".WRK can be opened.")
           + kCr + kCr
           + QStringLiteral("If you are trying to create a chart based upon a data file, make sure the data file has been "
                            "mapped by selecting Data Sources from the Tools menu and then select New Chart from the File "
                            "menu to create a chart.");
}

QString recentFileMissingText(const QString& name)
{
    return QStringLiteral("The file '") + name
           + QStringLiteral("' does not exist.  The file may have been deleted or moved to a different path since it was "
                            "last used by Corvane Trader.");
}

QString workspaceMissingText(const QString& name)
{
    return QStringLiteral("Could not find the workspace file '") + name
           + QStringLiteral("'.  Please check that the path and filename are specified correctly.");
}

QString workspaceInvalidText(const QString& name)
{
    return QLatin1Char('\'') + name + QStringLiteral("' is not a valid Corvane Trader chart file.");
}

QString workspaceReadErrorText(const QString& name, long number, const QString& description)
{
    return QStringLiteral("Error trying to open '") + name + QStringLiteral("' (") + QString::number(number)
           + QStringLiteral(" - ") + description + QStringLiteral(").  The file is not a valid Corvane Trader chart file.");
}

QString workspaceDamagedText(const QString& name, const QString& damage, const QStringList& charts)
{
    QString text = QStringLiteral("The workspace file '") + name + QStringLiteral("' is damaged (") + damage
                   + QStringLiteral(").  The charts stored before the damage have been opened; the file has not been "
                                    "changed.");
    if (!charts.isEmpty()) {
        text += kCr;
        text += kCr;
        text += QStringLiteral("These charts could not be opened:");
        for (const QString& c : charts)
            text += kCr + c;
    }
    return text;
}

QString workspaceAccessText(const QString& name)
{
    return QStringLiteral("Error trying to access '") + name
           + QStringLiteral("'.  The existing file is 'read only' or currently being used by another application.");
}

QString workspaceWriteText(const QString& name)
{
    return QStringLiteral("Error trying to write '") + name
           + QStringLiteral("'.  Check that there is enough disk space available, the directory exists, file permissions "
                            "are setup properly and file not being used by another application.");
}

QString workspaceSaveQuestion(const QString& name)
{
    return QStringLiteral("Save changes to the workspace '") + name + QStringLiteral("'?");
}

QString workspaceNewChartsWarning()
{
    return QStringLiteral("Warning - New charts must be saved to a valid filename to be part of a workspace.") + kCr + kCr
           + QStringLiteral("Corvane Trader will now prompt you to save the new charts that are part of this workspace.");
}

QString workspaceInvalidClassText(const QString& classText)
{
    return QStringLiteral("Error - Invalid object (") + classText + QStringLiteral(" in workspace restore");
}

QString workspaceNewerVersionText(const QString& versionText)
{
    return QStringLiteral("Error - The workspace being loaded was created in a newer version of Corvane Trader than you "
                          "are running.  You need to use a newer version of Corvane Trader to load this workspace.")
           + kCr + kCr + QStringLiteral("[Invalid version (") + versionText + QStringLiteral(" in workspace setup]");
}

QString printFailureText(long number, const QString& description)
{
    if (number == 482) // the printer's own error
        return QStringLiteral("An error has occured while trying to print.  This may be caused by any one of the "
                              "following reasons:")
               + kCr + kCr
               + QStringLiteral("1. You don't have a printer installed from the Windows Control Panel. Open the Control "
                                "Panel, double-click the Printers icon, and choose Add Printer to install a printer.")
               + kCr + QStringLiteral("2. Your printer isn't online.  Physically switch the printer online.") + kCr
               + QStringLiteral("3. Your printer is jammed or out of paper.  Physically correct the problem.") + kCr
               + QStringLiteral("4. You tried to print a form to a printer that can accept only text.  Switch to an "
                                "installed printer that can print graphics.");
    return QStringLiteral("An unexpected error (") + QString::number(number)
           + QStringLiteral(") has occured while attempting to print.") + kCr + description;
}

QString emailSaveFirstText()
{
    return QStringLiteral("You must first save the chart before it can be emailed.");
}

QString emailDataQuestion()
{
    return QStringLiteral("Would you like to save the data inside the chart being emailed?  Use this option if you would "
                          "like the email recipient to have the exact same data as is currently loaded in the chart.");
}

QString emailNoMailProgramText(const QString& file)
{
    return QStringLiteral("No desktop mail program could be started to send the chart (the program xdg-email is not "
                          "installed).")
           + kCr + kCr
           + QStringLiteral("You should email your chart manually by loading your email client, creating a new email "
                            "message and attaching the chart ")
           + file + QStringLiteral(" to the email message.");
}

QString emailFailedText(int exitCode, const QString& file)
{
    return QStringLiteral("A system error (") + QString::number(exitCode)
           + QStringLiteral(" - the desktop mail program could not be started) was encountered sending the email.") + kCr
           + kCr
           + QStringLiteral("If you do not have a desktop email client set up or you are using internet based email (you "
                            "access your email using your internet browser), then you should email your chart manually "
                            "by loading your email client, creating a new email message and attaching the chart ")
           + file + QStringLiteral(" to the email message.");
}

} // namespace corv::FileCommandRules
