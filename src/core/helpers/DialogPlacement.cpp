// The widget side of dialog placement: reading and moving windows, list boxes and the Save As
// dialog's hook. The computation lives in Monitors.cpp.

#include "core/helpers/DialogPlacement.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/rt/Convert.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QListWidget>
#include <QVariant>

namespace corv::QORTEX1 {

namespace {

TwipsRect twipsOf(const QWidget* w, const MonitorLayout& layout)
{
    const QRect f = w->frameGeometry();
    return TwipsRect{float(f.x() * layout.twipsPerPixelX), float(f.y() * layout.twipsPerPixelY),
                     float(f.width() * layout.twipsPerPixelX),
                     float(f.height() * layout.twipsPerPixelY)};
}

int32_t px(double twips, double twipsPerPixel)
{
    return rt::CLng(twips / twipsPerPixel);
}

// Moves the window's frame to (left, top) and, when given, sizes the frame to width x height.
void moveTwips(QWidget* w, const MonitorLayout& layout, float left, float top,
               std::optional<QSizeF> size)
{
    const QRect frame = w->frameGeometry();
    const QRect client = w->geometry();
    w->move(px(left, layout.twipsPerPixelX), px(top, layout.twipsPerPixelY));
    if (size) {
        const int extraW = frame.width() - client.width();
        const int extraH = frame.height() - client.height();
        w->resize(px(size->width(), layout.twipsPerPixelX) - extraW,
                  px(size->height(), layout.twipsPerPixelY) - extraH);
    }
}

// BorderStyle 2 (sizable) or 5 (sizable tool window). A window may state its BorderStyle in the
// property of that name; otherwise one whose size is not fixed counts as sizable.
bool isSizable(const QWidget* w)
{
    const QVariant style = w->property("BorderStyle");
    if (style.isValid()) {
        const int s = style.toInt();
        return s == 2 || s == 5;
    }
    if (w->windowFlags() & Qt::MSWindowsFixedSizeDialogHint)
        return false;
    return w->minimumSize() != w->maximumSize();
}

// What every placement reads first: the monitors, the host, the program-wide state and the main
// window (which counts as loaded once MainformLoadedFlag is set and the host has one).
struct PlacementContext {
    MonitorLayout layout = currentMonitorLayout();
    std::shared_ptr<DialogPlacementHost> host = dialogPlacementHost();
    Globals& g = globals();
    QWidget* mainWindow = host ? host->mainWindow() : nullptr;
    bool mainformLoaded() const { return g.MainformLoadedFlag && mainWindow; }
};

} // namespace

void FormSmartMove_SavedPosition(QWidget* frm, int32_t TutorTopic, float SavedLeftRelative,
                                 float SavedTopRelative, float& width, float& height,
                                 QWidget* alignform, int16_t TutorOnTopFlag, bool helpclick,
                                 bool DontAlignFlag)
{
    CORV_PROC("QORTEX1", "FormSmartMove_SavedPosition");
    if (!frm)
        return;
    const PlacementContext ctx;
    const MonitorLayout& layout = ctx.layout;
    const std::shared_ptr<DialogPlacementHost>& host = ctx.host;
    Globals& g = ctx.g;
    QWidget* mainWindow = ctx.mainWindow;
    const bool loaded = ctx.mainformLoaded();

    PlacementRequest rq;
    rq.mainformLoaded = loaded;
    rq.tutorChecked = g.MainformLoadedFlag && host && host->interactiveTutorChecked();
    if (loaded)
        rq.mainWindow = twipsOf(mainWindow, layout);
    rq.WindowLeft = g.WindowLeft;
    rq.WindowTop = g.WindowTop;
    rq.WindowWidth = g.WindowWidth;
    rq.WindowHeight = g.WindowHeight;
    rq.dialog = twipsOf(frm, layout);
    rq.dialogSizable = isSizable(frm);
    rq.alignIsMainWindow = !alignform || alignform == mainWindow;
    rq.align = rq.alignIsMainWindow ? rq.mainWindow : twipsOf(alignform, layout);
    rq.TutorTopic = TutorTopic;
    rq.SavedLeftRelative = SavedLeftRelative;
    rq.SavedTopRelative = SavedTopRelative;
    rq.width = width;
    rq.height = height;
    rq.helpclick = helpclick;
    rq.DontAlignFlag = DontAlignFlag;

    const PlacementPlan plan = planPlacement(layout, rq);
    float left = plan.left;
    if (plan.move) {
        if (plan.windowPositionChanged) {
            g.WindowLeft = plan.WindowLeft;
            g.WindowTop = plan.WindowTop;
        }
        moveTwips(frm, layout, plan.left, plan.top, QSizeF(plan.width, plan.height));
        width = plan.width;
        height = plan.height;
        const TwipsRect real = twipsOf(frm, layout);
        if (real.width != width)
            width = real.width;
        if (real.height != height)
            height = real.height;
    }

    if (!host)
        return;
    const HelpPlan help = planHelp(TutorTopic, helpclick, plan.tutorChecked, left,
                                   plan.move ? width : rq.width, plan.monitor);
    switch (help.action) {
    case HelpAction::SetHelp: host->SetHelp(TutorTopic, TutorOnTopFlag); break;
    case HelpAction::SetHelpPos:
        host->SetHelpPos(TutorTopic, help.x, help.y, help.dx, help.dy, TutorOnTopFlag);
        break;
    case HelpAction::SetTutor: host->SetTutor(TutorTopic, alignform, TutorOnTopFlag, false); break;
    case HelpAction::SetTutorPos:
        host->SetTutorPos(TutorTopic, help.x, help.y, help.dx, help.dy, alignform, TutorOnTopFlag,
                          false);
        break;
    case HelpAction::None: break;
    }
}

void FormSmartMove(QWidget* frm, int32_t TutorTopic, QWidget* alignform, int16_t TutorOnTopFlag,
                   bool helpclick)
{
    CORV_PROC("QORTEX1", "FormSmartMove");
    float width = 0, height = 0;
    FormSmartMove_SavedPosition(frm, TutorTopic, 0, 0, width, height, alignform, TutorOnTopFlag,
                                helpclick, false);
}

void FormSmartCenter(QWidget* frm, bool CenterOverMainForm)
{
    CORV_PROC("QORTEX1", "FormSmartCenter");
    if (!frm)
        return;
    const PlacementContext ctx;
    const Globals& g = ctx.g;
    const TwipsRect reference =
        ctx.mainformLoaded() ? twipsOf(ctx.mainWindow, ctx.layout)
                             : TwipsRect{float(g.WindowLeft), float(g.WindowTop),
                                         float(g.WindowWidth), float(g.WindowHeight)};
    const TwipsRect dialog = twipsOf(frm, ctx.layout);
    const TwipsRect r =
        planCenter(ctx.layout, reference, dialog.width, dialog.height, CenterOverMainForm);
    moveTwips(frm, ctx.layout, r.left, r.top, std::nullopt);
}

int32_t adjustlistscroll(QWidget* frm, QListWidget* list)
{
    CORV_PROC("QORTEX1", "adjustlistscroll");
    if (!list)
        return 0;
    const QFontMetricsF metrics((frm ? frm : list)->font());
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    const int32_t maxpixels =
        listScrollExtent(items, [&metrics](const QString& s) { return metrics.horizontalAdvance(s); });
    list->setProperty("horizontalExtent", maxpixels);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return maxpixels;
}

} // namespace corv::QORTEX1

