#pragma once
// Run-time errors.
//
// A failure is `err::raise(number, description)`: it throws a RuntimeError carrying the error
// number and description of the run time (5 "Invalid procedure call or argument",
// 6 "Overflow", ...). An empty description takes the standard text of the number.
//
// `raise` takes a picture of the program's state at the raise point (the procedure frames of
// CORV_PROC, the error-title stack, the line of the raise) and attaches it to the error as
// ErrorFacts, because unwinding pops every RAII scope before a guard catches the error. Inside a
// resume-next region (err::tryRun / err::ignoreErrors) no picture is taken: such an error is
// never reported.

#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <source_location>
#include <string>
#include <vector>

namespace corv::err {

// One procedure frame as CORV_PROC recorded it. The names are string literals.
struct FrameInfo {
    const char* module = "";
    const char* procedure = "";
    int line = 0; // source line of the CORV_PROC statement
};

// Everything the central handler and its report need to know about one failure, as it was at
// the raise point.
struct ErrorFacts {
    long number = 0;
    QString description;
    QString source;        // "Module.Procedure" of the innermost frame, when known
    QString moduleName;    // innermost frame's module ("" when no frame was active)
    QString procedureName; // innermost frame's procedure
    long line = 0;         // source line of the raise
    QString file;          // source file of the raise

    // Breadcrumbs: ErrorTitle, ErrorTitleCount and the stack entries
    // max(1, count - 100) .. count (firstTitleIndex is the number of titles.front()).
    QString errorTitle;
    qint32 titleCount = 0;
    qint32 firstTitleIndex = 1;
    QStringList titles;

    // Procedure frames, outermost first; frameDepth may exceed frames.size() when the frame
    // stack ran deeper than it records.
    std::vector<FrameInfo> frames;
    int frameDepth = 0;

    // The chain of procedures, outermost first: "Mod.A > Mod.B > Mod.C".
    QString procedureChain() const;
};

class RuntimeError : public std::exception {
public:
    RuntimeError(long number, QString description, QString source = {});

    long number() const { return number_; }
    const QString& description() const { return description_; }
    // The module/procedure that raised it, when known ("Module.Procedure").
    const QString& source() const { return source_; }
    void setSource(const QString& source) { source_ = source; }

    // The state at the raise point; null for an error thrown without `raise` or raised inside a
    // resume-next region.
    const std::shared_ptr<const ErrorFacts>& facts() const { return facts_; }
    void setFacts(std::shared_ptr<const ErrorFacts> facts) { facts_ = std::move(facts); }

    const char* what() const noexcept override { return what_.c_str(); }

private:
    long number_;
    QString description_;
    QString source_;
    std::string what_;
    std::shared_ptr<const ErrorFacts> facts_;
};

// The run time's own text for an error number ("Overflow" for 6); "Application-defined or
// object-defined error" for numbers it has no text for.
QString standardDescription(long number);

[[noreturn]] void raise(long number, const QString& description = {},
                        std::source_location where = std::source_location::current());

// The facts of the program's present state for an error (used for errors that carry no picture
// of their own, and by `raise`).
ErrorFacts currentFacts(long number, const QString& description, const QString& source = {},
                        long line = 0, const QString& file = {});

} // namespace corv::err
