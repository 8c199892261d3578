#pragma once
// The error-title stack: the program-wide trail of breadcrumbs that names the step the program
// is working on, so that an error report can say what was going on.
//
// Long or risky operations push a short step text when they begin and pop it when they end
// (best through err::TitleScope); an operation with several phases renames its top entry with
// ErrorTitleSet. Each entry is a complete title "Corvtrader [" + step + "]". A pop leaves both
// the array and ErrorTitle untouched, so ErrorTitle always names the last step pushed or set.

#include <QString>
#include <QStringList>

#include <vector>

namespace corv::ErrorMod {

struct Globals {
    // The current error title, as built by the last push or set; empty until the first push.
    QString ErrorTitle;
    // Full path of the chart file whose opening is in progress; empty otherwise.
    QString ErrorFileOpenFileName;
    // Sound file (in the program's sounds folder) played when the error report dialog opens.
    QString CrashSound;
    // Repeat the crash sound every 5 seconds while the dialog waits.
    bool CrashSoundRepeat = false;
    // Number of entries on the stack; the top entry is entry ErrorTitleCount.
    qint32 ErrorTitleCount = 0;
    // Number of entries the array holds: 0, 100, 200, ...
    qint32 ErrorTitleAllocated = 0;
    // Entries 1 .. ErrorTitleAllocated (index 0 is not used), bottom first.
    std::vector<QString> ErrorTitleCollection;
};

// The module's state in the current AppContext.
Globals& globals();

// Begins a step: ErrorTitle becomes "Corvtrader [" + text + "]" (text used exactly as passed),
// the array grows by 100 when full, and the title becomes the new top entry.
void ErrorTitlePush(const QString& text);
// Ends the step begun by the matching push. The argument is not used. Ignored on an empty stack.
void ErrorTitlePop(const QString& text = {});
// Renames the step in progress: ErrorTitle becomes "Corvtrader [" + trimmed text + "]" and, when
// the stack is not empty, so does the top entry.
void ErrorTitleSet(const QString& text);

// The error report's listing of the stack (the lines of Stack2.txt): entries
// max(1, count - 100) .. count, each stripped of leading and trailing spaces, preceded by
// "(... " + (count - 100) + " ...)" when count is 101 or more.
QStringList Stack2Lines();
// The same lines, each ended by CR LF, as the report file holds them.
QString Stack2Text();

// The listing from a saved picture of the stack: `count` entries, of which `entries` holds the
// ones numbered firstIndex .. count.
QStringList Stack2Lines(qint32 count, qint32 firstIndex, const QStringList& entries);

} // namespace corv::ErrorMod

namespace corv::err {

// Pushes a step for the life of the scope and pops it on every way out.
class TitleScope {
public:
    explicit TitleScope(const QString& text) { ErrorMod::ErrorTitlePush(text); }
    ~TitleScope() { ErrorMod::ErrorTitlePop(QString()); }
    // Renames the step in progress (ErrorTitleSet).
    void set(const QString& text) { ErrorMod::ErrorTitleSet(text); }

    TitleScope(const TitleScope&) = delete;
    TitleScope& operator=(const TitleScope&) = delete;
};

} // namespace corv::err
