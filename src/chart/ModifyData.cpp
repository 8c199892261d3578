#include "chart/ModifyData.h"

#include "chart/Graph_Window.h"
#include "core/err/Error.h"
#include "core/helpers/DialogPlacement.h"
#include "core/helpers/Globals.h"
#include "core/ui/Connect.h"
#include "core/ui/FormTimer.h"
#include "core/ui/MessageBox.h"
#include "model/Node.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corv {

ModifyData::ModifyData(QWidget* parent) : ui::Guarded<QDialog>(parent)
{
    setObjectName(QStringLiteral("ModifyData"));
    setWindowTitle(QStringLiteral("Modify Data"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    InstrumentLabel = new QLabel(this);
    InstrumentLabel->setObjectName(QStringLiteral("InstrumentLabel"));
    CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    layout->addWidget(InstrumentLabel);
    layout->addWidget(CloseButton);
    ui::connect(CloseButton, &QPushButton::clicked, this, [this] { accept(); });
}

void ModifyData::showModal()
{
    InstrumentLabel->setText(LocalMergeObject ? LocalMergeObject->name : QString());
    QORTEX1::DialogPosition& p = QORTEX1::globals().ModifyData;
    QORTEX1::FormSmartMove_SavedPosition(this, -1, p.left, p.top, p.width, p.height, parentWidget(), 0, false, false);
    if (ui::headlessDisplay()) {
        ui::singleShot(ui::headlessAnswerMs(), this, [this] {
            if (isVisible())
                reject();
        });
    }
    exec();
}

} // namespace corv
