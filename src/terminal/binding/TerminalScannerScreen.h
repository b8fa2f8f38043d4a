#pragma once
// The scanner that adds a terminal: the camera view under a square window with a moving scan
// line, the torch and "手动输入". A code read hands its text on as the IMEI of the manual-entry
// screen.
#include "ui/FormScreen.h"

class BarcodeReaderView;
class Button;
class QLabel;
class QTimer;
class QVariantAnimation;

class TerminalScannerScreen : public FormScreen
{
    Q_OBJECT
public:
    explicit TerminalScannerScreen(QWidget* parent = nullptr);

    BarcodeReaderView* readerView() const { return m_readerView; }
    QWidget* scanLine() const { return m_QrCodeline; }
    Button* torchButton() const { return m_torchButton; }
    bool isTimerRunning() const;
    // The scan window in the screen's coordinates.
    QRect scanWindow() const;

    void openLight();
    void createTimer();
    void stopTimer();
    // A read code: its first text becomes the IMEI of a new manual-entry screen.
    void didReadSymbols(const QStringList& texts);
    void navBarButtonItemAction(QObject* sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void addLayer();
    void moveUpAndDownLine();
    void pushManualEntry(const QString* imei);

    static constexpr int kBianju = 50;
    static constexpr double kBili = 1.0;

    BarcodeReaderView* m_readerView = nullptr;
    QWidget* m_overlay = nullptr;
    QWidget* m_QrCodeline = nullptr;
    QLabel* m_hint = nullptr;
    Button* m_torchButton = nullptr;
    QTimer* m_timer = nullptr;
    QVariantAnimation* m_lineAnimation = nullptr;
};
