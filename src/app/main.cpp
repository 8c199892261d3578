// Corvtrader: the main program.
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/ui/Guarded.h"
#include "core/ui/MessageBox.h"

#include <QMainWindow>

#include <memory>

namespace {

using Mainform = corv::ui::Guarded<QMainWindow>;

// Opens the main window shell.
std::unique_ptr<Mainform> startMainWindow()
{
    CORV_PROC("appMod", "Main");
    auto window = std::make_unique<Mainform>();
    window->setObjectName(QStringLiteral("Mainform"));
    window->setWindowTitle(corv::ui::programTitle());
    window->resize(1024, 700);
    window->show();
    return window;
}

} // namespace

int main(int argc, char** argv)
{
    corv::ui::GuardedApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Corvtrader"));

    std::unique_ptr<Mainform> mainform;
    corv::err::guard([&] { mainform = startMainWindow(); });
    if (!mainform)
        return corv::err::kEndExitCode;
    return app.exec();
}
