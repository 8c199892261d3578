// catc: compiles the catalogue source into indlst.bin and indgrp.bin.
//
//   catc --src <data/catalogue> --library <TqrInd32 file> [--out <folder>] [--check]
//
// Errors are printed and stop with status 1 (nothing is written); warnings are printed.

#include "programs/catc/CatalogueSource.h"

#include <QLibrary>
#include <QSaveFile>

#include <cstdio>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QString src, out, library;
    bool checkOnly = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == "--check")
            checkOnly = true;
        else if (i + 1 < argc && (a == "--src" || a == "--out" || a == "--library"))
            (a == "--src" ? src : a == "--out" ? out : library) = QString::fromLocal8Bit(argv[++i]);
        else {
            std::fprintf(stderr, "catc: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    if (src.isEmpty() || library.isEmpty() || (out.isEmpty() && !checkOnly)) {
        std::fprintf(stderr, "usage: catc --src <folder> --library <TqrInd32> [--out <folder>] [--check]\n");
        return 2;
    }
    QLibrary lib(library);
    if (!lib.load()) {
        std::fprintf(stderr, "catc: cannot load %s: %s\n", qPrintable(library), qPrintable(lib.errorString()));
        return 2;
    }
    corv::catc::Diagnostics diag;
    const corv::catc::Compiled c = corv::catc::compileCatalogue(
        src, [&](const QString& name) { return lib.resolve(name.toLatin1().constData()) != nullptr; }, diag);
    for (const QString& w : diag.warnings)
        std::fprintf(stderr, "catc: warning: %s\n", qPrintable(w));
    for (const QString& e : diag.errors)
        std::fprintf(stderr, "catc: error: %s\n", qPrintable(e));
    if (!diag.errors.isEmpty())
        return 1;
    if (checkOnly)
        return 0;
    if (!writeFile(out + "/indlst.bin", corv::QORTEX1::writeIndicatorFile(c.indicators)) ||
        !writeFile(out + "/indgrp.bin", corv::QORTEX1::writeCategoryFile(c.categories))) {
        std::fprintf(stderr, "catc: cannot write the catalogue files in %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
