// Qt's own texts speak the program's Chinese once its translations are installed: a text
// field's context menu is the one every user meets.
#include "platform/ToolkitTranslations.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

// Installs the translator, builds a text field's standard context menu and checks that its action
// texts have lost their English words and include the Chinese one for paste.
TEST(ToolkitTranslations, TextFieldMenuSpeaksChinese)
{
    QTranslator* translator = ToolkitTranslations::install();
    ASSERT_NE(translator, nullptr) << "the Qt translations package is not installed";
    QLineEdit field;
    field.setText(QStringLiteral("abc"));
    // Qt hands ownership of this menu to the caller.
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            texts << action->text();
        }
    }
    // The texts are already copied, so the translator goes before the assertions: a failed ASSERT
    // returns at once and would leave it installed for later tests.
    QCoreApplication::removeTranslator(translator);
    delete translator;

    ASSERT_FALSE(texts.isEmpty());
    for (const QString& text : texts) {
        EXPECT_FALSE(text.contains(QLatin1String("Undo")) ||
                     text.contains(QLatin1String("Paste")) ||
                     text.contains(QLatin1String("Select All")))
            << text.toStdString();
    }
    EXPECT_TRUE(texts.join(QString()).contains(QStringLiteral("粘贴")))
        << texts.join('|').toStdString();
}
