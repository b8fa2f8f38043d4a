#pragma once
// Qt's own texts (a text field's context menu, the buttons of the standard dialogs) in the
// program's language, Chinese, whatever the desktop's language is.
class QTranslator;

class ToolkitTranslations
{
public:
    ToolkitTranslations() = delete;

    // Loads the system's Chinese translations of Qt and installs them on the application,
    // which owns them; nullptr (and a log line) when they are not installed.
    static QTranslator* install();
};
