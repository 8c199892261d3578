// The Drawing menu: the drawing tools and "Remain in Drawing Mode".
#include "mainwindow/Mainform.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"

#include <QAction>

namespace corv {

void Mainform::Drawing_Tool_Click(int32_t tool)
{
    CORV_PROC("Mainform", "Drawing_Tool_Click");
    // The tool's code is also the style saved with each drawing; choosing a tool while another
    // is current only replaces the code.
    QORTEX1::globals().DrawingStyle = tool;
    Setup_Cursor_Mode(11);
}

void Mainform::Drawing_RemainInDrawingMode_MenuItem_Click()
{
    CORV_PROC("Mainform", "Drawing_RemainInDrawingMode_MenuItem_Click");
    if (Drawing_RemainInDrawingMode_MenuItem->isChecked()) {
        Drawing_RemainInDrawingMode_MenuItem->setChecked(false);
        // Drawing stops at once for selection.
        if (QORTEX1::globals().Cursor_Mode == 11)
            Setup_Cursor_Mode(1);
    } else {
        Drawing_RemainInDrawingMode_MenuItem->setChecked(true);
    }
}

} // namespace corv
