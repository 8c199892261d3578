// Data cluster: export of the rows as delimited text, to a file or the clipboard.

#include "model/datacluster.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/Progress.h"
#include "core/platform/Ansi.h"
#include "core/rt/Convert.h"
#include "core/rt/DateTime.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "core/rt/Missing.h"
#include "model/detail/Neighbours.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

namespace corv {

namespace {

QString quoted(const QString& text) { return u'"' + text + u'"'; }

QString dateField(double d)
{
    QString text = rt::shortDateText(d);
    if (rt::TimePart(d) != 0)
        text += u' ' + rt::timeText(d);
    return text;
}

QString valueField(float v) { return isMissing(v) ? QStringLiteral("*") : rt::CStrSingle(v); }

void updateProgress(int32_t r, int32_t rows)
{
    if (rows <= 0)
        return;
    auto percent = int16_t(rt::roundHalfEven(double(r) * 100.0 / double(rows)));
    programProgress().UpdatePercent(percent);
}

} // namespace

void datacluster::Export(const QString& FileName, double freq, const QString& delimeter,
                         const rt::Variant& description, const QString& tickersymbol, int16_t AppendFlag,
                         int16_t InputsOnly)
{
    CORV_PROC("DataCluster", "Export");
    const bool toFile = !FileName.isEmpty();
    const ProgressScope shown(programProgress(),
                              toFile ? "Exporting to " + FileName : QStringLiteral("Exporting to clipboard"));

    const int32_t nIn = NumberInputs();
    const int32_t nOut = InputsOnly != 0 ? 0 : numberoutputs();
    const auto outs = nOut > 0 ? OutputColumns() : nullptr;
    const auto dates = IndexColumnObj.item(modeldetail::frequencyText(freq));

    const QString sep = toFile ? delimeter : QStringLiteral("\t");
    const QString eol = toFile ? QStringLiteral("\r\n") : QStringLiteral("\r");
    const bool hasTicker = !tickersymbol.isEmpty();
    const QString descriptionText = description.isEmpty() || description.isNull() ? QString() : description.toString();

    QString head;
    if (!toFile || AppendFlag == 0) {
        if (!descriptionText.isEmpty())
            head += quoted(descriptionText) + eol;
        if (hasTicker)
            head += quoted("Ticker Symbol") + sep;
        head += quoted("Date");
        for (int32_t i = 1; i <= nIn; ++i)
            head += sep + quoted(InputColumnObjs.item(i)->name);
        for (int32_t j = 1; j <= nOut; ++j)
            head += sep + quoted(outs->item(j)->name);
        head += eol;
    }

    const QString rowStart = hasTicker ? (toFile ? quoted(tickersymbol) : tickersymbol) + sep : QString();
    auto rowLine = [&](int32_t r) {
        QString line = rowStart + dateField(dates->row(r));
        for (int32_t i = 1; i <= nIn; ++i)
            line += sep + valueField(InputColumnObjs.item(i)->row(r));
        for (int32_t j = 1; j <= nOut; ++j)
            line += sep + valueField(outs->item(j)->row(r));
        return line + eol;
    };

    if (toFile) {
        QByteArray bytes;
        if (AppendFlag != 0) {
            QFile existing(FileName);
            if (existing.exists()) {
                if (!existing.open(QIODevice::ReadOnly))
                    err::raise(75, "Path/File access error: " + FileName);
                bytes = existing.readAll();
            }
        }
        bytes += rt::ansi::encode(head);
        for (int32_t r = 1; r <= NumberRows(); ++r) {
            bytes += rt::ansi::encode(rowLine(r));
            updateProgress(r, NumberRows());
        }
        // The file is replaced only by a completely written new one.
        QSaveFile file(FileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            err::raise(75, "Path/File access error: " + FileName);
        return;
    }

    auto* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        err::raise(521, "Can't open Clipboard");
    clipboard->clear();
    QString text = head;
    QString chunk;
    const int32_t rows = NumberRows();
    for (int32_t r = 1; r <= rows; ++r) {
        chunk += rowLine(r);
        if (r % 50 == 0) {
            updateProgress(r, NumberRows());
            text += chunk;
            chunk.clear();
        }
    }
    text += chunk;
    clipboard->setText(text);
}

} // namespace corv
