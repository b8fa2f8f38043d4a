/*
 * Builds the scanning screen and runs the camera, the scan line and the torch only while it is
 * showing. viewDidLoad creates the widgets, resizeEvent places them, and appearing or disappearing
 * starts or stops the reader and the line's timer. scanWindow is the one source of the window's
 * geometry for the overlay, the hint and the scan line. A read goes through didReadSymbols to
 * pushManualEntry, which the right navigation item also uses, but without an IMEI.
 */
#include "terminal/binding/TerminalScannerScreen.h"

#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "terminal/TerminalPictures.h"
#include "terminal/binding/BarcodeReaderView.h"
#include "terminal/binding/ManualTerminalEntryScreen.h"
#include "terminal/net/TerminalConstants.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>

namespace
{
// Dims the screen around the scan window and draws its border; lets touches through.
class ScanOverlay : public QWidget
{
public:
    // The window comes as a function, not a rectangle, so each paint asks for the current one and
    // a resize needs no update here.
    ScanOverlay(QWidget* parent, std::function<QRect()> window)
        : QWidget(parent), m_window(std::move(window))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect w = m_window();
        QPainterPath outside;
        outside.addRect(rect());
        QPainterPath inside;
        inside.addRect(w);
        // Subtracting the window keeps the camera picture inside it undimmed; alpha 128 of 255
        // darkens the rest by about half.
        p.fillPath(outside.subtracted(inside), QColor(0, 0, 0, 128));
        p.setPen(QPen(TerminalConstants::accent(), 2));
        p.drawRect(w);
    }

private:
    std::function<QRect()> m_window;
};
} // namespace

TerminalScannerScreen::TerminalScannerScreen(QWidget* parent) : FormScreen(parent) {}

void TerminalScannerScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    setTitle(QStringLiteral("绑定智能设备"));
    setRightItemTitle(QStringLiteral("手动输入"));
    // resizeEvent takes a set m_readerView to mean that addLayer's widgets exist too, so these
    // steps belong together.
    m_readerView = new BarcodeReaderView(this);
    m_readerView->setOnRead([this](const QStringList& texts) { didReadSymbols(texts); });
    addLayer();
}

// The side is the width less both margins, divided by kBili, and the band above it centres the
// window. A screen of 400 by 800 gives side (400 - 100) / 1.0 = 300, band (800 - 300) / 2 = 250
// and the rectangle (50, 250, 300, 300).
QRect TerminalScannerScreen::scanWindow() const
{
    const int w = width();
    const int h = height();
    const int side = int((w - 2 * kBianju) / kBili);
    const int band = (h - side) / 2;
    return QRect(kBianju, band, w - 2 * kBianju, side);
}

