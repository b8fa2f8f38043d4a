/*
 * Uploads a batch of pictures in rounds and reports once, with all names or with none. Each round
 * sends its pictures without waiting between them, and the answer that empties the waiting list
 * calls finish(), which either delivers the result or asks the user about a further round with the
 * failed ones. The callbacks share the Run and compare it with m_current, so answers to a replaced
 * run change nothing.
 */
#include "write/PictureUpload.h"

#include "net/Connector.h"
#include "net/RequestPresenter.h"
#include "platform/Dispatch.h"

struct PictureUpload::Run {
    QList<QImage> images;
    QStringList names;  // one slot per image, empty until uploaded
    QList<int> waiting; // indexes of this round still unanswered
    QList<int> failed;
    Done done;
};

QVariantList UploadedPictures::pictureList() const
{
    QVariantList list;
    for (int i = 0; i < urls.size(); ++i) {
        list.append(QVariantMap{{QStringLiteral("pic_url"), urls.at(i)},
                                {QStringLiteral("pic_index"), i + 1}});
    }
    return list;
}

// The last address gets a comma too: "a" and "b" give "a,b,", and no addresses give an empty text.
QString UploadedPictures::urlText() const
{
    QString text;
    for (const QString& url : urls) {
        text += url + QLatin1Char(',');
    }
    return text;
}

PictureUpload::PictureUpload(QObject* parent) : QObject(parent)
{
    m_uploader = &PictureUpload::uploadToService;
}

void PictureUpload::uploadToService(const QImage& image, std::function<void(QString)> answer)
{
    Connector::uploadImageWithImage(
        image,
        [answer = std::move(answer)](std::optional<QVariantMap> reply, std::optional<Error> error) {
            // A reply without "Status" reads as 0 and so counts as a failure.
            if (!error && reply && reply->value(QStringLiteral("Status")).toInt() == 1) {
                answer(reply->value(QStringLiteral("Message")).toString());
            } else {
                answer(QString());
            }
        });
}

void PictureUpload::start(const QList<QImage>& images, Done done)
{
    auto run = std::make_shared<Run>();
    run->images = images;
    run->names = QStringList(images.size(), QString());
    run->done = std::move(done);
    // Replacing the current run drops the earlier one without calling its done.
    m_current = run;
    m_running = true;
    QList<int> all;
    for (int i = 0; i < images.size(); ++i) {
        all.append(i);
    }
    uploadSome(run, all);
}

void PictureUpload::uploadSome(const std::shared_ptr<Run>& run, QList<int> indexes)
{
    // By value: a retry passes the run's own failed list, which is cleared here.
    run->failed.clear();
    // Filled before the first upload goes out, so an uploader that answers within the call can't
    // end the round while other pictures are still unsent.
    run->waiting = indexes;
    if (indexes.isEmpty()) {
        // Nothing to upload is a complete upload, answered later like any other.
        QPointer<PictureUpload> self(this);
        dispatchMain([self, run] {
            if (self) {
                self->finish(run);
            }
        });
        return;
    }
    QPointer<PictureUpload> self(this);
    for (int index : indexes) {
        auto answer = [self, run, index](const QString& name) {
            // The waiting check also ignores a second answer for the same picture, which would
            // otherwise finish the round twice.
            if (!self || self->m_current != run || !run->waiting.contains(index)) {
                return;
            }
            run->waiting.removeOne(index);
            if (name.isEmpty()) {
                run->failed.append(index);
            } else {
                // Answers may come in any order; writing by index keeps the names in the order of
                // the pictures.
                run->names[index] = name;
            }
            if (run->waiting.isEmpty()) {
                self->finish(run);
            }
        };
        const QImage image = run->images.at(index);
        if (image.isNull()) {
            // The request layer sends nothing for an empty picture and never answers.
            dispatchMain([answer] { answer(QString()); });
            continue;
        }
        m_uploader(image, answer);
    }
}

void PictureUpload::finish(const std::shared_ptr<Run>& run)
{
    if (m_current != run) {
        return;
    }
    if (run->failed.isEmpty()) {
        UploadedPictures pictures;
        pictures.names = run->names;
        for (const QString& name : run->names) {
            // "a;b" gives "a"; a name without ';' is taken whole.
            const qsizetype cut = name.indexOf(QLatin1Char(';'));
            pictures.urls.append(cut < 0 ? name : name.left(cut));
        }
        // The state is cleared before done is called, so done may start a new run without having
        // it wiped here.
        m_running = false;
        m_current.reset();
        if (run->done) {
            run->done(true, pictures);
        }
        return;
    }
    // Failures were appended as they came in; sorted, a retry goes out in picture order.
    std::sort(run->failed.begin(), run->failed.end());
    QPointer<PictureUpload> self(this);
    RequestPresenter::current()->showTitle(
        QStringLiteral("提示"), QStringLiteral("你有%1张图片上传失败").arg(run->failed.size()),
        QStringLiteral("取消"), QStringLiteral("重新上传"), false, [self, run](int buttonIndex) {
            if (!self || self->m_current != run) {
                return;
            }
            if (buttonIndex == 1) {
                // Names already stored stay in their slots: if pictures 1 and 3 of five failed,
                // only those two are sent again.
                self->uploadSome(run, run->failed);
                return;
            }
            // Until the user answers, isRunning() stays true; stopping hands over no pictures,
            // even those that were stored.
            self->m_running = false;
            self->m_current.reset();
            if (run->done) {
                run->done(false, {});
            }
        });
}
