#pragma once
// The chart export wizard "Chart / Data Export": what to export from a chart (the data values of
// the current chart page, of every page in separate files or of all pages in one file; the chart
// image as metafile or bitmap with its size; the snapshot, historical or portfolio view), the
// separator and the destination (a file or the clipboard). It only collects the choices: Finish
// fills the frame's results and the main window's Export Chart/Data command exports.
//
// LEAST FORM: the data items offered are the inputs of the chart's current page (by display
// name); item i of a page is that page's input at the same position. The file of each chart
// page (one file per page) is the name entered with "_" and the page's symbol put before its
// extension. A metafile's size is entered in inches, a bitmap's in pixels.

#include "wizards/WizObj.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace corv {

class Graph_Window;

class WizExport : public WizardWindow {
public:
    static inline const QString kCaption = QStringLiteral("Chart / Data Export");
    static inline const QString kNoDataText = QStringLiteral("Please select at least one data item to export.");
    static inline const QString kNoFileText = QStringLiteral("Please enter the name of the file to export to.");
    static inline const QString kSizeText = QStringLiteral("Please enter a width and a height above 0.");

    // The export choices, in the order of ExportOption, and their result codes.
    static constexpr std::array<int16_t, 7> kResultCodes{1, 6, 12, 2, 3, 4, 5};

    explicit WizExport(QWidget* parent = nullptr);
    ~WizExport() override;

    QPushButton *HelpBtn, *BackBtn, *NextBtn, *Cancelbtn;
    std::array<QWidget*, 4> WizardPanel{};
    std::array<QRadioButton*, 7> ExportOption{};
    QListWidget* Data_List;
    // Separator: list separator (offered as comma separated), tab, blank.
    std::array<QRadioButton*, 3> Separator_Option{};
    QWidget* Separator_Frame;
    QWidget* Image_Frame;
    QRadioButton *Bitmap_Option, *Metafile_Option;
    QLineEdit *Width_Text, *Height_Text;
    QCheckBox* Clipboard_Check;
    QLineEdit* FileName_Text;

    void WizardSmartMove(QWidget*& alignform) override;
    std::optional<int16_t> WizardStart(rt::Variant& Result, rt::Variant& result2, rt::Variant& result3,
                                       rt::Variant& result4) override;
    std::optional<int16_t> WizardNextAbort(int16_t& CurrentTopic) override;
    void WizardFinish(rt::Variant& Result, rt::Variant& result2, rt::Variant& result3, rt::Variant& result4) override;

    // The chosen result code.
    int16_t resultCode() const;

private:
    void buildControls();
    void fillDataList(Graph_Window& g);
    Graph_Window* chart() const;
    // The file of chart page `page` when every page has its own.
    QString pageFileName(const QString& name, int32_t page) const;
};

} // namespace corv
