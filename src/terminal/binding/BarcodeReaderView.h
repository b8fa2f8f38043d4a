#pragma once
// The scanner's camera view: the live picture of the device camera (through the media plugin)
// with every few frames handed to the decoder. Without a camera it offers to read a picture
// file instead, the desktop's way of holding a code up to a phone. Reports the texts of the
// first picture that holds a code, then stops until started again.
#include "terminal/binding/ZBarDecoder.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

class BarcodeReaderView : public QWidget
{
    Q_OBJECT
public:
    using SymbolsRead = std::function<void(const QStringList& texts)>;

    explicit BarcodeReaderView(QWidget* parent = nullptr);
    ~BarcodeReaderView() override;

    void setOnRead(SymbolsRead onRead) { m_onRead = std::move(onRead); }
    void start();
    void stop();
    bool isRunning() const { return m_running; }

    // The torch: a flag where the camera has none (a desktop).
    bool torchOn() const { return m_torch; }
    void setTorchOn(bool on);

    // Decodes one picture as if the camera had seen it; reports when it holds a code.
    // Returns the texts found.
    QStringList readImage(const QImage& image);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void frameArrived(const QImage& frame);
    void chooseFile();

    ZBarDecoder m_decoder;
    SymbolsRead m_onRead;
    QPointer<QObject> m_stream;
    QImage m_frame;
    QElapsedTimer m_sinceDecode;
    QPushButton* m_fileButton = nullptr;
    bool m_running = false;
    bool m_torch = false;
};
