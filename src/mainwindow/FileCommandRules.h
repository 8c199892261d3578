#pragma once
// The rules of the File menu's commands that need no window: the Open dialog's selection, the
// kinds of file by name, recent-file entries, the names the commands propose, and the texts of
// their messages.

#include <QString>
#include <QStringList>

namespace corv::FileCommandRules {

// The files of an Open dialog selection: one full path, or the folder followed by the chosen
// names, each preceded by one NUL; NULs at the end are ignored. Folder and name are joined with
// "/", the program's separator (the dialog's folder holds no trailing one).
QStringList openSelection(const QString& selection);

// The ending of a file name, compared without regard to case.
bool isChartName(const QString& name);     // ".cht"
bool isWorkspaceName(const QString& name); // ".wrk"

// A recent-file entry with each "&&" turned back into one "&" (scanning on after the kept "&").
QString undoubleAmpersands(const QString& entry);

// The template name proposed for a chart: its name without a ".cht" ending (any case).
QString templateDefaultName(const QString& graphName);

// The name of the e-mailed copy that holds the data values: ".cht" (any case) becomes
// " (data saved).cht", any other name gets " (data saved)" appended.
QString emailCopyName(const QString& chartFile);

// Texts of the commands' messages.
QString notAChartOrWorkspaceText();
QString recentFileMissingText(const QString& name);
QString workspaceMissingText(const QString& name);
QString workspaceInvalidText(const QString& name);
QString workspaceReadErrorText(const QString& name, long number, const QString& description);
QString workspaceDamagedText(const QString& name, const QString& damage, const QStringList& charts);
QString workspaceAccessText(const QString& name);
QString workspaceWriteText(const QString& name);
QString workspaceSaveQuestion(const QString& name);
QString workspaceNewChartsWarning();
QString workspaceInvalidClassText(const QString& classText);
QString workspaceNewerVersionText(const QString& versionText);
QString printFailureText(long number, const QString& description);
QString emailSaveFirstText();
QString emailDataQuestion();
QString emailNoMailProgramText(const QString& file);
QString emailFailedText(int exitCode, const QString& file);

} // namespace corv::FileCommandRules
