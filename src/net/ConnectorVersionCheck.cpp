// The version check: compares the program's version with the service's latest release and
// offers the update, mandatory on a major or minor change, optional on a smaller one.
#include "net/Connector.h"
#include "net/HTMLText.h"
#include "net/NetLog.h"
#include "net/RequestPresenter.h"
#include "net/URLRequest.h"
#include "platform/LogForm.h"
#include "platform/UserDefaults.h"
#include "platform/WebSystemOpener.h"

#include <QCoreApplication>
#include <QStringList>
#include <QUrl>

namespace
{

const QString kForceUpdateKey = QStringLiteral("isNeedForceUpdate");
const QString kUpdateKey = QStringLiteral("isNeedUpdate");
const QString kLastCheckedVersionKey = QStringLiteral("LastCheckedVersionKey");
const QString kUpdateTitle = QStringLiteral("更新提示");

// Versions may have fewer than four parts; a missing part compares as empty.
QString part(const QStringList& parts, int index)
{
    return index < parts.size() ? parts.at(index) : QString();
}

bool isMandatory(const QStringList& mine, const QStringList& latest)
{
    return part(mine, 0) != part(latest, 0) || part(mine, 1) != part(latest, 1);
}

bool isOptional(const QStringList& mine, const QStringList& latest)
{
    return part(mine, 2) != part(latest, 2) || part(mine, 3) != part(latest, 3);
}

// The address comes from a reply over plain HTTP: only a web address is handed on, never a
// local file or another scheme's program.
void openDownload(const QString& downloadUrl)
{
    if (!downloadUrl.isEmpty()) {
        WebSystemOpener::openURL(downloadUrl);
    }
}

void handleVersionReply(const QVariantMap& reply, const Connector::VersionBlock& block)
{
    const QVariant versionValue = reply.value(QStringLiteral("version"));
    if (versionValue.typeId() != QMetaType::QString) {
        // Not a version reply (an error page's JSON, say): nothing to compare, nothing to offer.
        LPLOG(lcNet) << "版本信息无效:" << platform::logForm(reply);
        return;
    }
    const QString latest = versionValue.toString();
    const QStringList mine = QCoreApplication::applicationVersion().split(u'.');
    const QStringList theirs = latest.split(u'.');
    if (block) {
        block(latest);
    }
    const QString downloadUrl = reply.value(QStringLiteral("download_url")).toString();
    const QString notes = HTMLText::plainText(reply.value(QStringLiteral("context")).toString());
    UserDefaults& defaults = UserDefaults::standardUserDefaults();

    if (isMandatory(mine, theirs)) {
        RequestPresenter::current()->showTitle(kUpdateTitle, notes, QString(),
                                               QStringLiteral("更新"), true,
                                               [downloadUrl](int buttonIndex) {
                                                   if (buttonIndex >= 0) {
                                                       openDownload(downloadUrl);
                                                   }
                                               });
        defaults.setBool(true, kForceUpdateKey);
        defaults.synchronize();
    } else if (isOptional(mine, theirs) &&
               latest != defaults.stringForKey(kLastCheckedVersionKey)) {
        RequestPresenter::current()->showTitle(
            kUpdateTitle, notes, QStringLiteral("否"), QStringLiteral("是"), true,
            [latest, downloadUrl](int buttonIndex) {
                if (buttonIndex == 0) {
                    UserDefaults::standardUserDefaults().setObject(latest, kLastCheckedVersionKey);
                    UserDefaults::standardUserDefaults().synchronize();
                } else if (buttonIndex == 1) {
                    openDownload(downloadUrl);
                }
            });
        defaults.setBool(true, kUpdateKey);
        defaults.synchronize();
    }
}

} // namespace

void Connector::checkVersion()
{
    checkVersionWithBlock(nullptr);
}

void Connector::checkVersionWithBlock(VersionBlock block)
{
    URLRequest request;
    request.request.setUrl(
        QUrl(QStringLiteral("http://") + versionHost() + QStringLiteral("/Version.svc/version/1")));
    postDataWithPath(
        request, false,
        [block = std::move(block)](std::optional<QVariantMap> reply, std::optional<Error>) {
            // A loading error, a body that is not JSON or the no-network refusal:
            // no update is offered and the block stays silent.
            if (reply) {
                handleVersionReply(*reply, block);
            }
        });
}
