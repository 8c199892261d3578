#include "core/forms/Titlefrm.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/DialogPlacement.h"
#include "core/startup/ProgramVersion.h"
#include "core/startup/StartupState.h"
#include "core/ui/Connect.h"
#include "core/ui/Twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace corv {

namespace {

const QString kTitle = QStringLiteral("Corvane Trader");
const QChar kRegistered(0x00AE); // character 174 of the Windows Latin-1 code page
const QChar kTrademark(0x2122);  // character 153 of the Windows Latin-1 code page

QRect tw(double l, double t, double w, double h)
{
    return ui::rectFromTwips(l, t, w, h);
}

QFont makeFont(const char* family, double points, bool bold = false, bool italic = false)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QLabel* label(QWidget* parent, const char* name, const QRect& r, const QFont& f, const QColor& c)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

// The product logo: a rising line over bars, 110 x 99 pixels.
QPixmap logo()
{
    QPixmap pm(110, 99);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 101, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(4, 2, 102, 95));
    p.setBrush(QColor(215, 226, 206));
    const int heights[] = {22, 34, 28, 46, 58};
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(24 + i * 13, 78 - heights[i], 9, heights[i]));
    QPen pen(QColor(255, 215, 0), 4);
    p.setPen(pen);
    QPainterPath path;
    path.moveTo(18, 62);
    path.lineTo(42, 44);
    path.lineTo(58, 52);
    path.lineTo(90, 20);
    p.drawPath(path);
    return pm;
}

QPixmap background(const QSize& size)
{
    QPixmap pm(size.isEmpty() ? QSize(1, 1) : size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, QColor(246, 250, 242));
    g.setColorAt(1, QColor(196, 214, 186));
    p.fillRect(pm.rect(), g);
    return pm;
}

bool keyForWindow(QWidget* window)
{
    // No key preview: keys that a control of the window receives are not the window's.
    QWidget* f = window->focusWidget();
    return !f || f == window;
}

} // namespace

void bugReportKey(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_E && held == (Qt::ControlModifier | Qt::AltModifier))
        err::raise(18, QStringLiteral("User generated Bug Report"));
}

// ------------------------------------------------------------------------------------------

