#pragma once
// What the dialogs of this folder share: controls made with their object name and their place
// in twips, and the keys every dialog answers.

#include "core/forms/Titlefrm.h"
#include "core/helpers/DialogPlacement.h"
#include "core/ui/Twips.h"
#include "dialogs/HelpMod.h"

#include <QKeyEvent>
#include <QWidget>

namespace corv::forms {

// A control of kind W named `name` at (l, t) with the size w x h, all in twips.
template <class W>
W* make(QWidget* parent, const char* name, double l, double t, double w, double h)
{
    auto* x = new W(parent);
    x->setObjectName(QString::fromLatin1(name));
    x->setGeometry(ui::rectFromTwips(l, t, w, h));
    return x;
}

// The same with a caption.
template <class W>
W* captioned(QWidget* parent, const char* name, const char* caption, double l, double t, double w, double h)
{
    auto* x = make<W>(parent, name, l, t, w, h);
    x->setText(QString::fromUtf8(caption));
    return x;
}

// Ctrl+Alt+E raises the user-made bug report; Esc runs `cancel`. Answers whether the key was
// taken (Esc); other keys are left to the dialog.
template <class Cancel>
bool dialogKey(QKeyEvent* e, Cancel&& cancel)
{
    bugReportKey(e->key(), e->modifiers());
    if (e->key() != Qt::Key_Escape)
        return false;
    cancel();
    return true;
}

// A dialog that closes closes the tutor window as well, unless the main window's "Interactive
// T&utor" is checked.
inline void closeTutorUnlessOn()
{
    const auto host = QORTEX1::dialogPlacementHost();
    if (!(host && host->mainWindow() && host->interactiveTutorChecked()))
        HelpMod::UnloadTutor(false);
}

} // namespace corv::forms
