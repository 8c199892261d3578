// exampledata: writes the example price series into the default data folders.
//
//   exampledata --out <program folder>

#include "programs/exampledata/ExampleSeries.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--out"));
    if (at < 0 || at + 1 >= args.size()) {
        std::fprintf(stderr, "usage: exampledata --out <program folder>\n");
        return 2;
    }
    QString failed;
    const int n = corv::exampledata::writeAll(args.at(at + 1), failed);
    if (n < 0) {
        std::fprintf(stderr, "exampledata: cannot write %s\n", qPrintable(failed));
        return 1;
    }
    return 0;
}
