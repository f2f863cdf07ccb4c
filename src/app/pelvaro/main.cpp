#include "editor/widgets/PelvaroStart.h"
#include "platform/EndSignals.h"
#include "platform/QuietQtNotices.h"
#include "platform/widgets/ProgramSetUp.h"
#include "shared/ConstStr.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    platform::quietQtNotices();
    QApplication app(argc, argv);
    // Before any window or thread: the texts are never written after this.
    zentavo::LoadLanguageTexts(zentavo::LanguageFilePath());
    platform::setUpProgram(QStringLiteral("Pelvaro"));
    // A logout's SIGTERM ends the editor between two of its steps: a save
    // under way is whole first, unsaved edits are not saved.
    platform::EndSignals endSignals;
    QObject::connect(&endSignals, &platform::EndSignals::endRequested, &app, [] { QCoreApplication::exit(1); });
    const auto form = pelvo::StartPelvaro(app.arguments().mid(1));
    return app.exec();
}
