#pragma once
// The error report: the error text and subject that the report dialog shows, and the report
// bundle collected in the folder "Error Report Files" under the program folder.
//
// HandleError composes the texts in its asking call. When the user asks to view or send the
// report (answer Collect), the asking call empties the report folder, the failing procedure's
// dump is appended to Variables.txt, and the collecting call copies the settings files (without
// their password keys), the trading logs, the broker ticker map and, when the user agrees, the
// charts; writes Stack2.txt, Trace.txt, Error.txt, Version.txt, System.txt and the screenshots;
// and packs the folder into "<subject>.zip" (libzip), after which the loose files are deleted.

#include "core/err/Error.h"
#include "core/startup/ProgramVersion.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWindow>

#include <functional>
#include <vector>

namespace corv::err {

// The report's part of the handler state (lives for the whole run).
struct ReportState {
    QString MessageString;       // the error text
    QString SubjectString;       // the report subject
    QString CircumstancesString; // the user's description, kept between reports
    QString EmailString;         // the user's e-mail address, kept between reports
    qint32 ChartDontSendFlag = 0; // -1: leave the charts out
    QString ErrorPath;           // the report folder, with a trailing "/"
    bool fViewReportFlag = false; // the bundle was asked for by View rather than Send
    QString Report;              // the report file the dialog views and sends ("" when none)
    QPointer<QWindow> foreground; // the window in front when the error arrived
};

ReportState& reportState();

// Where reports go. Read from the main settings file, section "Error Report", keys
// "ErrorReportRecipient", "ErrorReportSmtpHost", "ErrorReportSmtpPort",
// "ErrorReportSupportAddress"; built-in values otherwise.
struct ReportSettings {
    QString recipient;
    QString smtpHost;
    int smtpPort = 465; // implicit TLS
    QString supportAddress;
};
ReportSettings reportSettings();

// The six-line error text (each line ended by CR LF).
QString composeMessage(const ErrorFacts& facts, const appMod::ProgramVersion& version);
// The report subject; "User Generated for Corvtrader " when the lower-cased message holds
// "user generated".
QString composeSubject(const ErrorFacts& facts, const appMod::ProgramVersion& version,
                       const QString& message);

// A settings file's content without the lines of the password keys (`keys`, compared without
// regard to case; any key whose name ends in "Password" is left out too).
QByteArray withoutPasswordKeys(const QByteArray& content, const QStringList& keys);

// Chart windows, as the chart subsystem reports them to the error reporting.
struct OpenChart {
    QString GraphName;     // the window's chart file name (copy name)
    QString GraphFileName; // full path of the chart file
};
using OpenChartLister = std::function<std::vector<OpenChart>()>;
void setOpenChartLister(OpenChartLister lister);
std::vector<OpenChart> openCharts();

// The program folder without a trailing separator, and the report folder under it
// ("Error Report Files" with a trailing "/").
QString programFolder();
QString reportFolder();

// The read-only autosave copies "_KVXTemp*.cht" in the charts folder of a program folder (full
// paths, in the order of the directory listing).
QStringList readOnlyAutosaveCopies(const QString& programFolder = err::programFolder());
// Whether there is any chart the report could include (the dialog's check box rule).
bool anyChartToInclude();

// Asking call, answer Collect: empties and re-creates the report folder.
void prepareReportFolder();
// Appends the failing procedure's dump to Variables.txt.
void appendVariablesDump(const ErrorFacts& facts);
// Collecting call: copies, writes and packs the bundle; sets ReportState::Report.
void collectReportBundle(const ErrorFacts& facts);

// Packs every file of `folder` into the archive `zipPath` (not itself included). True on success.
bool packFolder(const QString& folder, const QString& zipPath);

// The name of the archive: the subject with characters that cannot stand in a file name
// replaced, and ".zip".
QString archiveName(const QString& subject);

} // namespace corv::err
