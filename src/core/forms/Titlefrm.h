#pragma once
// The splash window shown while the program starts, and the About box.
//
// Both show the product title "Corvane Trader", the version text (Qortex2 GlobalReleaseLabel)
// and the legal-copyright entry of the version information, and answer the bug-report key
// Ctrl+Alt+E with run-time error 18 "User generated Bug Report".

#include "core/ui/Guarded.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QWidget;

namespace corv {

// Raises the user-made bug report for Ctrl+Alt+E (Shift not held); other keys do nothing.
void bugReportKey(int key, Qt::KeyboardModifiers modifiers);

class Titlefrm : public ui::Guarded<QDialog> {
public:
    explicit Titlefrm(QWidget* parent = nullptr);

    // The layout of the window's load (texts, registered sign beside the title, size, place).
    void Form_Load();

    QLabel* Image1 = nullptr;
    QLabel* Picture2 = nullptr;
    QLabel* TitleLabelShadow = nullptr;
    QLabel* TitleLabel = nullptr;
    QLabel* TradeMarkLabelShadow = nullptr;
    QLabel* TradeMarkLabel = nullptr;
    QLabel* ReleaseLabel = nullptr;
    QLabel* CopyrightLabel = nullptr;
    QLabel* QuoteLabel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

class About_Form : public ui::Guarded<QDialog> {
public:
    explicit About_Form(QWidget* parent = nullptr);

    void Form_Load();
    // Writes the title line: "Corvane Trader" followed by the registered sign.
    void LabelUpdate();

    QLabel* Picture2 = nullptr;
    QWidget* Picture4 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* CopyrightLabel = nullptr;
    QWidget* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Help = nullptr;

    // Measures of the layout, in twips.
    struct Layout {
        double picture4Left = 0;
        double picture1Top = 0;
        double label1Top = 0;
        double okTop = 0;
        double height = 0;
    };
    const Layout& layoutTwips() const { return layout_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    Layout layout_;
};

} // namespace corv
