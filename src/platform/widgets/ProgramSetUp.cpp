/*
 * Prepares a widgets program: it sets the application name, installs Qt's own translations for the
 * language of the program's texts, and installs the Qt prompter for message boxes.
 */
#include "ProgramSetUp.h"

#include "platform/Prompter.h"
#include "platform/widgets/QtPrompter.h"
#include "platform/widgets/QtTranslations.h"

#include <QCoreApplication>

namespace platform {

void setUpProgram(const QString &name, Qt::WindowModality boxModality)
{
    QCoreApplication::setApplicationName(name);
    installQtTranslations(programTextsLocale());
    setPrompter(std::make_unique<QtPrompter>(BoxesCanBeSeen(), boxModality));
}

} // namespace platform
