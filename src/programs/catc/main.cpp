// catc: compiles the catalogue source into indlst.bin and indgrp.bin.
//
//   catc --src <data/catalogue> --library <TqrInd32 file> [--out <folder>] [--check]
//   catc --dump <indlst.bin>
//
// Errors are printed and stop with status 1 (nothing is written); warnings are printed. --dump
// prints a built indlst.bin as text, one line per indicator, for review.

#include "core/err/Error.h"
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

// One line per indicator: idx, code, type, style, same, help, category, abbr, name, then each
// parameter as typenum/code|caption=default.
int dump(const QString& path)
{
    try {
        const corv::QORTEX1::IndicatorTable t =
            corv::QORTEX1::readIndicatorFile(corv::QORTEX1::readCatalogueFile(path), path);
        std::printf("# %d indicators\n", int(t.number_indicators));
        for (int i = 1; i <= t.number_indicators; ++i) {
            const size_t r = size_t(i);
            QStringList params;
            for (int p = 1; p <= t.number_param[r] && p < corv::QORTEX1::kParamPositions; ++p)
                params << QStringLiteral("%1/%2|%3=%4")
                              .arg(t.param_typenum[r][size_t(p)])
                              .arg(t.param_code[r][size_t(p)])
                              .arg(t.param_text[r][size_t(p)])
                              .arg(double(t.param_default[r][size_t(p)]));
            std::printf("%d\t%d\t%d\t%d\t%d\t%d\t%d\t%s\t%s\t%s\n", i, t.ind_dll_number[r], t.ind_type[r],
                        t.ind_style[r], t.ind_samegraph[r], t.ind_help_number[r], t.ind_category[r],
                        qPrintable(t.indabbr[r]), qPrintable(t.ind[r]),
                        qPrintable(params.isEmpty() ? QStringLiteral("-") : params.join(QStringLiteral(" ; "))));
        }
        return 0;
    } catch (const corv::err::RuntimeError& e) {
        std::fprintf(stderr, "catc: %s\n", qPrintable(e.description()));
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--dump")
        return dump(QString::fromLocal8Bit(argv[2]));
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
