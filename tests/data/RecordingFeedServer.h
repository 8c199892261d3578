#pragma once
// A feed window of the data-source tests: it records the registrations and history requests it
// receives.
#include "data/FileObject.h"

#include <QStringList>

namespace corv::test {

class RecordingFeedServer : public RTServer {
public:
    QStringList calls;
    void AddItem(FileObject&, const QString& ticker, double frequency) override
    {
        calls << QStringLiteral("AddItem %1 %2").arg(ticker).arg(frequency);
    }
    void RequestSymbol(const QString& ticker, const QString& description, const QString& category, double frequency,
                       double& startdate, QString& columnNames) override
    {
        calls << QStringLiteral("RequestSymbol %1|%2|%3|%4|%5|%6")
                     .arg(ticker, description, category)
                     .arg(frequency)
                     .arg(startdate)
                     .arg(columnNames);
    }
};

} // namespace corv::test
