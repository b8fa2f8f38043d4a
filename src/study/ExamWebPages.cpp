/*
 * Finds the bundled chart pages and writes the script that starts one. A page reference is split
 * by fileNameOf and queryOf, and pageUrl builds an address from such parts only after
 * isChartPageName has accepted the name. The resources are registered on the first check that
 * needs them.
 */
#include "study/ExamWebPages.h"

#include "study/ExamValue.h"

#include <QFile>
#include <mutex>

// Q_INIT_RESOURCE may not be used inside a namespace, hence a function at file level.
static void registerExamPageResources()
{
    Q_INIT_RESOURCE(ExamPages);
    Q_INIT_RESOURCE(ExamChartLibrary);
}

void ExamWebPages::initResources()
{
    static std::once_flag once;
    std::call_once(once, registerExamPageResources);
}

bool ExamWebPages::isChartPageName(const QString& fileName)
{
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) ||
        fileName.contains(QLatin1Char('\\')) || fileName.contains(QLatin1String("..")) ||
        fileName.contains(QLatin1Char(':')) || !fileName.endsWith(QLatin1String(".html"))) {
        return false;
    }
    // The lookup below sees the pages only once their resources are registered.
    initResources();
    return QFile::exists(QStringLiteral(":/exam/") + fileName);
}

QUrl ExamWebPages::pageUrl(const QString& fileName, const QString& query)
{
    if (!isChartPageName(fileName)) {
        return {};
    }
    QUrl url(QStringLiteral("qrc:/exam/") + fileName);
    url.setQuery(query);
    return url;
}

QString ExamWebPages::fileNameOf(const QString& reference)
{
    const qsizetype question = reference.indexOf(QLatin1Char('?'));
    return question < 0 ? reference : reference.left(question);
}

QString ExamWebPages::queryOf(const QString& reference)
{
    // Searches from the end, unlike fileNameOf: "a.html?x=1?y=2" gives the query "y=2" and the
    // file name "a.html".
    const qsizetype question = reference.lastIndexOf(QLatin1Char('?'));
    return question < 0 ? reference : reference.mid(question + 1);
}

QString ExamWebPages::startScript(const QString& webHost, const QString& examName)
{
    // The name first: the page starts its work once it has the host.
    QString script;
    // An empty name adds no call. The typeof tests let the script run without an error on a page
    // that lacks either function.
    if (!examName.isEmpty()) {
        script = QStringLiteral("if (typeof setExamName === 'function') { setExamName(%1); } ")
                     .arg(ExamValue::scriptString(examName));
    }
    return script +
           QStringLiteral("if (typeof setServiceHost === 'function') { setServiceHost(%1); }")
               .arg(ExamValue::scriptString(webHost));
}
