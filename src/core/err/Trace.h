#pragma once
// The error-trace facility: records procedure entry and exit in the trace log while tracing is
// on, and keeps the names of the trace log and the dump file that the error report reads.
//
// Tracing is decided once, when the program entry starts the facility.

#include <QString>

namespace corv::err {

struct TraceState {
    bool started = false;
    bool tracingOn = false;
    QString traceLogFile; // written while tracing is on
    QString dumpFile;     // variable dumps go here (the report folder's Variables.txt)
};

TraceState& traceState();

// Tracing is asked for by "/trace" (this letter case, anywhere) in the command line or by the
// per-user setting Corvtrader/Debug/Trace holding "1".
bool tracingRequested(const QString& commandLine);

// Starts the facility: with tracing on, every procedure entry and exit is appended to
// `traceLogFile` as "Enter Module.Procedure" / "Exit Module.Procedure".
void startTrace(bool tracingOn, const QString& traceLogFile);
// Stops recording (the log file stays).
void stopTrace();

} // namespace corv::err
