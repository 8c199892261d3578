#pragma once
// The "Print" dialog: a printer with its orientation, a text file or the clipboard as the
// destination, and the report's items to output. After OK the hidden dialog carries the report
// line by line to the chosen destination (Setup, the output operations, EndDocument).
// Its checks and text building are ReportRules.h; the printer, the report file and the chart
// window are reached through ReportPrinter.h.

#include "core/ui/Guarded.h"
#include "dialogs/ReportPrinter.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QWidget;

namespace corv {

class PrintDialog : public ui::Guarded<QDialog> {
public:
    explicit PrintDialog(QWidget* parent = nullptr);

    // Shows the dialog modally (fills the item list first); returns when OK or Cancel hides it.
    void showModal();

    // Starts the output job for the chosen destination; false when the report file cannot be
    // opened.
    bool Setup();
    void ChangeFont(const QString& FontName);
    void ChangeUnderline(bool Underline);
    void ChangeFontSize(int16_t size);
    void Output(const QString& text);
    void EndDocument();
    void zzz_printlistview(QTreeWidget* lstview, int16_t columns);
    void zzz_print_list(QListWidget* list);
    void zzz_print_graph(ReportChart* SelectedForm);
    void zzz_print_grid(ReportChart* SelectedForm, int16_t gridnumber);

    // The chosen destination (ReportRules::Destination).
    int destination() const;
    int helpContextId() const { return helpContext_; }

    QStringList SelectionList;
    std::vector<int32_t> SelectedList;
    bool AllowMultipleSelectionToFile = false;
    bool AllowMultipleSelectionToClipboard = false;
    int16_t TutorTopic = 0;
    bool CancelFlag = false;

    QTabWidget* SSTab1 = nullptr;
    QLabel* Label2 = nullptr;
    std::array<QRadioButton*, 3> SetupOption{};
    QComboBox* PrinterList = nullptr;
    QPushButton* Properties = nullptr;
    QWidget* Frame1 = nullptr;
    std::array<QRadioButton*, 2> PrinterOrientation{};
    QLineEdit* FileName = nullptr;
    QPushButton* Browse = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* Help = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Form_Load();
    void Form_Activate();
    void SetupOption_Click(int index);
    void Properties_Click();
    void Browse_Click();
    void SSTab1_Click(int tab);
    void OK_Click();
    void Cancel_Click();
    void closeTutor();

    int16_t Orientation = 2;
    QString ClipboardText;
    ReportFile filenum;
    int helpContext_ = 0;
    bool activated_ = false;
};

} // namespace corv
