#include "dialogs/OptionsForm.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace corv {

OptionsForm::OptionsForm(QWidget* parent) : ui::Guarded<QDialog>(parent)
{
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(QStringLiteral("Options"));
    auto* box = new QDialogButtonBox(this);
    OKButton = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    CancelButton = box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
}

} // namespace corv
