#include "core/program/ReportMail.h"

namespace corv::err {

namespace {

QChar sixBits(int v)
{
    return QChar(v == 0 ? 32 : v + 32);
}

// The address as it goes into a command: one line, no line breaks.
QString oneLine(const QString& s)
{
    QString t = s.trimmed();
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t;
}

} // namespace

QString uuencode(const QByteArray& bytes, const QString& fileName,
                 const std::function<void(int, int)>& progress)
{
    QString out = QStringLiteral("begin 664 ") + fileName + QLatin1Char('\n');
    const int total = int(bytes.size() / 45) + 1;
    for (int line = 0; line < total; ++line) {
        QByteArray chunk = bytes.mid(qsizetype(line) * 45, 45);
        out += QChar(int(chunk.size()) + 32);
        while (chunk.size() % 3 != 0)
            chunk.append(' ');
        for (qsizetype i = 0; i < chunk.size(); i += 3) {
            const int b1 = static_cast<unsigned char>(chunk[i]);
            const int b2 = static_cast<unsigned char>(chunk[i + 1]);
            const int b3 = static_cast<unsigned char>(chunk[i + 2]);
            out += sixBits(b1 / 4);
            out += sixBits((b1 % 4) * 16 + b2 / 16);
            out += sixBits((b2 % 16) * 4 + b3 / 64);
            out += sixBits(b3 % 64);
        }
        out += QLatin1Char('\n');
        if (progress)
            progress(line + 1, total);
    }
    out += QStringLiteral("'\nend\n");
    return out;
}

SmtpConversation::SmtpConversation(QString email, QString recipient, QString subject,
                                   QString description, QString encodedReport)
    : email_(oneLine(email)),
      recipient_(oneLine(recipient)),
      subject_(oneLine(subject)),
      description_(std::move(description)),
      encoded_(std::move(encodedReport))
{
}

QStringList SmtpConversation::messagePieces() const
{
    QStringList pieces;
    pieces << QStringLiteral("From: ") + email_ + QLatin1Char('\n');
    pieces << QStringLiteral("To: ") + recipient_ + QLatin1Char('\n');
    pieces << QStringLiteral("Subject: ") + subject_ + QStringLiteral("\n\r\n");
    const QString body = description_ + QStringLiteral("\r\n\r\n") + encoded_;
    for (QString piece : body.split(QStringLiteral("\r\n"))) {
        // A line that begins with a full stop is doubled at its start, so that the server does
        // not take it for the end of the message or strip the stop.
        piece.replace(QStringLiteral("\n."), QStringLiteral("\n.."));
        if (piece.startsWith(QLatin1Char('.')))
            piece.prepend(QLatin1Char('.'));
        pieces << piece + QLatin1Char('\n');
    }
    pieces << QStringLiteral(".\r\n");
    return pieces;
}

SmtpConversation::Step SmtpConversation::onReply(const QString& reply)
{
    Step s;
    const QString code = reply.left(3);
    const bool positive = code == QStringLiteral("220") || code == QStringLiteral("250")
        || code == QStringLiteral("354");
    if (!positive || state_ == 6) {
        s.close = true;
        s.finished = true;
        s.success = state_ == 6;
        return s;
    }
    const QString crlf = QStringLiteral("\r\n");
    switch (state_) {
    case 0: {
        const qsizetype at = email_.indexOf(QLatin1Char('@'));
        s.writes << QStringLiteral("HELO ") + (at < 0 ? email_ : email_.left(at)) + crlf;
        break;
    }
    case 1:
        s.writes << QStringLiteral("MAIL FROM:") + email_ + crlf;
        break;
    case 2:
        s.writes << QStringLiteral("RCPT TO:") + recipient_ + crlf;
        break;
    case 3:
        s.writes << QStringLiteral("DATA") + crlf;
        break;
    case 4:
        s.writes = messagePieces();
        encoded_.clear();
        break;
    case 5:
        s.writes << QStringLiteral("QUIT") + crlf;
        break;
    }
    ++state_;
    return s;
}

} // namespace corv::err
