#include "dialogs/Module1.h"

#include <QFont>
#include <QLocale>
#include <QVariant>
#include <QWidget>

#include <utility>

namespace corv::Module1 {

int32_t charsetOfLocale(int32_t lcid)
{
    static const std::pair<int32_t, int32_t> table[] = {
        {1025, 178}, {1028, 136}, {1029, 238}, {1032, 161}, {1037, 177}, {1038, 238},
        {1041, 128}, {1042, 129}, {1045, 238}, {1048, 238}, {1049, 204}, {1050, 238},
        {1051, 238}, {1054, 222}, {1055, 162}, {1060, 238}, {1066, 163}, {2052, 134},
    };
    for (const auto& [id, set] : table)
        if (id == lcid)
            return set;
    return 1;
}

int32_t GetUserDefaultLCID()
{
    struct Row {
        QLocale::Language language;
        QLocale::Territory territory;
        int32_t lcid;
    };
    static const Row rows[] = {
        {QLocale::Arabic, QLocale::SaudiArabia, 1025}, {QLocale::Chinese, QLocale::Taiwan, 1028},
        {QLocale::Czech, QLocale::Czechia, 1029},      {QLocale::Greek, QLocale::Greece, 1032},
        {QLocale::Hebrew, QLocale::Israel, 1037},      {QLocale::Hungarian, QLocale::Hungary, 1038},
        {QLocale::Japanese, QLocale::Japan, 1041},     {QLocale::Korean, QLocale::SouthKorea, 1042},
        {QLocale::Polish, QLocale::Poland, 1045},      {QLocale::Romanian, QLocale::Romania, 1048},
        {QLocale::Russian, QLocale::Russia, 1049},     {QLocale::Croatian, QLocale::Croatia, 1050},
        {QLocale::Slovak, QLocale::Slovakia, 1051},    {QLocale::Thai, QLocale::Thailand, 1054},
        {QLocale::Turkish, QLocale::Turkey, 1055},     {QLocale::Slovenian, QLocale::Slovenia, 1060},
        {QLocale::Vietnamese, QLocale::Vietnam, 1066}, {QLocale::Chinese, QLocale::China, 2052},
    };
    const QLocale l = QLocale::system();
    for (const Row& r : rows)
        if (l.language() == r.language && l.territory() == r.territory)
            return r.lcid;
    return 1033;
}

int32_t GetLocaleCharset()
{
    return charsetOfLocale(GetUserDefaultLCID());
}

int32_t fontCharset(const QWidget* obj)
{
    const QVariant v = obj->property("FontCharset");
    return v.isValid() ? v.toInt() : 1;
}

void SetFontCharset(QWidget* obj, int32_t chset)
{
    QString name;
    switch (chset) {
    case 134:
        name = QStringLiteral(u"\u5B8B\u4F53");
        break;
    case 136:
        name = QStringLiteral(u"\u65B0\u7D30\u660E\u9AD4");
        break;
    case 128:
        name = QStringLiteral(u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF");
        break;
    case 129:
        name = QStringLiteral(u"\uAD74\uB9BC");
        break;
    default:
        obj->setProperty("FontCharset", chset);
        return;
    }
    QFont f = obj->font();
    f.setFamily(name);
    f.setPointSize(9);
    obj->setFont(f);
}

} // namespace corv::Module1
