#pragma once
// The start-up routine of the main program and the last step of its shutdown.

#include <QString>
#include <QStringList>

namespace corv::QORTEX1 {

// The start-up routine: reads the settings, records the folders, refuses a second instance,
// loads the main window behind the splash window, loads the catalogues and tables, closes the
// splash window and then answers a TradeStation import request, opens the file named on the
// command line (the first example chart on the first run) or offers the autosaved charts.
// Progress markers "main" .. "main23" name the step on the error-title stack.
void mssch();

// Last step of shutdown: releases the TradeStation links and the instrument tables and ends the
// program.
void MainEnd();

// The command line as the start-up reads it: trimmed, one leading and then one trailing double
// quote removed.
QString cleanCommandLine(const QString& commandLine);

// A ticker made fit for the name of its export file: " " to "_", "*" to "!", "." to "@",
// "/" to "%".
QString exportTickerName(const QString& ticker);

// A ticker's export file in the program's Omega folder: its export name made safe for a path
// (the name comes from another program), the file's letter case as found on the disk.
QString omegaLookbackFile(const QString& ticker);

// The look-back answer from the third line of a ticker's export file: 0 when its value is 1,
// otherwise the line as a 16-bit whole number (run-time error when it is not a number).
qint16 lookbackFromLine(const QString& line);

// The texts of an import request fetched from kvx-ro32: trimmed of blanks and then of trailing
// NUL characters.
QString cleanImportText(const QString& buffer);

// The question offering one autosave copy.
QString autosaveQuestion(const QString& fullPath);

// The autosave copies of charts still waiting to be offered: the read-only files matching
// "_KVXTemp*.cht" in the charts folder, full paths, in listing order.
QStringList pendingAutosaveCopies(const QString& appPath);

// The OSType of a Windows version ("" when it stays unchanged).
QString osTypeOf(int platformId, int major, int minor);

} // namespace corv::QORTEX1