void TerminalScannerScreen::addLayer()
{
    m_overlay = new ScanOverlay(this, [this] { return scanWindow(); });
    m_hint = new QLabel(QStringLiteral("将条形码或二维码对准方框，即可自动扫描"), this);
    m_hint->setObjectName(QStringLiteral("hintLabel"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    m_hint->setStyleSheet(QStringLiteral("color: white; font-size: 14px;"));
    m_torchButton = new Button(this);
    m_torchButton->setObjectName(QStringLiteral("torchButton"));
    m_torchButton->setTitle(QStringLiteral("开启闪光灯"));
    TerminalPictures::fill(m_torchButton, TerminalConstants::accent());
    QFont torchFont = m_torchButton->font();
    torchFont.setPixelSize(22);
    m_torchButton->setFont(torchFont);
    connect(m_torchButton, &Button::clicked, this, [this] { openLight(); });
    m_QrCodeline = new QWidget(this);
    m_QrCodeline->setObjectName(QStringLiteral("QrCodeline"));
    // A plain child QWidget paints its palette's Window colour only with auto fill on; without it
    // the line would not show.
    m_QrCodeline->setAutoFillBackground(true);
    QPalette palette = m_QrCodeline->palette();
    palette.setColor(QPalette::Window, TerminalConstants::accent());
    m_QrCodeline->setPalette(palette);
    m_lineAnimation = new QVariantAnimation(this);
    connect(m_lineAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& y) { m_QrCodeline->move(m_QrCodeline->x(), y.toInt()); });
}

void TerminalScannerScreen::resizeEvent(QResizeEvent* event)
{
    FormScreen::resizeEvent(event);
    // A resize can arrive before viewDidLoad has made the children.
    if (!m_readerView) {
        return;
    }
    m_readerView->setGeometry(rect());
    m_overlay->setGeometry(rect());
    const QRect w = scanWindow();
    m_hint->setGeometry(kBianju, w.bottom() + 10, width() - 2 * kBianju, 40);
    m_torchButton->setGeometry(20, height() - 70, width() - 40, 40);
    m_QrCodeline->setGeometry(kBianju + 5, w.top(), width() - 2 * kBianju - 10, 1);
    // This order puts the overlay above the camera view, and the hint, button and line above the
    // dimming.
    m_overlay->raise();
    m_hint->raise();
    m_torchButton->raise();
    m_QrCodeline->raise();
}

void TerminalScannerScreen::moveUpAndDownLine()
{
    // Read anew for each round, so the line follows a resized window from the next round on. With
    // top 250 and height 300 it runs 250, 550, 250.
    const QRect w = scanWindow();
    // One second down to the window's bottom, then one second back up.
    m_lineAnimation->stop();
    m_lineAnimation->setDuration(2000);
    m_lineAnimation->setStartValue(w.top());
    m_lineAnimation->setKeyValueAt(0.5, w.top() + w.height());
    m_lineAnimation->setEndValue(w.top());
    m_lineAnimation->start();
}

// The interval equals the animation's 2000 ms, so each timeout begins a new round as the last one
// ends. The first round is started directly because a QTimer first fires after a full interval.
void TerminalScannerScreen::createTimer()
{
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(2000);
        connect(m_timer, &QTimer::timeout, this, [this] { moveUpAndDownLine(); });
    }
    moveUpAndDownLine();
    m_timer->start();
}

// Clearing the pointer makes createTimer build a new timer next time. The animation is stopped
// separately, as it would otherwise finish its round.
void TerminalScannerScreen::stopTimer()
{
    if (m_timer) {
        m_timer->stop();
        delete m_timer;
        m_timer = nullptr;
    }
    m_lineAnimation->stop();
}

bool TerminalScannerScreen::isTimerRunning() const
{
    return m_timer && m_timer->isActive();
}

void TerminalScannerScreen::viewWillAppear(bool animated)
{
    FormScreen::viewWillAppear(animated);
    createTimer();
    m_readerView->start();
}

void TerminalScannerScreen::viewWillDisappear(bool animated)
{
    FormScreen::viewWillDisappear(animated);
    // The button does not follow the reader's torch state, so its title is reset along with it.
    if (m_readerView->torchOn()) {
        m_readerView->setTorchOn(false);
        m_torchButton->setTitle(QStringLiteral("开启闪光灯"));
    }
    stopTimer();
    m_readerView->stop();
}

void TerminalScannerScreen::openLight()
{
    // Read before the switch: the title names what the next press will do.
    const bool wasOn = m_readerView->torchOn();
    m_readerView->setTorchOn(!wasOn);
    m_torchButton->setTitle(wasOn ? QStringLiteral("开启闪光灯") : QStringLiteral("关闭闪光灯"));
}

void TerminalScannerScreen::didReadSymbols(const QStringList& texts)
{
    const QString imei = texts.value(0);
    // Stopped before the push, so that further reads do not open more entry screens;
    // viewWillAppear starts the reader again.
    m_readerView->stop();
    pushManualEntry(&imei);
}

// A null imei means manual input was chosen, and the new screen's IMEI is left untouched.
void TerminalScannerScreen::pushManualEntry(const QString* imei)
{
    NavigationController* nav = navigationController();
    auto* entry = qobject_cast<ManualTerminalEntryScreen*>(
        Storyboard::instantiate(QStringLiteral("Setting"), QStringLiteral("MyTerminalVC")));
    if (!nav || !entry) {
        return;
    }
    if (imei) {
        entry->setIMEI(*imei);
    }
    nav->pushViewController(entry, true);
}

void TerminalScannerScreen::navBarButtonItemAction(QObject* sender)
{
    FormScreen::navBarButtonItemAction(sender);
    if (sender == rightBtnItem()) {
        pushManualEntry(nullptr);
    }
}
