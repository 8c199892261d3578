#pragma once
// Handing a file to the desktop's mail program as the attachment of a new message.
//
// The program sends no mail itself: the desktop's mail program (started through xdg-email)
// opens its message window with the subject, the body text and the attachment, and the user
// addresses and sends the message there. The launcher is a service of the current AppContext so
// that tests install one that records the call instead of starting a program.

#include <QString>
#include <QStringList>

namespace corv {

class MailLauncher {
public:
    enum class Outcome { Started, NotInstalled, Failed };
    struct Result {
        Outcome outcome = Outcome::Started;
        int exitCode = 0;
    };
    virtual ~MailLauncher() = default;
    // Runs `program` with `arguments` and waits for it to hand the message over.
    virtual Result run(const QString& program, const QStringList& arguments);
};

MailLauncher& mailLauncher();

// xdg-email's arguments for a new message with subject, body and one attachment.
QStringList mailArguments(const QString& subject, const QString& body, const QString& attachment);

} // namespace corv