Titlefrm::Titlefrm(QWidget* parent)
{
    setParent(parent, Qt::SplashScreen | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("Titlefrm"));
    setAttribute(Qt::WA_ShowWithoutActivating);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(tw(0, 0, 8295, 4920));
    Image1->setScaledContents(true);
    Image1->setPixmap(background(Image1->size()));

    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setPixmap(logo());
    Picture2->setGeometry(QRect(tw(6480, 2820, 0, 0).topLeft(), QSize(110, 99)));

    const QColor shade(215, 226, 206);
    const QColor green(0, 101, 0);
    const QColor grey(128, 160, 128);
    TitleLabelShadow = label(this, "TitleLabelShadow", tw(60, -120, 7815, 2055), makeFont("Times New Roman", 39.75), shade);
    TradeMarkLabelShadow = label(this, "TradeMarkLabelShadow", tw(0, 0, 315, 315), makeFont("Times New Roman", 12), shade);
    TitleLabel = label(this, "TitleLabel", tw(240, 120, 7095, 2055), makeFont("Times New Roman", 36), green);
    TradeMarkLabel = label(this, "TradeMarkLabel", tw(0, 0, 315, 315), makeFont("Times New Roman", 12), green);
    ReleaseLabel = label(this, "ReleaseLabel", tw(120, 4415, 3555, 255), makeFont("Arial", 9.75, true), grey);
    CopyrightLabel = label(this, "CopyrightLabel", tw(120, 4680, 3795, 255), makeFont("Arial", 8.25), grey);
    QuoteLabel = label(this, "QuoteLabel", tw(5040, 4380, 3075, 540), makeFont("Arial", 9.75, false, true), QColor(0, 0, 0));
    QuoteLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QuoteLabel->setWordWrap(true);
    for (QLabel* l : {TitleLabelShadow, TitleLabel})
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Titlefrm::Form_Load()
{
    CORV_PROC("Titlefrm", "Form_Load");
    TitleLabel->setText(kTitle);
    TitleLabelShadow->setText(kTitle);
    TradeMarkLabel->setText(QString(kRegistered));
    TradeMarkLabelShadow->setText(QString(kRegistered));

    const auto besideTitle = [](QLabel* title, QLabel* mark) {
        const QPoint at = title->pos();
        const QSize text = title->sizeHint();
        title->resize(text);
        mark->move(at.x() + title->width() + ui::twipsToPixelsX(60), at.y() + ui::twipsToPixelsY(120));
        title->resize(title->width(), title->height() * 2);
    };
    besideTitle(TitleLabel, TradeMarkLabel);
    besideTitle(TitleLabelShadow, TradeMarkLabelShadow);
    TitleLabelShadow->setText(TitleLabel->text());

    ReleaseLabel->setText(Qortex2::GlobalReleaseLabel());
    CopyrightLabel->setText(appMod::legalCopyright());
    QuoteLabel->setText(QStringLiteral("\"Clear charts, sound decisions.\" ") + kTrademark);

    const int border = 1; // the system's border width, pixels
    setFixedSize(Image1->width() + 6 * border, Image1->height() + 6 * border);
    QORTEX1::FormSmartCenter(this, false);
}

void Titlefrm::keyPressEvent(QKeyEvent* e)
{
    CORV_PROC("Titlefrm", "Form_KeyDown");
    if (keyForWindow(this))
        bugReportKey(e->key(), e->modifiers());
}

// ------------------------------------------------------------------------------------------

namespace {
// The design: client height and the top of the buttons, twips.
constexpr double kDesignHeight = 5340;
constexpr double kDesignOkTop = 4470;
constexpr double kOkHeight = 372;
} // namespace

About_Form::About_Form(QWidget* parent)
{
    setParent(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setObjectName(QStringLiteral("About_Form"));
    setWindowTitle(QStringLiteral("About Corvane Trader"));
    setModal(true);
    QFont windowFont = font();
    windowFont.setPointSizeF(8.25);
    setFont(windowFont);

    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setPixmap(logo());
    Picture2->setGeometry(tw(120, 120, 1650, 1485));

    Picture4 = new QWidget(this);
    Picture4->setObjectName(QStringLiteral("Picture4"));
    Picture4->setGeometry(tw(0, 120, 3975, 1644));
    Label11 = new QLabel(Picture4);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setGeometry(tw(60, 0, 3855, 255));
    Label11->setFont(makeFont("Arial", 9.75, true));
    Label10 = new QLabel(Picture4);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setGeometry(tw(60, 600, 3135, 225));
    Label10->setFont(makeFont("Arial", 8.25, true));
    CopyrightLabel = new QLabel(Picture4);
    CopyrightLabel->setObjectName(QStringLiteral("CopyrightLabel"));
    CopyrightLabel->setGeometry(tw(60, 840, 3735, 255));

    auto* contact = new QFrame(this);
    contact->setFrameShape(QFrame::Box);
    contact->setLineWidth(1);
    Picture1 = contact;
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(tw(120, 0, 5415, 1935));
    auto* lines = new QVBoxLayout(Picture1);
    lines->setContentsMargins(4, 2, 4, 2);
    lines->setSpacing(0);
    const char* contactLines[] = {
        "Tolvane Systems Group", "1200 Harbour Point Drive, Suite 400", "Portland, OR 97201",
        "United States",         "Tel. +1 503 555 0142   Fax +1 503 555 0143",
        "support@corvanetrader.com", "www.corvanetrader.com", "support.corvanetrader.com"};
    for (int i = 0; i < 8; ++i) {
        auto* l = new QLabel(QString::fromLatin1(contactLines[i]), Picture1);
        l->setAlignment(Qt::AlignHCenter);
        l->setWordWrap(true);
        if (i == 0) {
            QFont b = l->font();
            b.setBold(true);
            l->setFont(b);
        }
        lines->addWidget(l);
    }

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(tw(120, 0, 5415, 975));
    Label1->setWordWrap(true);
    Label1->setText(QStringLiteral(
        "Warning: this program is protected by copyright law and international treaties. "
        "Unauthorised copying or distribution of this program, or of any part of it, may result in "
        "severe civil and criminal penalties."));

    OK = new QPushButton(QStringLiteral("&OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setGeometry(tw(120, kDesignOkTop, 1695, kOkHeight));
    OK->setDefault(true);
    Help = new QPushButton(QStringLiteral("&Help"), this);
    Help->setObjectName(QStringLiteral("Help"));
    Help->setGeometry(tw(3840, kDesignOkTop, 1695, kOkHeight));
    resize(ui::twipsToPixelsX(5640), ui::twipsToPixelsY(kDesignHeight));

    ui::connect(OK, &QPushButton::clicked, this, [this] { accept(); });
    ui::connect(Help, &QPushButton::clicked, this, [this] {
        CORV_PROC("About_Form", "Help_Click");
        QORTEX1::FormSmartMove(this, 106, nullptr, 0, true);
    });
}

void About_Form::LabelUpdate()
{
    Label11->setText(kTitle + kRegistered);
}

void About_Form::Form_Load()
{
    CORV_PROC("About_Form", "Form_Load");
    Label10->setText(Qortex2::GlobalReleaseLabel());
    LabelUpdate();
    CopyrightLabel->setText(appMod::legalCopyright());
    QORTEX1::FormSmartMove(this, 106, nullptr, 0, false);

    // The stacking, in twips, from the design.
    const double bottomMargin = kDesignHeight - kDesignOkTop - kOkHeight;
    const double p2Left = 120, p2Top = 120, p2Width = 1650, p2Height = 1485;
    const double p4Top = 120, p4Height = 1644;
    layout_.picture4Left = p2Left + p2Width + 120;
    layout_.picture1Top = (p2Top > p4Top) ? p2Top + p2Height + 120 : p4Top + p4Height + 120;
    layout_.label1Top = layout_.picture1Top + 1935 + 120;
    layout_.okTop = layout_.label1Top + 975;
    layout_.height = layout_.okTop + kOkHeight + bottomMargin;

    Picture4->move(ui::twipsToPixelsX(layout_.picture4Left), ui::twipsToPixelsY(p4Top));
    Picture1->move(ui::twipsToPixelsX(120), ui::twipsToPixelsY(layout_.picture1Top));
    Label1->move(ui::twipsToPixelsX(120), ui::twipsToPixelsY(layout_.label1Top));
    OK->move(OK->x(), ui::twipsToPixelsY(layout_.okTop));
    Help->move(Help->x(), OK->y());
    setFixedSize(ui::twipsToPixelsX(5640), ui::twipsToPixelsY(layout_.height));
}

void About_Form::keyPressEvent(QKeyEvent* e)
{
    CORV_PROC("About_Form", "Form_KeyDown");
    if (keyForWindow(this))
        bugReportKey(e->key(), e->modifiers());
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        QDialog::keyPressEvent(e);
}

} // namespace corv
