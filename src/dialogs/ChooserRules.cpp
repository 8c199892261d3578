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

float dialogWidth(double twipsPerPixelX, bool printer)
{
    return float((12 - twipsPerPixelX) * 130 + (printer ? 7000 : 6800));
}

CommonPlacement placeCommonDialog(bool printer, bool tutorOn, const Geometry& m, float screenWidth,
                                  float screenHeight, float dialogwidth, float formHeight)
{
    CommonPlacement p;
    const float shift = printer ? 750.0f : 0.0f;
    const float top = printer ? m.top + m.height / 2 - 2300 - 750 : m.top + m.height / 2 - 2500;
    if (!tutorOn) {
        p.left = m.left + m.width / 2 - dialogwidth / 2 - shift;
        p.top = top;
        return p;
    }
    // Single precision, as the comparison is made.
    if (float(screenWidth * 2.0f / 3.0f) > dialogwidth) {
        p.left = screenWidth * 0.335f - shift - dialogwidth / 2;
        p.top = printer ? m.top + m.height / 2 - formHeight / 2 : top;
        p.tutor = TutorCall::SetTutor;
        return p;
    }
    p.left = printer ? -720.0f : 30.0f;
    p.top = top;
    p.tutor = TutorCall::SetTutorPos;
    p.x = dialogwidth + 60;
    p.y = 0;
    p.dx = screenWidth - (dialogwidth + 60);
    p.dy = screenHeight * 0.95f;
    return p;
}

QStringList nameFilters(const QString& filter, QChar separator)
{
    QStringList items = filter.split(separator);
    while (!items.isEmpty() && items.constLast().isEmpty())
        items.removeLast();
    QStringList out;
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        QStringList patterns = items[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pt : patterns)
            pt = pt.trimmed();
        out << items[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

int filterPosition(int filterindex, int filterCount)
{
    return (filterindex >= 1 && filterindex <= filterCount) ? filterindex - 1 : 0;
}

namespace {

QString folderAndNames(const QStringList& files, QStringList& names)
{
    const QString first = files.constFirst();
    const qsizetype cut = first.lastIndexOf(QLatin1Char('/'));
    const QString folder = cut <= 0 ? first.left(cut + 1) : first.left(cut);
    for (const QString& f : files)
        names << f.mid(f.lastIndexOf(QLatin1Char('/')) + 1);
    return folder;
}

} // namespace

QString controlFileName(const QStringList& files)
{
    if (files.isEmpty())
        return {};
    if (files.size() == 1)
        return files.constFirst();
    QStringList names;
    const QString folder = folderAndNames(files, names);
    return folder + QChar(0) + names.join(QChar(0));
}

QString lastPathOf(const QString& fileName)
{
    const qsizetype nul = fileName.indexOf(QChar(0));
    if (nul >= 0)
        return fileName.left(nul);
    qsizetype cut = -1;
    for (qsizetype i = fileName.size() - 1; i >= 0; --i)
        if (fileName[i] == QLatin1Char('/') || fileName[i] == QLatin1Char('\\')) {
            cut = i;
            break;
        }
    return cut < 0 ? QString() : fileName.left(cut);
}

QString apiOpenResult(const QStringList& files)
{
    if (files.isEmpty())
        return {};
    QString text;
    if (files.size() == 1) {
        text = files.constFirst() + QChar(0);
    } else {
        QStringList names;
        text = folderAndNames(files, names) + QChar(0);
        for (const QString& n : names)
            text += n + QChar(0);
        text += QChar(0);
    }
    return text.size() > 1024 ? QString() : text;
}

QString replaceQuestion(const QString& path)
{
    return path + QStringLiteral(" already exists.") + QChar(13) + QStringLiteral("Do you want to replace it?");
}

bool hasInvalidFileNameChar(const QString& name)
{
    for (QChar c : name)
        if (QStringLiteral("\\/:*?\"<>|").contains(c))
            return true;
    return false;
}

QString invalidFileNameMessage(const QString& name, const QString& createdname)
{
    return QStringLiteral("The name you entered (") + name +
           QStringLiteral(") is not a valid name.  Because the name is used to create a ") + createdname +
           QStringLiteral(", you must only include valid windows file name characters in the name.  Please enter "
                          "another name.") +
           QChar(13) + QChar(13) + QStringLiteral("Invalid Characters are \\ / : * ? ") + QChar(34) +
           QStringLiteral(" < > |");
}

QString templatePath(const QString& pathname, const QString& relativePath, const QString& name,
                     const QString& extension)
{
    QString p = pathname + QLatin1Char('/');
    if (!relativePath.isEmpty())
        p += relativePath + QLatin1Char('/');
    return p + name + QLatin1Char('.') + extension;
}

QString templateOverwriteQuestion(const QString& path)
{
    return QStringLiteral("The template file ") + path +
           QStringLiteral(" already exists.  Did you want to write over the existing template file?");
}

} // namespace corv::FileDialogRules
