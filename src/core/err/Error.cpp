#include "core/err/Error.h"

#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"

#include <algorithm>

namespace corv::err {

RuntimeError::RuntimeError(long number, QString description, QString source)
    : number_(number)
    , description_(description.isEmpty() ? standardDescription(number) : std::move(description))
    , source_(std::move(source))
{
    what_ = QStringLiteral("Error %1: %2").arg(number_).arg(description_).toStdString();
}

QString standardDescription(long number)
{
    switch (number) {
    case 3: return QStringLiteral("Return without GoSub");
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    case 7: return QStringLiteral("Out of memory");
    case 9: return QStringLiteral("Subscript out of range");
    case 10: return QStringLiteral("This array is fixed or temporarily locked");
    case 11: return QStringLiteral("Division by zero");
    case 13: return QStringLiteral("Type mismatch");
    case 16: return QStringLiteral("Expression too complex");
    case 17: return QStringLiteral("Can't perform requested operation");
    case 18: return QStringLiteral("User interrupt occurred");
    case 20: return QStringLiteral("Resume without error");
    case 28: return QStringLiteral("Out of stack space");
    case 35: return QStringLiteral("Sub or Function not defined");
    case 48: return QStringLiteral("Error in loading DLL");
    case 49: return QStringLiteral("Bad DLL calling convention");
    case 51: return QStringLiteral("Internal error");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 54: return QStringLiteral("Bad file mode");
    case 55: return QStringLiteral("File already open");
    case 57: return QStringLiteral("Device I/O error");
    case 58: return QStringLiteral("File already exists");
    case 61: return QStringLiteral("Disk full");
    case 62: return QStringLiteral("Input past end of file");
    case 63: return QStringLiteral("Bad record number");
    case 67: return QStringLiteral("Too many files");
    case 68: return QStringLiteral("Device unavailable");
    case 70: return QStringLiteral("Permission denied");
    case 71: return QStringLiteral("Disk not ready");
    case 75: return QStringLiteral("Path/File access error");
    case 74: return QStringLiteral("Can't rename with different drive");
    case 76: return QStringLiteral("Path not found");
    case 91: return QStringLiteral("Object variable or With block variable not set");
    case 92: return QStringLiteral("For loop not initialized");
    case 93: return QStringLiteral("Invalid pattern string");
    case 94: return QStringLiteral("Invalid use of Null");
    case 380: return QStringLiteral("Invalid property value");
    case 321: return QStringLiteral("Invalid file format");
    case 322: return QStringLiteral("Can't create necessary temporary file");
    case 423: return QStringLiteral("Property or method not found");
    case 424: return QStringLiteral("Object required");
    case 429: return QStringLiteral("ActiveX component can't create object");
    case 438: return QStringLiteral("Object doesn't support this property or method");
    case 440: return QStringLiteral("Automation error");
    case 445: return QStringLiteral("Object doesn't support this action");
    case 449: return QStringLiteral("Argument not optional");
    case 450: return QStringLiteral("Wrong number of arguments or invalid property assignment");
    case 457: return QStringLiteral("This key is already associated with an element of this collection");
    case 458: return QStringLiteral("Variable uses an Automation type not supported in Visual Basic");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

QString ErrorFacts::procedureChain() const
{
    QString chain;
    for (const FrameInfo& f : frames) {
        if (!chain.isEmpty())
            chain += QStringLiteral(" > ");
        chain += QLatin1String(f.module) + QLatin1Char('.') + QLatin1String(f.procedure);
    }
    return chain;
}

ErrorFacts currentFacts(long number, const QString& description, const QString& source, long line,
                        const QString& file)
{
    ErrorFacts f;
    f.number = number;
    f.description = description.isEmpty() ? standardDescription(number) : description;
    f.line = line;
    f.file = file;
    f.frames = currentFrames();
    f.frameDepth = frameDepth();
    if (!f.frames.empty() && f.frameDepth == int(f.frames.size())) {
        f.moduleName = QLatin1String(f.frames.back().module);
        f.procedureName = QLatin1String(f.frames.back().procedure);
    }
    f.source = !source.isEmpty() ? source
        : f.moduleName.isEmpty() ? QString()
                                 : f.moduleName + QLatin1Char('.') + f.procedureName;

    const ErrorMod::Globals& g = ErrorMod::globals();
    f.errorTitle = g.ErrorTitle;
    f.titleCount = g.ErrorTitleCount;
    f.firstTitleIndex = std::max<qint32>(1, g.ErrorTitleCount - 100);
    for (qint32 i = f.firstTitleIndex; i <= g.ErrorTitleCount; ++i)
        f.titles << g.ErrorTitleCollection[static_cast<size_t>(i)];
    return f;
}

void raise(long number, const QString& description, std::source_location where)
{
    RuntimeError error(number, description);
    if (!inResumeNextRegion()) {
        auto facts = std::make_shared<ErrorFacts>(
            currentFacts(number, error.description(), QString(), long(where.line()),
                         QString::fromUtf8(where.file_name())));
        error.setSource(facts->source);
        error.setFacts(std::move(facts));
    } else if (const int d = frameDepth(); d > 0 && d <= detail::kFrameCapacity) {
        const FrameInfo& top = detail::frameStack.entries[d - 1];
        error.setSource(QLatin1String(top.module) + QLatin1Char('.') + QLatin1String(top.procedure));
    }
    throw error;
}

} // namespace corv::err
