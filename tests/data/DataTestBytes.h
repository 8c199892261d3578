#pragma once
// Helpers of the data-source tests: little-endian values and fixed-width text fields written
// byte by byte, and a view that records what the program's progress object shows.
#include "core/helpers/Progress.h"

#include <QByteArray>
#include <QStringList>

#include <cstring>

namespace corv::test {

template <class T>
void put(QByteArray& out, T v)
{
    char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    out.append(b, sizeof v);
}

// A text cut to `width` bytes and padded with blanks.
inline void putText(QByteArray& out, const char* text, int width)
{
    const QByteArray t = QByteArray(text).left(width);
    out.append(t).append(QByteArray(width - t.size(), ' '));
}

class RecordingProgressView : public ProgressView {
public:
    QStringList events;
    void progressShown(const QString& caption) override { events << QStringLiteral("show ") + caption; }
    void progressPercent(int32_t p) override { events << QString::number(p); }
    void progressHidden() override { events << QStringLiteral("hide"); }
};

} // namespace corv::test
