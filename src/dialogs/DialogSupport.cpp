#include "dialogs/DialogSupport.h"

#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"

#include <QDialog>
#include <QTimer>

namespace corv::dialogs {

QRect twipsRect(float left, float top, float width, float height)
{
    return QRect(ui::twipsToPixelsX(left), ui::twipsToPixelsY(top), ui::twipsToPixelsX(width),
                 ui::twipsToPixelsY(height));
}

QFont boldSansSerif()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    return f;
}

QColor windowsColor(int32_t c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

int execModal(QDialog& dialog, const std::function<void()>& answer)
{
    QTimer headless;
    if (ui::headlessDisplay()) {
        headless.setSingleShot(true);
        QObject::connect(&headless, &QTimer::timeout, &dialog, [&dialog, &answer] {
            if (dialog.isVisible())
                answer();
        });
        headless.start(ui::headlessAnswerMs());
    }
    return dialog.exec();
}

} // namespace corv::dialogs
