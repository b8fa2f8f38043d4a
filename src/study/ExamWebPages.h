#pragma once
// The exam chart pages that ship with the program: where each lives, which page references a
// page may hand back through "jsredirect", and how a page learns the service's web host.
#include <QString>
#include <QUrl>
#include <functional>

class WebViewFactory;

class ExamWebPages
{
public:
    ExamWebPages() = delete;

    // The engine's web views; none where no engine can be loaded.
    using WebViewSource = std::function<WebViewFactory*()>;

    // The resources of the pages and of the chart library, once per process.
    static void initResources();
    // The address of a chart page with the query (without its "?"); invalid for a name that is
    // not one of the chart pages.
    static QUrl pageUrl(const QString& fileName, const QString& query);
    // A page reference as pages pass it: the file name before the first "?" and the query
    // after the last one (without any "?", the whole text is both).
    static QString fileNameOf(const QString& reference);
    static QString queryOf(const QString& reference);
    // Only a bare file name of one of the chart pages: no folder ("/" or "\"), no "..", no
    // scheme; anything else opens nothing.
    static bool isChartPageName(const QString& fileName);
    // The script that hands a loaded page the name of the exam it shows (where the opener knows
    // it: the service's per-student results do not carry it) and the service's web host it
    // reads its data from.
    static QString startScript(const QString& webHost, const QString& examName = QString());
};
