#pragma once
// The main window and the help module as the dialog placement sees them.
//
// Minimal form used by the start-up: the main window and its tutor menu item; help and tutor
// requests go to HelpMod.

#include "core/helpers/DialogPlacement.h"

#include <QPointer>

namespace corv {

class Mainform;

class MainformPlacementHost : public QORTEX1::DialogPlacementHost {
public:
    explicit MainformPlacementHost(Mainform* main) : main_(main) {}
    QWidget* mainWindow() override;
    bool interactiveTutorChecked() override;
    void SetHelp(int32_t context, int16_t onTop) override;
    void SetHelpPos(int32_t context, float x, float y, float dx, float dy, int16_t onTop) override;
    void SetTutor(int32_t context, QWidget* focusForm, int16_t onTop, bool forceTopic) override;
    void SetTutorPos(int32_t context, float x, float y, float dx, float dy, QWidget* focusForm, int16_t onTop,
                     bool forceTopic) override;

private:
    QPointer<Mainform> main_;
};

} // namespace corv
