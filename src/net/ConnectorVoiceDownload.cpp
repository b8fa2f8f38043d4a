// The voice download of Connector: a voice message's file, bounded to what a voice message can
// be, kept in memory or written to its file as it arrives, and given up with its owner.
#include "net/Connector.h"
#include "net/NetLog.h"
#include "net/URLLoading.h"
#include "net/URLRequest.h"
#include "platform/Dispatch.h"

#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QUrl>

namespace
{

constexpr int kVoiceTimeoutMs = 60000;

// Takes each piece of the body as it arrives; false stops the transfer.
using VoiceChunk = std::function<bool(const QByteArray& chunk)>;
using VoiceEnd = std::function<void(std::optional<Error> error)>;

Error voiceError(const QString& text)
{
    return Error{URLLoading::errorDomain(), URLLoading::kUnknown, text, {}};
}

// One transfer on the main thread. With an owner it ends when the owner goes, without a word.
void fetchVoice(QObject* owner, const QUrl& address, VoiceChunk chunk, VoiceEnd end)
{
    URLRequest request;
    request.request.setUrl(address);
    request.request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                                 QNetworkRequest::AlwaysNetwork);
    request.timeoutMs = kVoiceTimeoutMs;
    QNetworkReply* reply = URLLoading::send(request);

    struct State {
        qint64 received = 0;
        std::optional<Error> refused;
        bool ownerGone = false;
    };
    auto state = std::make_shared<State>();
    if (owner) {
        QObject::connect(owner, &QObject::destroyed, reply, [reply, state] {
            state->ownerGone = true;
            if (reply->isRunning()) {
                reply->abort();
            }
        });
    }
    auto refuse = [reply, state](const QString& text) {
        if (!state->refused) {
            state->refused = voiceError(text);
        }
        if (reply->isRunning()) {
            reply->abort();
        }
    };
    // A length announced past the bound is refused before the body comes.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuse] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > Connector::kMaxVoiceBytes) {
            refuse(QStringLiteral("语音文件过大"));
        }
    });
    auto take = [reply, state, chunk, refuse] {
        if (state->refused || state->ownerGone) {
            return;
        }
        const QByteArray bytes = reply->readAll();
        state->received += bytes.size();
        if (state->received > Connector::kMaxVoiceBytes) {
            refuse(QStringLiteral("语音文件过大"));
        } else if (!bytes.isEmpty() && !chunk(bytes)) {
            refuse(QStringLiteral("语音文件无法保存"));
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, state, take, end] {
        reply->deleteLater();
        if (state->ownerGone) {
            return;
        }
        std::optional<Error> error = state->refused;
        if (!error) {
            error = URLLoading::loadingError(reply);
        }
        if (!error) {
            take();
            error = state->refused;
        }
        // Sizes only: the bytes of a recording are no text for the log.
        LPLOG(lcNet) << "语音下载:" << state->received << "bytes --"
                     << (error ? error->localizedDescription : QStringLiteral("ok"));
        end(error);
    });
}

// Runs on the main thread, where the transfers and their owners live; an address that cannot
// be fetched is answered there too, later, like any other failure.
void startVoice(QPointer<QObject> owner, bool owned, const QString& url, VoiceChunk chunk,
                VoiceEnd end)
{
    const QUrl address(url);
    dispatchMain(
        [owner, owned, address, url, chunk = std::move(chunk), end = std::move(end)]() mutable {
            if (owned && !owner) {
                return;
            }
            if (url.isEmpty() || !address.isValid() || address.isRelative()) {
                LPLOG(lcNet) << "语音地址无效:" << url;
                end(voiceError(QStringLiteral("语音地址无效")));
                return;
            }
            fetchVoice(owner.data(), address, std::move(chunk), std::move(end));
        });
}

} // namespace

void Connector::downloadAudio(const QString& url, DataResponseBlock block)
{
    auto bytes = std::make_shared<QByteArray>();
    startVoice(
        nullptr, false, url,
        [bytes](const QByteArray& chunk) {
            bytes->append(chunk);
            return true;
        },
        [bytes, block = std::move(block)](std::optional<Error> error) {
            if (!block) {
                return;
            }
            if (error) {
                block(std::nullopt, error);
            } else {
                block(*bytes, std::nullopt);
            }
        });
}

void Connector::downloadAudioToFile(QObject* owner, const QString& url, const QString& path,
                                    FileResponseBlock block)
{
    // The file is written beside its place and put there only once it is whole.
    auto file = std::make_shared<std::unique_ptr<QSaveFile>>();
    startVoice(
        owner, owner != nullptr, url,
        [file, path](const QByteArray& chunk) {
            if (!*file) {
                *file = std::make_unique<QSaveFile>(path);
                if (!(*file)->open(QIODevice::WriteOnly)) {
                    return false;
                }
            }
            return (*file)->write(chunk) == chunk.size();
        },
        [file, path, block = std::move(block)](std::optional<Error> error) {
            bool stored = false;
            if (!error) {
                if (!*file) {
                    // An empty body still names an empty file, which decodes to nothing.
                    *file = std::make_unique<QSaveFile>(path);
                    (*file)->open(QIODevice::WriteOnly);
                }
                stored = (*file)->commit();
            } else if (*file) {
                (*file)->cancelWriting();
            }
            file->reset();
            if (block) {
                block(stored, error);
            }
        });
}
