#include "dialogs/ChooserRules.h"

#include "core/settings/DirectoryList.h"

#include <QDir>

#include <algorithm>

namespace corv::FileDialogRules {

Layout layoutFor(float formWidth, float formHeight, float buttonWidth, float text1Left,
                 float treeLeft, float treeTop, float command4Height, float captionButtonTwips)
{
    Layout l;
    l.buttonLeft = formWidth - 120 - buttonWidth - 60;
    l.text1Width = l.buttonLeft - 240 - text1Left;
    l.treeWidth = l.buttonLeft - 240 - treeLeft;
    l.treeHeight = heightToBottom(formHeight, treeTop, captionButtonTwips);
    l.command4Top = treeTop + l.treeHeight - command4Height;
    return l;
}

float heightToBottom(float formHeight, float top, float captionButtonTwips)
{
    return formHeight - top - captionButtonTwips - 200;
}

Placement placeChooser(float screenWidth, bool tutorChecked, const Geometry& mainWindow,
                       float formWidth, float formHeight)
{
    Placement p;
    p.tutorialleft = screenWidth * 0.335f - formWidth / 2;
    p.top = mainWindow.top + mainWindow.height / 2 - formHeight / 2;
    p.showTutor = tutorChecked;
    p.left = tutorChecked ? p.tutorialleft : mainWindow.left + mainWindow.width / 2 - formWidth / 2;
    return p;
}

float helpButtonLeft(float tutorialleft)
{
    return std::max(tutorialleft, 30.0f);
}

std::vector<CategoryEntry> categoryEntries()
{
    std::vector<CategoryEntry> entries;
    for (int16_t code = -1; code <= 20; ++code) {
        if (code == 18 || code == 19)
            continue;
        QString text = FileModule::GetCategoryText(code, true, true);
        if (code == -1)
            text = QStringLiteral("(") + text + QStringLiteral(")");
        entries.push_back({text, code});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const CategoryEntry& a, const CategoryEntry& b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

QString chosenFolder(const QString& path)
{
    if (path.isEmpty())
        return {};
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    p = QDir::cleanPath(p);
    if (p.size() > 1 && p.endsWith(QLatin1Char('/')) && !(p.size() == 3 && p[1] == QLatin1Char(':')))
        p.chop(1);
    if (p.size() == 2 && p[1] == QLatin1Char(':'))
        p += QLatin1Char('/');
    return p;
}

} // namespace corv::FileDialogRules
