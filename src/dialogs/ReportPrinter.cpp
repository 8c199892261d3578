#include "dialogs/ReportPrinter.h"

#include "core/AppContext.h"
#include "core/platform/Ansi.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace corv {

namespace {

// The toolkit's printing: the document begins with the first printed text.
class QtReportPrinter : public ReportPrinter {
public:
    QStringList printerNames() override { return QPrinterInfo::availablePrinterNames(); }
    QString currentPrinter() override { return printer_.printerName(); }
    void selectPrinter(int index) override
    {
        const QStringList names = printerNames();
        if (index >= 0 && index < names.size())
            printer_.setPrinterName(names[index]);
    }
    void followDefaultPrinter() override { printer_.setPrinterName(QPrinterInfo::defaultPrinterName()); }
    int16_t orientation() override { return printer_.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1; }
    void setOrientation(int16_t o) override
    {
        printer_.setPageOrientation(o == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    bool printSetup(QWidget* parent) override
    {
        QPrintDialog d(&printer_, parent);
        return d.exec() == QDialog::Accepted;
    }
    void setFontName(const QString& name) override { font_.setFamily(name); applyFont(); }
    void setFontSize(int16_t points) override
    {
        if (points > 0)
            font_.setPointSize(points);
        applyFont();
    }
    void setUnderline(bool on) override { font_.setUnderline(on); applyFont(); }
    double currentX() override { return x_; }
    void setCurrentX(double x) override { x_ = x; }
    double textWidth(const QString& text) override
    {
        begin();
        return QFontMetricsF(font_, painter_.device()).horizontalAdvance(text);
    }
    void print(const QString& text, bool endLine) override
    {
        begin();
        const QFontMetricsF fm(font_, painter_.device());
        if (y_ + fm.height() > painter_.viewport().height()) {
            // A line that does not fit goes on at the top of a new page.
            printer_.newPage();
            y_ = 0;
        }
        painter_.drawText(QPointF(x_, y_ + fm.ascent()), text);
        x_ += fm.horizontalAdvance(text);
        if (endLine) {
            x_ = 0;
            y_ += fm.height();
        }
    }
    void endDoc() override
    {
        if (painter_.isActive())
            painter_.end();
        x_ = y_ = 0;
    }

private:
    void begin()
    {
        if (!painter_.isActive()) {
            painter_.begin(&printer_);
            applyFont();
        }
    }
    void applyFont()
    {
        if (painter_.isActive())
            painter_.setFont(font_);
    }
    QPrinter printer_;
    QPainter painter_;
    QFont font_;
    double x_ = 0;
    double y_ = 0;
};

struct ReportPrinterSlot {
    std::shared_ptr<ReportPrinter> printer;
};

} // namespace

ReportPrinter& reportPrinter()
{
    auto& slot = AppContext::current().state<ReportPrinterSlot>();
    if (!slot.printer)
        slot.printer = std::make_shared<QtReportPrinter>();
    return *slot.printer;
}

void setReportPrinter(std::shared_ptr<ReportPrinter> printer)
{
    AppContext::current().state<ReportPrinterSlot>().printer = std::move(printer);
}

bool ReportFile::open(const QString& path)
{
    file_.close();
    file_.setFileName(path);
    return file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void ReportFile::writeLine(const QString& text)
{
    if (!file_.isOpen())
        return;
    file_.write(rt::ansi::encode(text));
    file_.write("\r\n", 2);
}

void ReportFile::close()
{
    file_.close();
}

} // namespace corv
