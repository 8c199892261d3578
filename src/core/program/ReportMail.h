#pragma once
// Mailing an error report: the uuencoded report file and the SMTP conversation that sends it.
// Both are plain computation; the report dialog drives them with its socket.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace corv::err {

// The report file uuencoded: "begin 664 <name>" LF, lines of 45 bytes (the last one holding the
// rest, possibly nothing), each a length character and four characters per three bytes (padded
// with spaces; a six-bit 0 written as a space), LF; then "'" LF "end" LF.
// `progress` (when given) is told the lines done and the number of lines after every line.
QString uuencode(const QByteArray& bytes, const QString& fileName,
                 const std::function<void(int done, int total)>& progress = {});

// The mail conversation: each reply of the server (only its first three characters count)
// gives the next command.
class SmtpConversation {
public:
    SmtpConversation(QString email, QString recipient, QString subject, QString description,
                     QString encodedReport);

    struct Step {
        QStringList writes;    // texts to write to the socket, in order
        bool close = false;    // close the connection
        bool finished = false; // the conversation is over
        bool success = false;  // ... and the report went out
    };

    Step onReply(const QString& reply);
    int state() const { return state_; }

    // The message of the DATA step (each piece a separate write), with the closing ".".
    QStringList messagePieces() const;

private:
    QString email_;
    QString recipient_;
    QString subject_;
    QString description_;
    QString encoded_;
    int state_ = 0;
};

} // namespace corv::err
