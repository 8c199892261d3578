#pragma once
// The program-wide mouse pointer and the nested wait cursor.
//
// mousePointer()/setMousePointer(code) read and set the pointer shown over every window of the
// program, with the run time's pointer codes (0 default, 1 arrow, 11 hourglass, ...). Code 0
// lets each window show its own pointer again.
//
// WaitCursor is counted: the hourglass shows while any WaitCursor lives; the outermost one
// restores the pointer that was in force before it.

namespace corv::ui {

enum MousePointerCode : int {
    vbDefault = 0,
    vbArrow = 1,
    vbCrosshair = 2,
    vbIbeam = 3,
    vbIconPointer = 4,
    vbSizePointer = 5,
    vbSizeNESW = 6,
    vbSizeNS = 7,
    vbSizeNWSE = 8,
    vbSizeWE = 9,
    vbUpArrow = 10,
    vbHourglass = 11,
    vbNoDrop = 12,
    vbArrowHourglass = 13,
    vbArrowQuestion = 14,
    vbSizeAll = 15,
    vbCustom = 99,
};

int mousePointer();
void setMousePointer(int code);

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // Number of WaitCursors alive.
    static int depth();
};

} // namespace corv::ui
