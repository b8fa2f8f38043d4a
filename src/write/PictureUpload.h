#pragma once
// Uploads a write's pictures side by side before the write itself. When some fail the user is
// asked whether to upload those again ("重新上传") or stop ("取消"). Each run starts empty, so a
// stopped run leaves no names behind for the next one.
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

struct UploadedPictures {
    // The service's names in the order of the pictures given.
    QStringList names;
    // Each name up to its first ';': the picture's address.
    QStringList urls;
    // [{"pic_url", "pic_index" from 1}] as the publishing pairs take them.
    QVariantList pictureList() const;
    // The addresses, each followed by ','.
    QString urlText() const;
};

class PictureUpload : public QObject
{
    Q_OBJECT
public:
    // ok false: the user stopped after a failure.
    using Done = std::function<void(bool ok, const UploadedPictures& pictures)>;
    // One picture's upload; answers its name, or an empty one on failure. The request layer's
    // image upload by default; tests put their own.
    using Uploader = std::function<void(const QImage& image, std::function<void(QString)> answer)>;

    explicit PictureUpload(QObject* parent = nullptr);

    // The request layer's image upload of one picture, judged: its stored name ("Message" of
    // a "Status" 1 answer, "address;..."), or an empty one when it was not stored.
    static void uploadToService(const QImage& image, std::function<void(QString)> answer);

    void setUploader(Uploader uploader) { m_uploader = std::move(uploader); }
    // Starts a run; a run already going is abandoned (its answers are dropped).
    void start(const QList<QImage>& images, Done done);
    bool isRunning() const { return m_running; }

private:
    struct Run;
    void uploadSome(const std::shared_ptr<Run>& run, QList<int> indexes);
    void finish(const std::shared_ptr<Run>& run);

    Uploader m_uploader;
    std::shared_ptr<Run> m_current;
    bool m_running = false;
};
