// The chart's picture outside the program: ExportImage (bitmap or vector picture, to a file or
// the clipboard) and PrintImage (one page on a printer). Both change the graph control's titles,
// colours, fonts and image size only while they run and put them back afterwards.
//
// The graph control writes the files: a bitmap file is PNG when its name ends in ".png", else a
// Windows bitmap; a metafile is PDF when its name ends in ".pdf", else SVG.

#include "chart/Graph_Window.h"
#include "chart/GraphSeriesObject.h"

#include "controls/GraphControl.h"
#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/rt/Clock.h"
#include "core/rt/Format.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"

#include <QComboBox>
#include <QPainter>
#include <QPicture>
#include <QPrinter>

namespace corv {

namespace {

constexpr int32_t kWhite = 0xFFFFFF;
constexpr long kPrinterError = 482;

// The chart title: the chart name and, in parentheses, the symbol: "Acme Corp (ACME)".
QString chartTitle(const QComboBox* name, const QComboBox* symbol)
{
    return (name ? name->currentText() : QString()) + QStringLiteral(" (") + (symbol ? symbol->currentText() : QString())
           + QStringLiteral(")");
}

QString printFailureText(long number, const QString& description)
{
    if (number == kPrinterError)
        return QStringLiteral("An error has occured while trying to print.  This may be caused by any one of the following "
                              "reasons:\r\r"
                              "1. You don't have a printer installed from the Windows Control Panel. Open the Control "
                              "Panel, double-click the Printers icon, and choose Add Printer to install a printer.\r"
                              "2. Your printer isn't online.  Physically switch the printer online.\r"
                              "3. Your printer is jammed or out of paper.  Physically correct the problem.\r"
                              "4. You tried to print a form to a printer that can accept only text.  Switch to an "
                              "installed printer that can print graphics.");
    return QStringLiteral("An unexpected error (") + QString::number(number)
           + QStringLiteral(") has occured while attempting to print.") + QStringLiteral("\r") + description;
}

// Steps 6 to 13 of PrintImage: the chart laid out for the printable area of one page and
// played onto it.
void printPage(GraphControl& g, QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        err::raise(kPrinterError, QStringLiteral("Printer error"));
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    g.PEresetimage(area.width(), area.height());
    const QPicture picture = g.PEgetmeta();
    painter.drawPicture(0, 0, picture);
    if (!painter.end())
        err::raise(kPrinterError, QStringLiteral("Printer error"));
}

} // namespace

void Graph_Window::ExportImage(int16_t bitmapflag, int32_t x, int32_t y, const QString& FileName)
{
    CORV_PROC("Graph_Window", "ExportImage");
    GraphControl& g = *Pego1;
    g.setMainTitle(chartTitle(Combo2, Combo1));
    const QSize size(x, y);
    // The control's results are not examined: a copy that failed leaves nothing behind.
    if (bitmapflag != 0) {
        if (FileName.isEmpty())
            g.PEcopybitmaptoclipboard(size);
        else
            g.PEcopybitmaptofile(size, FileName);
    } else {
        if (!FileName.isEmpty())
            g.PEcopymetatofile(size, FileName);
        else
            g.PEcopymetatoclipboard(size);
    }
    g.setMainTitle(QString());
}

void Graph_Window::PrintImage(QPrinter* printer)
{
    CORV_PROC("Graph_Window", "PrintImage");
    GraphControl& g = *Pego1;
    g.setMainTitle(chartTitle(Combo2, Combo1));
    g.setSubTitle(windowTitle() + QStringLiteral(" ") + rt::FormatDate(rt::Now(), QStringLiteral("General Date")));
    const bool dark = background_color != kWhite;
    if (dark) {
        g.setGraphBackColor(kWhite);
        g.setDeskColor(kWhite);
        g.setShadowColor(kWhite);
        g.setTextColor(background_color);
        g.setGraphForeColor(background_color);
        restyleSeries();
    }
    g.setFixedFonts(false);

    try {
        if (printer) {
            printPage(g, *printer);
        } else {
            QPrinter current;
            printPage(g, current);
        }
    } catch (const err::RuntimeError& e) {
        ui::MsgBox(printFailureText(e.number(), e.description()), ui::vbOKOnly, QORTEX1::startupGlobals().MSGBOXTITLE);
    }

    g.setMainTitle(QString());
    g.setSubTitle(QString());
    g.setFixedFonts(true);
    if (dark) {
        g.setGraphBackColor(background_color);
        g.setDeskColor(background_color);
        g.setShadowColor(background_color);
        g.setTextColor(axes_color);
        g.setGraphForeColor(grid_color);
        restyleSeries();
    }
    g.PEresetimage(0, 0);
}

// Every series applies its look again, in collection order, with the current page's
// bar-in-progress flag and no data clipping.
void Graph_Window::restyleSeries()
{
    const bool barInProgress = pageBarInProgress();
    for (int32_t i = 1; i <= series.count(); ++i)
        if (const auto& s = series.item(i))
            s->RefreshFormat(barInProgress, 0);
}

} // namespace corv