namespace corv::Qortex2 {

int32_t OFNHookProc(QFileDialog* dialog)
{
    CORV_PROC("Qortex2", "OFNHookProc");
    if (!dialog)
        return 0;
    const QORTEX1::MonitorLayout layout = QORTEX1::currentMonitorLayout();
    const QRect frame = dialog->frameGeometry();
    dialog->move(centredOnPrimaryScreen(layout.screenWidth(), layout.screenHeight(),
                                        layout.twipsPerPixelX, layout.twipsPerPixelY,
                                        frame.width(), frame.height()));
    const QString ok = QString::fromLatin1(m_OKCaption);
    if (!ok.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, ok);
    const QString readOnly = QString::fromLatin1(m_OpenAsReadOnlyCaption);
    if (!readOnly.isEmpty()) {
        auto* box = dialog->findChild<QCheckBox*>(QString::fromLatin1(kSaveDataCheckBoxName));
        if (!box) {
            // The box lives in the toolkit's own dialog: a platform dialog would have no place
            // for it and the answer could never be given.
            dialog->setOption(QFileDialog::DontUseNativeDialog, true);
            if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
                box = new QCheckBox(dialog);
                box->setObjectName(QString::fromLatin1(kSaveDataCheckBoxName));
                grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
            }
        }
        if (box)
            box->setText(readOnly);
    }
    return 1;
}

bool saveDataInChartChecked(const QFileDialog* dialog)
{
    if (!dialog)
        return false;
    const auto* box = dialog->findChild<QCheckBox*>(QString::fromLatin1(kSaveDataCheckBoxName));
    return box && box->isChecked();
}

} // namespace corv::Qortex2
